#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classic/scene/scene_culling_effects.h"
#include "classic/scene/scene_culling_models.h"
#include "scenes/assets/scene_lighting.h"

namespace Engine {
class VolumeProfile;
}

namespace Quorvel {

/// The sky dome of a classic scene and the asset ids of what it is given.
struct SkyboxData {
  Ref<BackgroundDome> backgroundDome;
  int32_t meshGuidStrId = 0;
  int32_t textureGuidStrId = 0;
  int32_t textureGuidStrIdLod = 0;

  void Describe(Fields& f);
};

/// Sits on "Main" of a classic scene, an engine scene whose objects hang under "Main/Models", "Main/Waters",
/// "Main/Colliders", "Main/Effects" and the light "Main/Hero light". It holds what the scene tool worked out for the
/// scene, culls its models and effects, and, when started, has its meshes, materials, sky dome and lightmaps loaded:
/// low detail first, then full detail once all four are in.
class SceneOptimize final : public Behaviour {
  ENGINE_OBJECT(SceneOptimize, Behaviour);

 public:
  static constexpr std::string_view kRootName = "Main";

  /// `complete` hears true once all four low-detail loads have succeeded, and may run inside the call.
  void StartLoadEngineAssets(std::string engineSceneBundleName, std::function<void(bool)> complete);
  /// Also tells the profiles.
  void SetCenterPoint(Transform* centerPoint);
  void SetCullingDistanceFactor(float factor);
  void SetCullEnable(bool enable, bool immediately) { cullingModels_.SetCullEnable(enable, immediately); }
  /// Ends the culling and the loaders, gives back what they hold and destroys the culled objects.
  void DestroySceneData();
  /// One step of the mesh and material loaders, once for each drawn frame.
  void OnPipelineMonitorRenderBegin() { cullingModels_.UpdateAssetLoader(); }

  bool IsInitialized() const { return isInitialized_; }
  Vector3 GetSceneDriverPos() const { return sceneDriverPos; }
  const std::string& GetEngineSceneBundleName() const { return engineSceneBundleName_; }
  SceneCullingModels& CullingModels() { return cullingModels_; }
  SceneCullingEffects& CullingEffects() { return cullingEffects_; }
  const RSceneSkybox& SceneSkybox() const { return sceneSkybox_; }
  const RSceneLightmap& SceneLightmap() const { return sceneLightmap_; }

  // For the scene tool, from the cullings. Each collects afresh and leaves a running scene as it is.
  /// The children of "Main/Models", "Main/Waters" and "Main/Colliders" that take part in the culling.
  void GetAllObjects(std::vector<Ref<Transform>>& objects) const { cullingModels_.CollectObjects(objects); }
  /// Every effect anchor under "Main/Effects", inactive ones too.
  void GetAllEffects(std::vector<GameObjectAttach*>& effects) const;
  static bool CalcIsRenererValid(const Renderer& renderer) { return SceneCullingModels::CalcIsRenererValid(renderer); }
  /// Every mesh holder of the three model groups, inactive ones too.
  void GetCullingMeshFilters(std::vector<MeshFilter*>& filters) const { cullingModels_.GetCullingMeshFilters(filters); }
  std::map<CullingDisType, std::vector<Ref<Transform>>> GetFilterCullingObjects() const {
    return cullingModels_.GetFilterCullingObjects();
  }
  /// The class that an effect of that size gets when no classes are authored.
  static CullingDisType CalcCullEffectInEditor(const SceneObject& object, float size) {
    return SceneCullingEffects::CalcCullDistanceInEditor(object, size);
  }

  void Describe(Fields& f) override;

  // Written by the scene tool.
  std::vector<CullingDisType> cullingDisTypes;
  std::vector<int32_t> meshSizeTypes;
  std::vector<int32_t> meshIds;
  /// 0 for none.
  std::vector<int32_t> materialIds;
  SkyboxData skyboxData;
  std::vector<int32_t> lightmapGuidStrIds;
  std::vector<int32_t> lightmapGuidStrIdsLod;
  std::vector<CullingDisType> effectCullingDisTypes;
  /// Given once to the main camera.
  Ref<VolumeProfile> volumeProfile;
  /// Euler angles, in degrees, that turn the hero light into the direction of the shadows.
  Vector3 shadowLightRotation;
  /// Where the developer's scene driver starts.
  Vector3 sceneDriverPos;

 private:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void InitializeSceneData();
  void OnLowDetailLoaded(bool isSucc);
  void TrySetVolumeProfile();

  SceneCullingModels cullingModels_;
  SceneCullingEffects cullingEffects_;
  RSceneSkybox sceneSkybox_;
  RSceneLightmap sceneLightmap_;
  std::string engineSceneBundleName_;
  std::function<void(bool)> loadComplete_;
  int waitLoadAssetsCount_ = 0;
  bool isLoadAssetsError_ = false;
  bool isInitialized_ = false;
  bool isSkyboxInitialized_ = false;
  bool isLightmapInitialized_ = false;
  bool isNeedSetVolumeProfile_ = true;
};

/// The scripts' way to the optimiser of the current classic scene. In asset-bundle mode, which is how the game runs,
/// it finds none and does nothing; the scene's own loader drives the optimiser there.
class SceneOptimizeMgr {
 public:
  /// The "SceneOptimize" on "Main/Models" or above it; null in asset-bundle mode or without one.
  static SceneOptimize* GetSceneOptimizer();
  static void SetCenterPoint(Transform* centerPoint);
  static void SetCullDistanceFactor(float factor);
  static void SetCullEnable(bool enable, bool immediately);
  static void DestorySceneData();
  /// In either mode.
  static void UnloadSceneAsync(std::string_view sceneName);
  /// The scene file holds its meshes, so this completes with true inside the call.
  static void StartLoadEngineMeshs(std::string_view engineSceneBundleName, std::function<void(bool)> complete);
  static void OnPipelineMonitorRenderBegin();

 private:
  static inline Ref<SceneOptimize> sceneOptimize_;
};

}  // namespace Quorvel
