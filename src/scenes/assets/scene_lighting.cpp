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
  sceneName_ = sceneData.sceneName;
  const size_t count = sceneData.lightmapGuidStrIds.size();
  if (count > 1) Log::Error("[SceneLightmap] 通知道美术处理成了一张光照贴图: {}", sceneName_);
  for (size_t slot = 0; slot < count; ++slot) {
    loadAssetList_.Add(Textures(), sceneData.lightmapGuidStrIds[slot], slot);
    loadLodAssetList_.Add(Textures(), sceneData.lightmapGuidStrIdsLod[slot], slot);
  }
}

void RSceneLightmap::Apply(std::span<const AssetGroup::LoadItem> items) {
  std::vector<Ref<Texture>>& lightmaps = RenderSettings::Current().lightmaps;
  // One that is missing leaves a gap, since the renderers name theirs by slot.
  lightmaps.assign(items.empty() ? 0 : items.back().slot + 1, nullptr);
  for (const AssetGroup::LoadItem& item : items) lightmaps[item.slot] = Cast<Texture2D>(item.asset.Get());
}

void RSceneSkybox::Initialize(const RSceneData& sceneData) {
  sceneName_ = sceneData.sceneName;
  backgroundDome_.Initialize(sceneData.Float4(sceneData.skyboxMainTextureSTId));
  loadAssetList_.Add(Textures(), sceneData.skyboxTextureGuidStrId, SkyTexture);
  if (!loadLodAssetList_.Add(Textures(), sceneData.skyboxTextureGuidStrIdLod, SkyTexture)) {
    Log::Error("[RSceneSkybox] Initialize，天空盒TextureLod纹理不存在，将导致转场景渲染效果不佳！{}", sceneName_);
  }
  if (!loadLodAssetList_.Add(MeshPools::Instance().pools, sceneData.skyboxMeshGuidStrId, SkyMesh)) {
    Log::Error("[RSceneSkybox] Initialize，天空盒Mesh不存在，将导致转场景渲染效果不佳！{}", sceneName_);
  }
}

void RSceneSkybox::Release() {
  backgroundDome_.Release();
  ReleaseAssets();
}

void RSceneSkybox::Apply(std::span<const AssetGroup::LoadItem> items) {
  for (const AssetGroup::LoadItem& item : items) {
    if (item.slot == SkyMesh) {
      backgroundDome_.ChangeMesh(Cast<Mesh>(item.asset.Get()));
    } else {
      backgroundDome_.ChangeTexture(Cast<Texture2D>(item.asset.Get()));
    }
  }
}

void RSceneReflectionProbes::Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree) {
  for (const RSceneNodeTree::ReflectionProbeNode& node : nodeTree.GetRefelctionProbeNodes()) {
    const size_t slot = waitingProbes_.size();
    textures_.Add(Textures(), sceneData.reflectionProbes[slot].guidStrId, slot);
    waitingProbes_.push_back(node.reflectionProbe);
  }
}

void RSceneReflectionProbes::Update() {
  if (waitingProbes_.empty() || !textures_.Poll(LoadPriority::Sync)) return;
  for (const AssetGroup::LoadItem& item : textures_.Items()) {
    if (auto* probe = waitingProbes_[item.slot].Get()) probe->customBakedTexture = Cast<Texture>(item.asset.Get());
  }
  waitingProbes_.clear();
}

void RSceneReflectionProbes::Release() {
  textures_.Release();
  waitingProbes_.clear();
}

}  // namespace Quorvel
