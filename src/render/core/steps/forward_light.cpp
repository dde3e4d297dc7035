/*
 * Publishes a camera's lights as global shader constants: one main light with its own constants,
 * and the others in arrays. Each camera takes its visible lights from the culling results and
 * picks the main one; the light index map and the arrays are then built around that choice. Both
 * number the additional lights by the same rule, and the two loops have to stay alike.
 * ClearLightState resets the shared globals once at the start of a monitor.
 */
#include "render/core/steps/forward_light.h"

#include "platform/graphics/scene/render_settings.h"
#include "render/core/pipeline_util.h"
#include "render/core/shader_names.h"

namespace Quorvel {
namespace {

// The third column is the light's local z axis, along which it shines; negated, it points from a
// surface towards the light.
Vector3 TowardsDirectionalLight(const VisibleLight& light) { return -light.localToWorld.columns[2].XYZ(); }

}  // namespace

void ForwardLight::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep == ProcessStep::MonitorRenderBegin) ClearLightState(context);
  if (processStep != ProcessStep::CamerRender) return;

  context.visibleLights = context.cullingResults.VisibleLights();
  // Chosen before anything below runs, since the remapping and both constant setups leave out or
  // look up the light at this index.
  context.mainLightIndex = RenderPipelineUtil::GetMainLightIndex(context);
  const PooledCommandList commands("Setup Light Constants");
  ReSetupLightIndices(context);
  SetupMainLightConstants(*commands, context);
  SetupAdditionalLightConstants(*commands, context);
  context.context->Execute(*commands);
}

void ForwardLight::ClearLightState(PipelineContext& context) {
  const PooledCommandList commands("ClearLightState");
  commands->SetGlobalVector(LightConstantBuffer::AdditionalLightsCount, {});
  commands->SetGlobalKeyword(ShaderKeywordStrings::AdditionalLightsPixel, false);
  commands->SetGlobalKeyword(ShaderKeywordStrings::MixedLightingSubtractive, false);
  commands->SetGlobalVector(LightConstantBuffer::MainLightDirection, {});
  commands->SetGlobalVector(LightConstantBuffer::MainLightColor, {});
  context.context->Execute(*commands);
}

void ForwardLight::ReSetupLightIndices(PipelineContext& context) {
  const std::span<int> map = context.cullingResults.LightIndexMap();
  int mapped = 0;
  for (int i = 0; i < std::ssize(map); ++i) {
    // Changes the culling results in place, giving -1 to the main light and to those past the
    // limit. With four lights and the main one at index 1, the map becomes 0, -1, 1, 2, which are
    // the array slots that SetupAdditionalLightConstants fills.
    map[i] = i != context.mainLightIndex && mapped < kMaxAdditionalLightCount ? mapped++ : -1;
  }
}

void ForwardLight::SetupMainLightConstants(CommandList& commands, const PipelineContext& context) {
  // A negative index means that there is no main light. Its constants are then left as they are,
  // and it is ClearLightState that zeroes the direction and colour.
  if (context.mainLightIndex < 0) return;
  const VisibleLight& main = context.visibleLights[context.mainLightIndex];
  const Vector3 forward = context.camera->GetTransform().Forward();
  commands.SetGlobalVector(LightConstantBuffer::MainLightDirection,
                           ToVector4(Normalized(TowardsDirectionalLight(main))));
  // Built from the camera's forward vector with y negated, not from the light's direction.
  commands.SetGlobalVector(LightConstantBuffer::MainLightDirectionForCamera, {forward.x, -forward.y, forward.z, 0});
  commands.SetGlobalColor(LightConstantBuffer::MainLightColor, main.finalColor);
  commands.SetGlobalFloat(LightConstantBuffer::MainLightInstensity, main.light->intensity);
  SetupMixedLighting(*main.light, commands);
}

void ForwardLight::SetupMixedLighting(const Light& light, CommandList& commands) {
  if (light.bakeType == LightBakeType::Mixed && light.mixedLightingMode == MixedLightingMode::Subtractive &&
      light.shadows != LightShadows::None) {
    // The keyword is only ever raised here; ClearLightState lowers it.
    commands.SetGlobalKeyword(ShaderKeywordStrings::MixedLightingSubtractive, true);
  }
}

void ForwardLight::SetupAdditionalLightConstants(CommandList& commands, PipelineContext& context) {
  int count = 0;
  for (int i = 0; i < std::ssize(context.visibleLights) && count < kMaxAdditionalLightCount; ++i) {
    // `count++` passes the free slot and then moves on, so the arrays are packed with no gap where
    // the main light was skipped.
    if (i != context.mainLightIndex) SetAdditionalLight(context.visibleLights[i], count++);
  }
  additionalLightCount = context.additionalLightCount = count;
  commands.SetGlobalKeyword(ShaderKeywordStrings::AdditionalLightsPixel, count > 0);
  commands.SetGlobalFloat(LightConstantBuffer::AdditionalLightsCount, static_cast<float>(count));
  // The zero count is already published, so the arrays can keep old contents. Entries past `count`
  // are likewise left over from earlier use.
  if (count == 0) return;
  commands.SetGlobalVectorArray(LightConstantBuffer::AdditionalLightsColor, colors_);
  commands.SetGlobalVectorArray(LightConstantBuffer::AdditionalLightsPosition, positions_);
  commands.SetGlobalVectorArray(LightConstantBuffer::AdditionalLightsAttenuation, attenuations_);
}

void ForwardLight::SetAdditionalLight(const VisibleLight& light, int index) {
  colors_[index] = ToVector4(light.finalColor);
  if (light.type == LightType::Directional) {
    // The fourth component tells the kinds apart: 0 marks a direction, 1 a position. Only lights
    // with a position store a range.
    positions_[index] = ToVector4(TowardsDirectionalLight(light), 0);
  } else {
    positions_[index] = ToVector4(light.localToWorld.Position(), 1);
    attenuations_[index].x = light.range;
  }
}

void LightProbeUtility::SampleLightProbe(std::span<const Vector3> positions, MaterialPropertyBlock& block) {
  static std::vector<Vector4> coefficients;
  const LightProbe probe = RenderSettings::Current().AmbientProbe();
  coefficients.clear();
  // Appends the whole ambient probe once per position; the coordinates themselves are not read,
  // only their number. The static vector keeps its capacity between calls, and being shared, it
  // rules out calls from several threads at once.
  for (size_t i = 0; i < positions.size(); ++i) coefficients.insert(coefficients.end(), probe.begin(), probe.end());
  block.SetVectorArray(kInstanceProbes, coefficients);
}

}  // namespace Quorvel
