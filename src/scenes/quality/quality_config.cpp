/*
 * Holds the current quality level with its listeners, and applies the matching entry of the live
 * QualityConfig to the graphics layer. SetQualityLevel stores the number, ForceOnEnable looks up
 * the entry, Active puts it in force, and the listeners are called last. Number and listeners live
 * outside the config, so a level chosen before one is loaded takes effect in OnLoaded. The feature
 * switches bypass the levels and write straight into the pipeline asset in use.
 */
#include "scenes/quality/quality_config.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/tables/host_choice.h"
#include "foundation/tables/system_infos.h"
#include "hosts/device/webgl_device.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/graphics.h"
#include "render/core/quorvel_engine.h"
#include "render/core/settings/pipeline_asset.h"

namespace Quorvel {
namespace {

constexpr int kLevelAfterStop = 2;

Ref<QualityConfig> instance;
int qualityLevel = 0;
Listeners<> onQualityChanged;

// The order of the tests matters: unbundled content takes the editor's asset on any host, and the
// web platform name counts only once app and PC web are ruled out. Any name that is not one of the
// three iOS ones gets the Android asset. The result may be null.
Ref<QuorvelRenderPipelineAsset> PipelineForHost(const QualityLevel& level) {
  using Name = WebGLDevice::PlatformName;
  if (!SystemInfos::s_isAssetBundle) return level.editorRenderPipeline;
  if (HostChoice::IsApp()) return level.appRenderPipeline;
  if (WebGLDevice::IsPCWeb()) return level.pcWebRenderPipeline;
  const std::string& platform = WebGLDevice::platform;
  const bool isIos = platform == Name::WxIOS || platform == Name::ByteGameIOS || platform == Name::iosWeb;
  return isIos ? level.iosWebRenderPipeline : level.androidWebRenderPipeline;
}

// Asked afresh on each call, because applying a level can put another asset in use.
QuorvelRenderPipelineAsset* Pipeline() { return QuorvelEngine::GetPipelineAsset(); }

// Null without a pipeline asset, and also when the asset has no terrain setting.
TerrainSetting* Terrain() { return Pipeline() ? Pipeline()->terrainSetting.Get() : nullptr; }

}  // namespace

void QualityLevel::Active() const {
  if (const auto pipeline = PipelineForHost(*this)) Graphics::SetPipelineAsset(pipeline.Get());
  // Assigning through the QualitySwitches reference replaces just that part of the current
  // settings. It happens even if no pipeline asset was found.
  static_cast<QualitySwitches&>(QualitySettings::Current()) = switches;
}

void QualityLevel::Describe(Fields& f) {
  f.Field("name", name);
  f.Field("editorRenderPipeline", editorRenderPipeline);
  f.Field("androidWebRenderPipeline", androidWebRenderPipeline);
  f.Field("iosWebRenderPipeline", iosWebRenderPipeline);
  f.Field("pcWebRenderPipeline", pcWebRenderPipeline);
  f.Field("appRenderPipeline", appRenderPipeline);
  f.Enum("anisotropicFiltering", switches.anisotropicFiltering, {"Disable", "Enable", "ForceEnable"});
  f.Field("antiAliasing", switches.antiAliasing);
  f.Field("billboardsFaceCameraPosition", switches.billboardsFaceCameraPosition);
  f.Field("blendWeights", switches.blendWeights);
  f.Field("vSyncCount", switches.vSyncCount);
  f.Field("lodBias", switches.lodBias);
  f.Field("maximumLODLevel", switches.maximumLODLevel);
  f.Field("particleRaycastBudget", switches.particleRaycastBudget);
  f.Field("maxQueuedFrames", switches.maxQueuedFrames);
  f.Field("asyncUploadTimeSlice", switches.asyncUploadTimeSlice);
  f.Field("asyncUploadBufferSize", switches.asyncUploadBufferSize);
}

QualityConfig* QualityConfig::Instance() { return instance.Get(); }

void QualityConfig::SetInstance(QualityConfig* config) { instance = config; }

// The handle is emptied before the object is destroyed, so code that runs during the destruction
// finds no live config.
void QualityConfig::ClearInstance() { DestroyImmediate(std::exchange(instance, nullptr)); }

void QualityConfig::OnLoaded() {
  instance = this;
  ForceOnEnable();
}

// The stored level changes without a call to listeners. A config loaded afterwards starts from
// level 2, if it has one.
void QualityConfig::OnGameStop() {
  qualityLevel = kLevelAfterStop;
  onQualityChanged.Clear();
}

int QualityConfig::GetQualityLevel() { return qualityLevel; }

void QualityConfig::SetQualityLevel(int level) {
  // Stores the new level and compares the old one in a single step. Setting the same level again
  // does nothing; ForceOnEnable is the way to apply it once more.
  if (std::exchange(qualityLevel, level) == level) return;
  ForceOnEnable();
  // Runs after the level was applied, so callbacks see the new settings. They are also called for
  // a level that the config does not have.
  onQualityChanged.InvokeGuarded();
}

ListenerId QualityConfig::ListenQualityChanged(std::function<void()> callback) {
  return onQualityChanged.Add(std::move(callback));
}

void QualityConfig::UnlistenQualtiy(ListenerId node) { onQualityChanged.Remove(node); }

void QualityConfig::ForceOnEnable() {
  // The level is stored unchecked, so the range is tested here: level 2 with a config of two
  // levels applies nothing and leaves the settings as they were.
  if (instance && qualityLevel >= 0 && qualityLevel < instance->GetLevelCount())
    instance->levels[qualityLevel].Active();
}

QualityLevel& QualityConfig::GetLevel(int index) {
  if (index < 0 || index >= GetLevelCount())
    throw std::out_of_range(fmt::format("there is no quality level {}", index));
  return levels[index];
}

// The pointer leads into `levels`, so it must not be kept across changes to that vector.
QualityLevel* QualityConfig::GetLevel(std::string_view name) {
  const auto found = std::ranges::find(levels, name, &QualityLevel::name);
  return found == levels.end() ? nullptr : &*found;
}

void QualityConfig::SetEnableShadow(bool enable) {
  if (instance) instance->EnableShadow(enable);
}

bool QualityConfig::OpenSceneObjCulling() {
  return Pipeline() && Pipeline()->Modules().sceneObjBoundsCullingSetting.useBoundsCulling;
}

void QualityConfig::SetOpenSceneObjCulling(bool open) {
  if (Pipeline()) Pipeline()->Modules().sceneObjBoundsCullingSetting.useBoundsCulling = open;
}

bool QualityConfig::OpenActorLOD() { return Pipeline() && Pipeline()->Modules().actorSetting.useActorLod; }

void QualityConfig::SetOpenActorLOD(bool open) {
  if (!Pipeline()) return;
  Pipeline()->Modules().actorSetting.useActorLod = open;
  // Raised on each call, even if the value stays the same.
  Pipeline()->Modules().actorSetting.isDirty = true;
}

bool QualityConfig::TerrainDetailsSync() { return Terrain() && Terrain()->detail.cpuSetting.isSync; }

void QualityConfig::SetTerrainDetailsSync(bool sync) {
  if (Terrain()) Terrain()->detail.cpuSetting.isSync = sync;
}

bool QualityConfig::OpenShadowNoCascades() { return Pipeline() && Pipeline()->shadow.isSupportShadow; }

void QualityConfig::SetOpenShadowNoCascades(bool open) {
  if (!Pipeline()) return;
  Pipeline()->shadow.isSupportShadow = open;
  // Switching off leaves the cascade option alone, whereas switching on overwrites whatever the
  // asset had.
  if (open) Pipeline()->shadow.shadowCascades = ShadowCascadesOption::NoCascades;
}

// The current level is not among the fields, as it belongs to the process and not to the asset.
void QualityConfig::Describe(Fields& f) {
  f.Field("levels", levels);
  f.Field("useShadow", useShadow);
}

void QualityControlActive::ControlItem::Describe(Fields& f) {
  f.Field("Target", Target);
  // Each switch is described as a bare, unnamed bool rather than as an object with an isOn field.
  f.Array("EnabledLevels", EnabledLevels, [&](Switch& level) { f.Field({}, level.isOn); });
}

void QualityControlActive::Describe(Fields& f) {
  f.Field("controls", controls);
  f.Field("overrideLevel", overrideLevel);
  f.Field("isBestFlagByArt", isBestFlagByArt);
}

}  // namespace Quorvel
