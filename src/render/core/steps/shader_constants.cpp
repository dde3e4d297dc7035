/*
 * Writes scene-wide and per-camera values into the one global property block that shaders read.
 * Time and environment colours go in when the monitor's rendering begins, the view's values at the
 * camera step. The block is shared, so a later camera overwrites what an earlier one left, and a
 * camera's draws must follow its own step.
 */
#include "render/core/steps/shader_constants.h"

#include "platform/graphics/scene/render_settings.h"
#include "platform/objects/loop/time.h"
#include "render/core/pipeline_context.h"

namespace Quorvel {
namespace {

const PropertyId timeId = "_Time";
const PropertyId glossyEnvironmentColorId = "_GlossyEnvironmentColor";
const PropertyId subtractiveShadowColorId = "_SubtractiveShadowColor";
const PropertyId worldSpaceCameraPosId = "_WorldSpaceCameraPos";
const PropertyId screenParamsId = "_ScreenParams";
const PropertyId cameraRotationId = "_CameraRotation";

}  // namespace

void ShaderConstants::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep == ProcessStep::MonitorRenderBegin) OnMonitorRender();
  if (processStep == ProcessStep::CamerRender) OnCameraRender(context);
}

void ShaderConstants::OnMonitorRender() {
  const RenderSettings& scene = RenderSettings::Current();
  // The probe holds linear light; the shaders work in gamma space.
  const Color average = ToColor(scene.AmbientProbe()[0]).WithAlpha(1);
  MaterialPropertyBlock& globals = Shader::Globals();
  // At 10 seconds of game time this gives {0.5, 10, 20, 30}.
  globals.SetVector(timeId, Vector4{0.05f, 1, 2, 3} * Time::GameTime());
  // The intensity scales linear light, so it is applied before the conversion; after it, the same
  // factor would weigh differently.
  globals.SetColor(glossyEnvironmentColorId, (average * scene.reflectionIntensity).Srgb());
  globals.SetColor(subtractiveShadowColorId, scene.subtractiveShadowColor);
}

void ShaderConstants::OnCameraRender(const PipelineContext& context) {
  const Transform& transform = context.camera->GetTransform();
  const Rect area = context.camera->GetPixelRect();
  MaterialPropertyBlock& globals = Shader::Globals();
  globals.SetVector(worldSpaceCameraPosId, ToVector4(transform.Position()));
  // The last two are one plus a pixel's share of the side: 800 by 400 gives {800, 400, 1.00125,
  // 1.0025}.
  globals.SetVector(screenParamsId, {area.width, area.height, 1 + 1 / area.width, 1 + 1 / area.height});
  globals.SetMatrix(cameraRotationId, Matrix4x4::Rotate(transform.Rotation()));
}

}  // namespace Quorvel
