#pragma once

#include "scenes/assets/scene_lighting.h"
#include "scenes/assets/scene_materials.h"
#include "scenes/assets/scene_meshes.h"
#include "scenes/atmosphere/scene_environment.h"
#include "scenes/culling/scene_culling.h"
#include "scenes/culling/scene_effects.h"
#include "scenes/streaming/node_tree.h"

namespace Quorvel {

/// Shows one streamed map at a time. While it shows none, its queries give null or zero.
class RScene {
 public:
  /// Builds the map's objects, and applies its ambient light and fog at once.
  void Initialize(Transform* root, SceneDataPtr sceneData, std::string sceneName);
  /// Loads what the map cannot be shown without, and then goes on to full detail by itself. `complete` gets false if
  /// any of it failed. It is the last thing that this call or an Update does, so it may do anything.
  void StartLoadBaseAssets(std::function<void(bool)> complete);
  void Update();
  void Release();

  /// Empty while it shows no map.
  const std::string& GetSceneName() const { return sceneName_; }
  const RSceneNodeTree& NodeTree() const { return nodeTree_; }

  const RSceneNodeTree::TreeNode* GetLinkNode(std::string_view name) const;
  Transform* GetLinkTransform(std::string_view name) const;
  void SetLinkTransformActive(std::string_view name, bool isActive);
  /// The first one.
  ReflectionProbe* GetReflectionProbe() const;
  Vector3 GetShadowLightRotation() const { return shadowLightRotation_; }

  /// Without one, the centre of the culling stays where it is.
  void SetFocusTransform(Transform* focus);
  void SetCullingDistanceFactor(float factor);
  /// For renderers only: effects are always culled.
  void SetCullEnable(bool enable, bool immediately) { sceneCulling_.SetCullEnable(enable, immediately); }

 private:
  void FollowFocus();
  void TryFinishBaseAssets();

  std::string sceneName_;
  SceneDataPtr sceneData_;
  RSceneNodeTree nodeTree_;
  RSceneLightmap sceneLightmap_;
  RSceneSkybox skybox_;
  RSceneMeshs sceneMeshs_;
  RSceneMaterials sceneMaterials_;
  RSceneEffects sceneEffects_;
  RSceneReflectionProbes reflectionProbes_;
  RSceneCulling sceneCulling_;
  RSceneHeightFog heightFog_;
  Ref<Transform> focusTransform_;
  Vector3 shadowLightRotation_;
  std::function<void(bool)> baseAssetsComplete_;
  int waitLoadAssetsCount_ = 0;
  bool isLoadBaseAssetsFailed_ = false;
};

}  // namespace Quorvel
