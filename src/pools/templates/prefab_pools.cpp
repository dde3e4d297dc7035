/*
 * Loads object templates through the shared pool and prepares them as they arrive: materials and
 * avatars are set up on the template's root, and the unload hook gives them up again. Initialize
 * hands the pool its load limits and this object.
 */
#include "pools/templates/prefab_pools.h"

#include "platform/assets/object_template.h"
#include "pools/animation/avatar_pools.h"
#include "pools/materials/material_attach.h"

namespace Quorvel {
namespace {

// Null when the asset is no template, has no root or the root lacks the component, so both hooks
// skip what a template does not carry.
template <class T>
T* RootComponentOf(Asset* asset) {
  const auto* prefab = Cast<ObjectTemplate>(asset);
  return prefab && prefab->Root() ? prefab->Root()->GetComponent<T>() : nullptr;
}

}  // namespace

void PrefabPools::Initialize() {
  Start({.maxLoadCountInFrames = {1, 1, 2, 4, 8},
         .maxTotalLoadCountInFrame = 7,
         .isGameObject = true,
         .loadRequester = LoadRequester::PrefabPool,
         .assetPool = this});
}

SceneObject* PrefabPools::TryGetOrLoadPrefab(Name bundleName, Name assetName, LoadPriority loadPriority,
                                             bool isRetryDownloadAgain) {
  const auto* prefab = GetOrLoad(bundleName, assetName, loadPriority, isRetryDownloadAgain, MemoryTag::Defualt);
  return prefab ? prefab->Root() : nullptr;
}

void PrefabPools::OnLoadAsset(Name, Name, Archive&, Asset& asset) {
  if (auto* materials = RootComponentOf<MaterialAttach>(&asset)) materials->CreateSharedMaterials();
  if (auto* avatars = RootComponentOf<AvatarAttach>(&asset)) avatars->ApplyAvatars();
}

// Must mirror OnLoadAsset: whatever is set up there on the root needs its release here.
void PrefabPools::OnUnloadAsset(Name, Name, Asset* asset) {
  if (auto* materials = RootComponentOf<MaterialAttach>(asset)) materials->ReleaseMaterials();
  if (auto* avatars = RootComponentOf<AvatarAttach>(asset)) avatars->ReleaseAvatars();
}

}  // namespace Quorvel
