/*
 * Swaps the authored shape meshes of particle systems for pooled ones. The first enable turns ids
 * into bundle and asset names, then each update asks the pool again until the mesh arrives and the
 * shape can be switched on. The load state of an entry tells what it owes the pool: a cancel while
 * Loading, a release once Loaded.
 */
#include "pools/meshes/shape_mesh_attach_logic.h"

#include "foundation/tables/system_infos.h"
#include "loading/tables/content_ids.h"
#include "loading/tables/database.h"
#include "platform/particles/particle_system.h"
#include "pools/meshes/mesh_pools.h"

namespace Quorvel {

void ShapeMeshAttachLogic::ShapeMeshItem::Describe(Fields& f) {
  f.Field("particleSystem", particleSystem);
  DescribeId(f, "guidStrId", guidStrId, ContentId::Asset);
}

void ShapeMeshAttachLogic::EnableMeshes() {
  TryInitialize();
  TryGetMesh(true);
}

// Outside bundle mode the shapes keep the meshes they were authored with, and nothing is fetched.
void ShapeMeshAttachLogic::TryInitialize() {
  // The flag is set on the first call whatever the mode, so later enables reuse the entries
  // already built.
  if (std::exchange(isInitialized_, true) || !SystemInfos::s_isAssetBundle) return;
  for (const ShapeMeshItem& item : meshs) {
    ParticleSystem* system = item.particleSystem.Get();
    if (!system) continue;
    system->shape.mesh = nullptr;
    system->shape.enabled = false;
    // An id that the database does not know is logged there; the shape stays off.
    if (const auto path = WebGLDatabase::GuidToPath(item.guidStrId)) {
      loadedMeshAssets_.push_back(
          {system, std::string(path->bundleName), std::string(path->assetName), LoadState::None});
    }
  }
}

void ShapeMeshAttachLogic::TryGetMesh(bool isRetryDownloadAgain) {
  if (!SystemInfos::s_isAssetBundle) return;
  for (MeshLoadedItem& item : loadedMeshAssets_) {
    // A loaded entry already holds its reference; asking again would take a second one that
    // TryReleaseMesh does not give back.
    if (item.loadState == LoadState::Loaded) continue;
    item.loadState = LoadState::Loading;
    Mesh* mesh = MeshPools::Instance().TryGetOrLoadMesh(item.abName, item.assetName, loadPriority, isRetryDownloadAgain,
                                                        MemoryTag::Defualt);
    if (!mesh) continue;
    item.loadState = LoadState::Loaded;
    // The particle system may be gone by now. The entry still counts as Loaded, so the reference
    // is given back on release.
    if (ParticleSystem* system = item.particleSystem.Get()) {
      system->shape.mesh = mesh;
      system->shape.enabled = true;
    }
  }
}

void ShapeMeshAttachLogic::TryReleaseMesh() {
  for (MeshLoadedItem& item : loadedMeshAssets_) {
    // Resetting the state as it is read makes a second call do nothing, which GiveBackLoads relies
    // on after a disable.
    const LoadState state = std::exchange(item.loadState, LoadState::None);
    if (state == LoadState::Loading) MeshPools::Instance().TryCancleLoadAsset(item.abName, item.assetName);
    if (state == LoadState::Loaded) MeshPools::Instance().ReleaseMesh(item.abName, item.assetName);
  }
}

void ShapeMeshAttachLogic::SetLoadPriority(LoadPriority priority) {
  // The new priority is stored in either case, but only a rise is passed on to requests that are
  // under way.
  if (priority <= std::exchange(loadPriority, priority)) return;
  for (const MeshLoadedItem& item : loadedMeshAssets_) {
    if (item.loadState == LoadState::Loading) {
      MeshPools::Instance().TryChangeLoadPriority(item.abName, item.assetName, priority);
    }
  }
}

void ShapeMeshAttachLogic::GiveBackLoads() {
  // Disabling has given back what was held already, unless the component never was enabled as a whole.
  TryReleaseMesh();
  loadedMeshAssets_.clear();
}

void ShapeMeshAttachLogic::ResetShapeMeshAttach() {
  GiveBackLoads();
  meshs.clear();
  loadPriority = LoadPriority::Normal;
  // Lets the next enable build entries from whatever meshs holds then.
  isInitialized_ = false;
}

}  // namespace Quorvel
