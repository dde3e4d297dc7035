/*
 * Ties a feature that only requests camera resources to the settings component that stands for it.
 * The component's constructor stores the feature's full name in typeFeatureFullName, so that
 * string is their one link here.
 */
#pragma once

#include "platform/objects/component.h"
#include "render/features/feature.h"
#include "render/features/features_profile.h"

namespace Quorvel {

/// Draws nothing: whoever registers it with Features gets the depth texture for that camera.
class WaterToolFeature : public Component, public IFeature {
  ENGINE_OBJECT(WaterToolFeature, Component);

 public:
  static constexpr std::string_view kFeatureName = "Quorvel.Feature.WaterToolFeature";

  std::string_view FeatureTypeName() const override { return kFeatureName; }
  AttributeFlag GetAttributeFlag(PipelineContext&) override {
    return AttributeFlag::DepthMap | AttributeFlag::SingleInPassEvent;
  }
  using IFeature::Execute;
  // Declaring this overload would hide the inherited ones, so the using-declaration keeps them
  // callable.
  void Execute(PassEvent, PipelineContext&) override {}
};

class WaterToolSetting : public SrpFeaturesComponent {
  ENGINE_OBJECT(WaterToolSetting, SrpFeaturesComponent);

 public:
  WaterToolSetting() { typeFeatureFullName = WaterToolFeature::kFeatureName; }
};

}  // namespace Quorvel
