/*
 * Turns a map's scene record into render state. Ambient light and distance fog are copied once
 * into the current render settings, while height fog registers itself as a feature and acts around
 * the main camera's drawing. Its Initialize stores the values and marks them dirty, the next
 * Execute uploads them, and the keyword goes on when the camera begins and off when it ends.
 * Release takes the feature out again.
 */
#include "scenes/atmosphere/scene_environment.h"

#include "platform/graphics/pipeline/render_context.h"
#include "render/core/pipeline_context.h"
#include "render/features/features.h"
#include "scenes/streaming/scene_data.h"

namespace Quorvel {
namespace {

const PropertyId kKeyword = "ENABLE_HEIGHT_FOG";
const PropertyId kColor = "_FogHightColor";
const PropertyId kParam1 = "_HightFogParam1";
const PropertyId kParam2 = "_HightFogParam2";

}  // namespace

// The record holds its colours as ids, which ColorAt resolves; the other values are copied as they
// stand.
SceneEnvironment RSceneEnvironment::Read(const RSceneData& sceneData) {
  const RSceneData::Environment& environment = sceneData.environment;
  SceneEnvironment settings;
  settings.subtractiveShadowColor = sceneData.ColorAt(environment.subtractiveShadowColorId);
  // The flat ambient light and the sky colour are one setting, and the record's sky colour wins.
  settings.ambientSkyColor = sceneData.ColorAt(environment.ambientSkyColorId);
  settings.ambientEquatorColor = sceneData.ColorAt(environment.ambientEquatorColorId);
  settings.ambientGroundColor = sceneData.ColorAt(environment.ambientGroundColorId);
  settings.ambientMode = environment.ambientMode;
  settings.ambientIntensity = environment.ambientIntensity;
  settings.fog = environment.isEnableFog;
  settings.fogMode = environment.fogMode;
  settings.fogColor = sceneData.ColorAt(environment.fogColorId);
  settings.fogDensity = environment.fogDensity;
  settings.fogStartDistance = environment.fogStartDistance;
  settings.fogEndDistance = environment.fogEndDistance;
  return settings;
}

void RSceneEnvironment::Initialize(const RSceneData& sceneData) {
  RenderSettings::Current().SetEnvironment(Read(sceneData));
}

void RSceneHeightFog::Initialize(const RSceneData& sceneData) {
  const RSceneData::HeightFog& fog = sceneData.heightFog;
  isEnable_ = fog.isEnable;
  if (!isEnable_) return;
  heightColor_ = sceneData.ColorAt(fog.heightColorId);
  hightFogParam1_ = {fog.fogDensity, fog.fogRate, fog.heightRate, fog.depthRate};
  hightFogParam2_ = {fog.heightStart, fog.heightEnd, fog.depthStart, fog.depthEnd};
  isDirty_ = true;
  Features::Instance().AddFeature(this, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques, true, nullptr,
                                  true);
}

void RSceneHeightFog::Release() {
  // The exchange makes a second Release, or one after a map without height fog, do nothing.
  if (!std::exchange(isEnable_, false)) return;
  // The keyword is global, so it could stay on if the feature were removed between the begin and
  // end steps.
  Shader::SetGlobalKeyword(kKeyword, false);
  Features::Instance().RemoveFeature(this);
}

void RSceneHeightFog::Execute(ProcessStep processStep, PipelineContext& context) {
  const bool isBegin = processStep == ProcessStep::CameraRenderBegin;
  if ((!isBegin && processStep != ProcessStep::CamerRenderEnd) || !context.isMainCamera) return;
  const PooledCommandList commands("SetHeightfog");
  // Shader globals keep their values between frames, so they are sent again only after Initialize
  // has set new ones.
  if (std::exchange(isDirty_, false)) {
    commands->SetGlobalColor(kColor, heightColor_);
    commands->SetGlobalVector(kParam1, hightFogParam1_);
    commands->SetGlobalVector(kParam2, hightFogParam2_);
  }
  // Switching it off at the end keeps the fog out of cameras that draw later.
  commands->SetGlobalKeyword(kKeyword, isBegin);
  context.context->Execute(*commands);
}

}  // namespace Quorvel
