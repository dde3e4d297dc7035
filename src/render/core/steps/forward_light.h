#pragma once

#include <array>
#include <span>

#include "platform/graphics/pipeline/command_list.h"
#include "platform/graphics/pipeline/culling.h"
#include "render/core/execute.h"

namespace Quorvel {

namespace LightConstantBuffer {
inline const PropertyId MainLightDirection = "_MainLightDirection";
inline const PropertyId MainLightDirectionForCamera = "_MainLightDirectionForCamera";
inline const PropertyId MainLightColor = "_MainLightColor";
inline const PropertyId MainLightInstensity = "_MainLightInstensity";
inline const PropertyId AdditionalLightsColor = "_AdditionalLightsColor";
inline const PropertyId AdditionalLightsPosition = "_AdditionalLightsPosition";
inline const PropertyId AdditionalLightsAttenuation = "_AdditionalLightsAttenuation";
inline const PropertyId AdditionalLightsCount = "_AdditionalLightsCount";
}  // namespace LightConstantBuffer

/// Hands each camera's lights to the shaders: one directional main light, and the first 32 others. A camera without a
/// main light keeps that of the frame's earlier cameras.
class ForwardLight : public IExecute {
 public:
  static constexpr int kMaxAdditionalLightCount = 32;

  ForwardLight() { impl = this; }
  ForwardLight(const ForwardLight&) = delete;
  ForwardLight& operator=(const ForwardLight&) = delete;
  ~ForwardLight() override {
    if (impl == this) impl = nullptr;
  }

  /// The step made last, while it lives.
  static inline ForwardLight* impl = nullptr;

  void Execute(ProcessStep processStep, PipelineContext& context) override;

  /// The current camera's additional lights, as the context has them too.
  int additionalLightCount = 0;

  /// Makes the per-object light numbers of the context's culling results address the additional-light arrays.
  static void ReSetupLightIndices(PipelineContext& context);

 private:
  static void ClearLightState(PipelineContext& context);
  static void SetupMainLightConstants(CommandList& commands, const PipelineContext& context);
  static void SetupMixedLighting(const Light& light, CommandList& commands);
  void SetupAdditionalLightConstants(CommandList& commands, PipelineContext& context);
  void SetAdditionalLight(const VisibleLight& light, int index);

  std::array<Vector4, kMaxAdditionalLightCount> positions_;
  std::array<Vector4, kMaxAdditionalLightCount> colors_;
  std::array<Vector4, kMaxAdditionalLightCount> attenuations_;
};

class LightProbeUtility {
 public:
  /// The array that SampleLightProbe fills: the nine vectors of a LightProbe for each position.
  static inline const PropertyId kInstanceProbes = "_InstanceProbes";

  /// For instanced drawing. A scene has one probe, its ambient one, so that is the light at every position.
  static void SampleLightProbe(std::span<const Vector3> positions, MaterialPropertyBlock& block);
};

}  // namespace Quorvel
