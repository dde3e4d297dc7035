/*
 * Loads a map's or scene file's lightmaps and sky in a low-detail and a full-detail pass, and a
 * map's reflection probe textures in one go. Each Initialize only fills the asset lists; the
 * passes are started separately, and Apply then installs what has loaded. The probes have no
 * passes: their Update polls until the textures are in.
 */
#include "scenes/assets/scene_lighting.h"

#include "platform/objects/log.h"
#include "pools/interface/texture_pools.h"
#include "pools/meshes/mesh_pools.h"
#include "scenes/streaming/node_tree.h"

namespace Quorvel {
namespace {

WebGLAssetPools& Textures() { return TexturePools::Instance().pools; }

}  // namespace

void RSceneLightmap::Initialize(const RSceneData& sceneData) {
  // Set before AddAssets, whose list errors and later messages can then name the scene.
  sceneName_ = sceneData.sceneName;
  isIntoSceneSlots_ = false;
  isGivingUpLowDetail_ = true;
  if (sceneData.lightmapGuidStrIds.size() > 1)
    Log::Error("[SceneLightmap] 通知道美术处理成了一张光照贴图: {}", sceneName_);
  AddAssets(sceneData.lightmapGuidStrIds, sceneData.lightmapGuidStrIdsLod);
}

void RSceneLightmap::Initialize(std::span<const int32_t> guidStrIds, std::span<const int32_t> lodGuidStrIds) {
  // The scene's bundle is named only when its loading starts.
  sceneName_.clear();
  isIntoSceneSlots_ = true;
  isGivingUpLowDetail_ = false;
  if (guidStrIds.size() > 1) Log::Error("[SceneLightmap] 通知道美术处理成了一张光照贴图");
  AddAssets(guidStrIds, lodGuidStrIds);
}

// An asset's slot is its index in the id list, and both lists are filled in rising slot order,
// which Apply relies on.
void RSceneLightmap::AddAssets(std::span<const int32_t> guidStrIds, std::span<const int32_t> lodGuidStrIds) {
  for (size_t slot = 0; slot < guidStrIds.size(); ++slot)
    loadAssetList_.Add(Textures(), guidStrIds[slot], slot, &Texture2D::kType);
  for (size_t slot = 0; slot < lodGuidStrIds.size(); ++slot)
    loadLodAssetList_.Add(Textures(), lodGuidStrIds[slot], slot, &Texture2D::kType);
}

void RSceneLightmap::Apply(std::span<const AssetGroup::LoadItem> items) {
  std::vector<Ref<Texture>>& lightmaps = RenderSettings::Current().lightmaps;
  if (isIntoSceneSlots_) {
    // The array is the scene's; growing it would let renderers of other scenes read a stranger's lightmap.
    for (const AssetGroup::LoadItem& item : items) {
      // With two slots in the scene, an item for slot 2 is reported and skipped while the others
      // still go in.
      if (item.slot >= lightmaps.size()) {
        Log::Error("[SceneLightmap] ApplyLightmaps失败，请重新提取场景光照贴图数据, {}", sceneName_);
        continue;
      }
      lightmaps[item.slot] = Cast<Texture2D>(item.asset.Get());
    }
    return;
  }
  // One that is missing leaves a gap, since the renderers name theirs by slot.
  lightmaps.assign(items.empty() ? 0 : items.back().slot + 1, nullptr);
  // Items for slots 0 and 2 give an array of three with slot 1 null. The size comes from the last
  // item's slot, so the items must be in rising slot order.
  for (const AssetGroup::LoadItem& item : items) lightmaps[item.slot] = Cast<Texture2D>(item.asset.Get());
}

// The map's form expects sceneDome_ to be unset, as it is after construction or Release; otherwise
// Apply would fill the scene file's dome.
void RSceneSkybox::Initialize(const RSceneData& sceneData) {
  sceneName_ = sceneData.sceneName;
  isGivingUpLowDetail_ = true;
  isEmptyPassComplete_ = false;
  backgroundDome_.Initialize(sceneData.Float4(sceneData.skyboxMainTextureSTId));
  AddAssets(sceneData.skyboxMeshGuidStrId, sceneData.skyboxTextureGuidStrId, sceneData.skyboxTextureGuidStrIdLod);
}

void RSceneSkybox::Initialize(BackgroundDome& dome, int32_t meshGuidStrId, int32_t textureGuidStrId,
                              int32_t textureGuidStrIdLod) {
  // The scene's bundle is named only when its loading starts, and the asset database names each id it lacks.
  sceneName_.clear();
  isGivingUpLowDetail_ = false;
  isEmptyPassComplete_ = false;
  // Must come before AddAssets, which tells a map from a scene file by whether this is set.
  sceneDome_ = &dome;
  AddAssets(meshGuidStrId, textureGuidStrId, textureGuidStrIdLod);
}

void RSceneSkybox::AddAssets(int32_t meshGuidStrId, int32_t textureGuidStrId, int32_t textureGuidStrIdLod) {
  // A map's dome says which map lacks what; a scene file's has no name for its scene yet.
  const bool isMap = !sceneDome_.IsSet();
  loadAssetList_.Add(Textures(), textureGuidStrId, SkyTexture);
  if (!loadLodAssetList_.Add(Textures(), textureGuidStrIdLod, SkyTexture) && isMap) {
    Log::Error("[RSceneSkybox] Initialize，天空盒TextureLod纹理不存在，将导致转场景渲染效果不佳！{}", sceneName_);
  }
  // The mesh is put only in the low-detail list, so a full-detail pass changes just the texture.
  if (!loadLodAssetList_.Add(MeshPools::Instance().pools, meshGuidStrId, SkyMesh) && isMap) {
    Log::Error("[RSceneSkybox] Initialize，天空盒Mesh不存在，将导致转场景渲染效果不佳！{}", sceneName_);
  }
}

void RSceneSkybox::Release() {
  backgroundDome_.Release();
  // Unset again, so that a later map is not taken for a scene file.
  sceneDome_ = nullptr;
  ReleaseAssets();
}

// IsSet stays true for a scene file's dome that was destroyed, while the reference itself tests
// false. Without the check such assets would fall through to the map's own dome below.
void RSceneSkybox::Apply(std::span<const AssetGroup::LoadItem> items) {
  // A scene file's dome that has gone takes nothing.
  if (sceneDome_.IsSet() && !sceneDome_) return;
  for (const AssetGroup::LoadItem& item : items) {
    if (item.slot == SkyMesh) {
      if (auto* dome = sceneDome_.Get()) {
        dome->ChangeMesh(Cast<Mesh>(item.asset.Get()));
      } else {
        backgroundDome_.ChangeMesh(Cast<Mesh>(item.asset.Get()));
      }
    } else if (auto* dome = sceneDome_.Get()) {
      dome->ChangeTexture(Cast<Texture2D>(item.asset.Get()));
    } else {
      backgroundDome_.ChangeTexture(Cast<Texture2D>(item.asset.Get()));
    }
  }
}

// Pairs the n-th probe node with the n-th entry of sceneData.reflectionProbes, so both must be in
// the same order. The slot is counted from waitingProbes_, which therefore has to be empty at the
// start.
void RSceneReflectionProbes::Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree) {
  for (const RSceneNodeTree::ReflectionProbeNode& node : nodeTree.GetRefelctionProbeNodes()) {
    const size_t slot = waitingProbes_.size();
    textures_.Add(Textures(), sceneData.reflectionProbes[slot].guidStrId, slot);
    waitingProbes_.push_back(node.reflectionProbe);
  }
}

void RSceneReflectionProbes::Update() {
  // An empty list means that there is nothing to give or that it was given already, so later
  // updates cost nothing.
  if (waitingProbes_.empty() || !textures_.Poll(LoadPriority::Sync)) return;
  for (const AssetGroup::LoadItem& item : textures_.Items()) {
    // A probe destroyed while its texture loaded is passed over.
    if (auto* probe = waitingProbes_[item.slot].Get()) probe->customBakedTexture = Cast<Texture>(item.asset.Get());
  }
  waitingProbes_.clear();
}

void RSceneReflectionProbes::Release() {
  // The textures are held until here, since the probes go on using them after Update has handed
  // them out.
  textures_.Release();
  waitingProbes_.clear();
}

}  // namespace Quorvel
