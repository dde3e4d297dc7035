/*
 * Hands the height fog's values to the shaders as globals and turns its keyword on while a camera
 * renders. Between OnEnable and OnDisable, Features calls Execute at the camera's steps. Values
 * are sent only when isDirt_ is set, so a changed field has no effect until it is marked.
 */
#include "render/features/height_fog.h"

#include "platform/assets/fields/fields.h"
#include "render/core/pipeline_util.h"
#include "render/features/features.h"

namespace Quorvel {
namespace {

constexpr std::string_view kCommandsName = "SetHeightfog";

const PropertyId kKeyword = "ENABLE_HEIGHT_FOG";
const PropertyId kColor = "_FogHightColor";
const PropertyId kParam1 = "_HightFogParam1";
const PropertyId kParam2 = "_HightFogParam2";

}  // namespace

void SrpMatHeightFog::OnEnable() {
  SetDirt();
  Features::Instance().AddFeature(this, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques, true, nullptr,
                                  false);
}

void SrpMatHeightFog::OnDisable() {
  // Once removed, the feature no longer gets the step that ends a camera, so the keyword is
  // switched off here.
  Shader::SetGlobalKeyword(kKeyword, false);
  Features::Instance().RemoveFeature(this);
}

void SrpMatHeightFog::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep != ProcessStep::CameraRenderBegin && processStep != ProcessStep::CamerRenderEnd) return;
  UpdateProperties(context);
  // The keyword is global; switching it off at the camera's end keeps the fog out of cameras drawn
  // later.
  RenderPipelineUtil::SetKeyword(context, kCommandsName, kKeyword, processStep == ProcessStep::CameraRenderBegin);
}

void SrpMatHeightFog::UpdateProperties(PipelineContext& context) {
  // Globals keep their values, so one upload serves the following cameras and frames.
  if (!std::exchange(isDirt_, false)) return;
  const PooledCommandList commands(kCommandsName);
  commands->SetGlobalColor(kColor, heightColor);
  // The shaders read these by position, so the order of the components must match theirs.
  commands->SetGlobalVector(kParam1, {fogDensity, fogRate, heightRate, depthRate});
  commands->SetGlobalVector(kParam2, {heightStart, heightEnd, depthStart, depthEnd});
  context.context->Execute(*commands);
}

void SrpMatHeightFog::Describe(Fields& f) {
  f.Field("heightColor", heightColor);
  f.Field("fogDensity", fogDensity);
  f.Field("fogRate", fogRate);
  f.Field("heightStart", heightStart);
  f.Field("heightEnd", heightEnd);
  f.Field("heightRate", heightRate);
  f.Field("depthStart", depthStart);
  f.Field("depthEnd", depthEnd);
  f.Field("depthRate", depthRate);
}

}  // namespace Quorvel
