/*
 * Runs the optimiser of a classic scene from its creation on the root object to its destruction,
 * and gives scripts a static way to reach it. Creation sets up the two cullings and, in
 * asset-bundle mode, the sky dome and lightmaps too; updates then drive whichever parts were set
 * up. StartLoadEngineAssets starts the low-detail loads, whose completions count down in
 * OnLowDetailLoaded until the last one starts full detail and reports to the caller.
 * isInitialized_ guards loading, updating and teardown alike, so a load has to come after creation
 * and before DestroySceneData.
 */
#include "classic/scene/scene_optimize.h"

#include "foundation/profile_hooks.h"
#include "foundation/tables/system_infos.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/scenes.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/volume.h"
#include "platform/objects/log.h"
#include "pools/materials/material_attach.h"
#include "render/core/cameras.h"

namespace Quorvel {
namespace {

/// The four low-detail loads: meshes, materials, sky dome and lightmaps.
constexpr int kLowDetailLoads = 4;

// Both class arrays of the optimiser go through here, so they share one list of names.
void DescribeClasses(Fields& f, std::string_view name, std::vector<CullingDisType>& types) {
  f.EnumArray(name, types,
              {"Cull30", "Cull50", "Cull70", "Cull90", "Cull120", "Cull150", "Cull180", "Cull220", "Cull260", "Cull300",
               "CullNone", "MAX"});
}

}  // namespace

void SceneOptimize::GetAllEffects(std::vector<GameObjectAttach*>& effects) const {
  SceneCullingEffects::GetAllEffects(GetObject(), effects);
}

void SkyboxData::Describe(Fields& f) {
  f.Field("backgroundDome", backgroundDome);
  f.Field("meshGuidStrId", meshGuidStrId);
  f.Field("textureGuidStrId", textureGuidStrId);
  f.Field("textureGuidStrIdLod", textureGuidStrIdLod);
}

void SceneOptimize::Describe(Fields& f) {
  Behaviour::Describe(f);
  DescribeClasses(f, "cullingDisTypes", cullingDisTypes);
  f.Field("meshSizeTypes", meshSizeTypes);
  f.Field("meshIds", meshIds);
  f.Field("materialIds", materialIds);
  f.Field("skyboxData", skyboxData);
  f.Field("lightmapGuidStrIds", lightmapGuidStrIds);
  f.Field("lightmapGuidStrIdsLod", lightmapGuidStrIdsLod);
  DescribeClasses(f, "effectCullingDisTypes", effectCullingDisTypes);
  f.Field("volumeProfile", volumeProfile);
  f.Field("shadowLightRotation", shadowLightRotation);
  f.Field("sceneDriverPos", sceneDriverPos);
}

// On a wrongly named object this stops before anything is set up. isInitialized_ then stays false,
// so updates do nothing and StartLoadEngineAssets reports false.
void SceneOptimize::OnCreate() {
  SceneObject& root = GetObject();
  if (root.Name() != kRootName) {
    return Log::Error("请将SceneOptimize脚本挂在Main节点上，当前节点名称：{}", root.Name());
  }
  if (auto* attach = root.GetComponent<MaterialAttach>()) attach->CreateSharedMaterials();
  InitializeSceneData();
}

void SceneOptimize::InitializeSceneData() {
  SceneObject& root = GetObject();
  isInitialized_ = true;
  isNeedSetVolumeProfile_ = true;
  cullingModels_.Initialize(root, cullingDisTypes, meshSizeTypes, meshIds, materialIds);
  cullingEffects_.Initialize(root, effectCullingDisTypes);
  // The sky dome needs both asset-bundle mode and an authored dome, the lightmaps just the mode. A
  // part that is not set up keeps its flag down, which later spares it updates, loads and release.
  if (SystemInfos::s_isAssetBundle && skyboxData.backgroundDome) {
    sceneSkybox_.Initialize(*skyboxData.backgroundDome, skyboxData.meshGuidStrId, skyboxData.textureGuidStrId,
                            skyboxData.textureGuidStrIdLod);
    isSkyboxInitialized_ = true;
  }
  if (SystemInfos::s_isAssetBundle) {
    sceneLightmap_.Initialize(lightmapGuidStrIds, lightmapGuidStrIdsLod);
    isLightmapInitialized_ = true;
  }
}

void SceneOptimize::OnDestroy() {
  DestroySceneData();
  if (auto* attach = GetObject().GetComponent<MaterialAttach>()) attach->ReleaseMaterials();
}

void SceneOptimize::DestroySceneData() {
  // The flag falls on the first call, so a second one does nothing, as when a script has the scene
  // data destroyed and OnDestroy follows.
  if (!std::exchange(isInitialized_, false)) return;
  // Dropped before the loaders end, so a completion that still arrives finds no caller to report
  // to.
  loadComplete_ = nullptr;
  cullingModels_.End();
  cullingEffects_.End();
  if (std::exchange(isSkyboxInitialized_, false)) sceneSkybox_.Release();
  if (std::exchange(isLightmapInitialized_, false)) sceneLightmap_.Release();
}

void SceneOptimize::StartLoadEngineAssets(std::string engineSceneBundleName, std::function<void(bool)> complete) {
  if (!isInitialized_) {
    if (complete) complete(false);
    return;
  }
  engineSceneBundleName_ = std::move(engineSceneBundleName);
  isLoadAssetsError_ = false;
  // The full count stands before the first load starts, because a completion inside that start
  // already counts down.
  waitLoadAssetsCount_ = kLowDetailLoads;
  loadComplete_ = std::move(complete);
  // A completion may come inside its start, and the last one may destroy the scene: each looks the component up.
  const auto done = [self = Ref<SceneOptimize>(this)](bool isSucc) {
    if (SceneOptimize* optimize = self.Get()) optimize->OnLowDetailLoaded(isSucc);
  };
  // Tested after the loads are started, before more members are touched: `self` is null once the
  // component is destroyed, and isInitialized_ is false once just its scene data is.
  const Ref<SceneOptimize> self(this);
  cullingModels_.StartLoadMesh(engineSceneBundleName_, done);
  if (!self || !isInitialized_) return;
  cullingModels_.StartLoadMaterial(engineSceneBundleName_, true, done);
  if (!self || !isInitialized_) return;
  cullingModels_.StartCullingForLoad();
  if (isSkyboxInitialized_) {
    sceneSkybox_.LoadSkyboxAsset(engineSceneBundleName_, true, done);
  } else {
    // A missing part still has to report, or the count would never reach 0 and `complete` would
    // never run. Without a dome, and with the loads finishing in order, the count goes 4, 3 after
    // the meshes, 2 after the materials, 1 after this call and 0 after the lightmaps; `complete`
    // then hears false.
    done(false);
  }
  if (!self || !isInitialized_) return;
  if (isLightmapInitialized_) {
    sceneLightmap_.LoadLightmaps(engineSceneBundleName_, true, done);
  } else {
    done(false);
  }
  if (!self || !isInitialized_) return;
  cullingEffects_.CheckWarming(engineSceneBundleName_);
}

// Runs once for each low-detail load, in whatever order they finish. One failure marks the whole
// load as failed but does not stop the others, and full detail is started even then.
void SceneOptimize::OnLowDetailLoaded(bool isSucc) {
  if (!isSucc) isLoadAssetsError_ = true;
  if (--waitLoadAssetsCount_ != 0) return;
  // Full detail is requested without a completion, so its outcome does not reach the caller.
  cullingModels_.StartLoadMaterial(engineSceneBundleName_, false, nullptr);
  if (isSkyboxInitialized_) sceneSkybox_.LoadSkyboxAsset(engineSceneBundleName_, false, nullptr);
  if (isLightmapInitialized_) sceneLightmap_.LoadLightmaps(engineSceneBundleName_, false, nullptr);
  // The callback is moved into a local before it runs. It may therefore start another load, which
  // sets loadComplete_ anew, or destroy this component, as no member is touched after the call.
  if (const auto complete = std::exchange(loadComplete_, nullptr)) complete(!isLoadAssetsError_);
}

void SceneOptimize::SetCenterPoint(Transform* centerPoint) {
  cullingModels_.SetCenterPoint(centerPoint);
  cullingEffects_.SetCenterPoint(centerPoint);
  if (auto* profile = ProfileHooks::listener) profile->OnSceneFocusTransformChange(centerPoint);
}

void SceneOptimize::SetCullingDistanceFactor(float factor) {
  cullingModels_.SetCullingDistanceFactor(factor);
  cullingEffects_.SetCullingDistanceFactor(factor);
}

// The sky dome and the lightmaps have flags of their own because they may be absent from an
// initialised scene.
void SceneOptimize::OnUpdate() {
  if (!isInitialized_) return;
  TrySetVolumeProfile();
  cullingModels_.Update();
  cullingEffects_.Update();
  if (isSkyboxInitialized_) sceneSkybox_.Update();
  if (isLightmapInitialized_) sceneLightmap_.Update();
}

// Tried on each update until it succeeds, since the main camera may appear later than the scene.
// Once the profile is given, a later main camera does not get it unless the scene data is
// initialised again.
void SceneOptimize::TrySetVolumeProfile() {
  if (!isNeedSetVolumeProfile_ || !volumeProfile) return;
  Camera* camera = Cameras::MainCamera();
  if (!camera) return;
  camera->GetObject().GetOrAddComponent<Volume>()->sharedProfile = volumeProfile;
  isNeedSetVolumeProfile_ = false;
}

// The reference turns null when the optimiser is destroyed, so the next call searches the scene
// that is open by then. A search that finds nothing is not remembered and is repeated on the next
// call.
SceneOptimize* SceneOptimizeMgr::GetSceneOptimizer() {
  if (SystemInfos::s_isAssetBundle) return nullptr;
  if (SceneOptimize* cached = sceneOptimize_.Get()) return cached;
  SceneObject* models = SceneObject::Find("Main/Models");
  sceneOptimize_ = models ? models->GetComponentInParent<SceneOptimize>(true) : nullptr;
  return sceneOptimize_.Get();
}

void SceneOptimizeMgr::SetCenterPoint(Transform* centerPoint) {
  if (SceneOptimize* optimize = GetSceneOptimizer()) optimize->SetCenterPoint(centerPoint);
}

void SceneOptimizeMgr::SetCullDistanceFactor(float factor) {
  if (SceneOptimize* optimize = GetSceneOptimizer()) optimize->SetCullingDistanceFactor(factor);
}

void SceneOptimizeMgr::SetCullEnable(bool enable, bool immediately) {
  if (SceneOptimize* optimize = GetSceneOptimizer()) optimize->CullingModels().SetCullEnable(enable, immediately);
}

void SceneOptimizeMgr::DestorySceneData() {
  if (SceneOptimize* optimize = GetSceneOptimizer()) optimize->DestroySceneData();
}

void SceneOptimizeMgr::UnloadSceneAsync(std::string_view sceneName) { Scenes::Unload(sceneName); }

void SceneOptimizeMgr::StartLoadEngineMeshs(std::string_view engineSceneBundleName,
                                            std::function<void(bool)> complete) {
  // The lookup decides just whether an error is logged; `complete` hears true either way.
  if (!GetSceneOptimizer()) {
    Log::Error("[SceneOptimizeMgr] StartLoadEngineMeshs Fail, 未找到SceneOptimize  {}", engineSceneBundleName);
  }
  if (complete) complete(true);
}

void SceneOptimizeMgr::OnPipelineMonitorRenderBegin() {
  if (SceneOptimize* optimize = GetSceneOptimizer()) optimize->OnPipelineMonitorRenderBegin();
}

}  // namespace Quorvel
