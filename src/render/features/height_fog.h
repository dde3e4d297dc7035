#pragma once

#include "platform/math/color.h"
#include "platform/objects/component.h"
#include "render/features/feature.h"
#include "render/features/features_profile.h"

namespace Quorvel {

/// Fog that lies low and thickens with distance, for the main camera. It needs an SrpMatHeightFogSetting in the
/// feature profile.
class SrpMatHeightFog : public Component, public IFeature {
  ENGINE_OBJECT(SrpMatHeightFog, Component);

 public:
  static constexpr std::string_view kFeatureName = "Quorvel.Feature.SrpMatHeightFog";

  /// Call it after changing a value.
  void SetDirt() { isDirt_ = true; }
  /// Hands the values to the shaders, if they have changed.
  void UpdateProperties(PipelineContext& context);

  std::string_view FeatureTypeName() const override { return kFeatureName; }
  AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::SingleInPassEvent; }
  void Execute(PassEvent, PipelineContext&) override {}
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  void Describe(Fields& f) override;

  Color heightColor = Color::Clear();
  float fogDensity = 1;
  /// How much of the fog comes from distance alone, whatever the height.
  float fogRate = 0.5f;
  /// Full below the start, gone above the end; the rate bends the curve between.
  float heightStart = 212.5f;
  float heightEnd = 360.9f;
  float heightRate = 1.8f;
  /// Absent before the start, full beyond the end.
  float depthStart = 50;
  float depthEnd = 473.13f;
  float depthRate = 2.36f;

 private:
  void OnEnable() override;
  void OnDisable() override;

  bool isDirt_ = true;
};

class SrpMatHeightFogSetting : public SrpFeaturesComponent {
  ENGINE_OBJECT(SrpMatHeightFogSetting, SrpFeaturesComponent);

 public:
  SrpMatHeightFogSetting() { typeFeatureFullName = SrpMatHeightFog::kFeatureName; }
};

}  // namespace Quorvel
