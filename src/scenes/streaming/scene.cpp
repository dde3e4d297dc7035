/*
 * Runs one streamed map: it owns the map's data and the parts that load, cull and draw it, and
 * passes setup, frame updates and release on to them. Loading has two stages. StartLoadBaseAssets
 * requests the base assets of four groups and counts their answers; when the count reaches zero,
 * TryFinishBaseAssets starts the remaining loads and reports to the caller once. Initialize must
 * come first, since loading reads the data without a check, and Release puts the object back to
 * where Initialize can be called again.
 */
#include "scenes/streaming/scene.h"

#include "foundation/time/srp_time.h"
#include "loading/tables/string_pool.h"
#include "scenes/streaming/scene_trace.h"

namespace Quorvel {
namespace {

/// Lightmaps, meshes, materials and the sky.
constexpr int kBaseGroupCount = 4;

}  // namespace

void RScene::Initialize(Transform* root, SceneDataPtr sceneData, std::string sceneName) {
  sceneData_ = std::move(sceneData);
  sceneName_ = std::move(sceneName);
  const RSceneData& data = *sceneData_;
  RSceneEnvironment::Initialize(data);
  // The node tree is built before the parts that take it, and meshes and materials before the
  // culling that is handed both.
  nodeTree_.Initialize(root, data);
  sceneLightmap_.Initialize(data);
  skybox_.Initialize(data);
  sceneMeshs_.Initialize(data, nodeTree_);
  sceneMaterials_.Initialize(data, nodeTree_);
  sceneEffects_.Initialize(data, nodeTree_);
  reflectionProbes_.Initialize(data, nodeTree_);
  sceneCulling_.Initialize(data, nodeTree_, sceneMeshs_, sceneMaterials_);
  heightFog_.Initialize(data);
  shadowLightRotation_ = data.Float3(data.shadowLightRotationId);
}

void RScene::StartLoadBaseAssets(std::function<void(bool)> complete) {
  TraceScene("[Rscene] 开始加载场景基础资源， {}, {}", sceneData_->sceneName, SRPTime::GetFrameCount());
  baseAssetsComplete_ = std::move(complete);
  // Set before any group starts, because a group may answer within its own start call. An answer
  // only lowers the count; the caller's callback is left to TryFinishBaseAssets, so it cannot run
  // while groups are still being started.
  waitLoadAssetsCount_ = kBaseGroupCount;
  const auto onGroupComplete = [this](bool isSucc) {
    --waitLoadAssetsCount_;
    // One failed group marks the whole stage as failed, and later successes do not undo it.
    // Release clears the mark.
    if (!isSucc) isLoadBaseAssetsFailed_ = true;
  };
  sceneLightmap_.LoadLightmaps(true, onGroupComplete);
  sceneMeshs_.StartLoadMesh(onGroupComplete);
  sceneMaterials_.StartLoadMaterial(true, onGroupComplete);
  skybox_.LoadSkyboxAsset(true, onGroupComplete);

  // So that the first downloads leave in this frame.
  FollowFocus();
  sceneCulling_.StartCullingForLoad();
  sceneMeshs_.Update();
  sceneMaterials_.Update();
  // If all four groups have answered by now, the caller hears of it within this very call and not
  // on the next Update.
  TryFinishBaseAssets();
}

void RScene::TryFinishBaseAssets() {
  // An empty callback means that no load is running or that it has already been reported, so
  // Update can ask every frame.
  if (!baseAssetsComplete_ || waitLoadAssetsCount_ > 0) return;
  TraceScene("[Rscene] 场景基础资源加完成 {}", TrueOrFalse(!isLoadBaseAssetsFailed_));
  // The second stage has no callback, so nothing waits for it. It starts even if the first one
  // failed.
  sceneMaterials_.StartLoadMaterial(false, nullptr);
  skybox_.LoadSkyboxAsset(false, nullptr);
  sceneLightmap_.LoadLightmaps(false, nullptr);
  // The member is emptied before the call, so the callback runs once and may itself start another
  // load or release the scene. For that reason nothing here or in the two callers touches the
  // scene afterwards.
  std::exchange(baseAssetsComplete_, nullptr)(!isLoadBaseAssetsFailed_);
}

void RScene::Update() {
  if (!sceneData_) return;
  // The new centre is set before the parts update, so that effects and culling work with this
  // frame's position.
  FollowFocus();
  sceneLightmap_.Update();
  skybox_.Update();
  sceneMeshs_.Update();
  sceneMaterials_.Update();
  sceneEffects_.Update();
  reflectionProbes_.Update();
  sceneCulling_.Update();
  TryFinishBaseAssets();
}

void RScene::FollowFocus() {
  // Without a focus, or once it has been destroyed, the centres stay where they last were.
  if (!focusTransform_) return;
  const Vector3 position = focusTransform_->Position();
  sceneEffects_.SetCenterPosition(position);
  sceneCulling_.SetCenterPosition(position);
}

void RScene::Release() {
  // Taking the data out doubles as the guard: a second call, or one before Initialize, finds null
  // and returns. With the data gone, Update and GetLinkNode do nothing either.
  if (!std::exchange(sceneData_, nullptr)) return;
  sceneName_.clear();
  nodeTree_.Release();
  sceneLightmap_.Release();
  skybox_.Release();
  sceneMeshs_.Release();
  sceneMaterials_.Release();
  sceneEffects_.Release();
  reflectionProbes_.Release();
  sceneCulling_.Release();
  heightFog_.Release();
  focusTransform_ = nullptr;
  baseAssetsComplete_ = nullptr;
  isLoadBaseAssetsFailed_ = false;
}

const RSceneNodeTree::TreeNode* RScene::GetLinkNode(std::string_view name) const {
  if (!sceneData_) return nullptr;
  for (const RSceneData::LinkItem& link : sceneData_->links) {
    if (StringPool::GetString(link.nameStrId) != name) continue;
    // Several links may share a name. One whose id has no node is passed over, and the search goes
    // on to the next of that name.
    if (const auto* node = nodeTree_.GetLinkNode(link.linkId)) return node;
  }
  return nullptr;
}

Transform* RScene::GetLinkTransform(std::string_view name) const {
  const auto* node = GetLinkNode(name);
  return node && node->gameObject ? &node->gameObject->GetTransform() : nullptr;
}

void RScene::SetLinkTransformActive(std::string_view name, bool isActive) {
  RSceneNodeTree::SetNodeIsActive(GetLinkNode(name), isActive);
}

ReflectionProbe* RScene::GetReflectionProbe() const {
  const auto nodes = nodeTree_.GetRefelctionProbeNodes();
  return nodes.empty() ? nullptr : nodes.front().reflectionProbe.Get();
}

void RScene::SetFocusTransform(Transform* focus) {
  // Named as the map's data names itself, which is not always the name it was asked for by.
  TraceScene("[Rscene] SetFocusTransform，设置焦点: scene:{}, target:{} ",
             sceneData_ ? std::string_view(sceneData_->sceneName) : "",
             focus ? std::string_view(focus->Name()) : "null");
  focusTransform_ = focus;
}

// Passed to both, since effects keep their own distance and would otherwise vanish at another
// range than the rest.
void RScene::SetCullingDistanceFactor(float factor) {
  sceneCulling_.SetCullingDistanceFactor(factor);
  sceneEffects_.SetCullingDistanceFactor(factor);
}

}  // namespace Quorvel
