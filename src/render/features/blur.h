#pragma once

#include <array>

#include "platform/graphics/pipeline/command_list.h"
#include "render/core/settings/quality_setting.h"
#include "render/features/feature.h"

namespace Quorvel {

/// Copies the camera's image, blurred, into a texture of its owner's, who also registers it with Features.
class BlurNewF4 : public IFeature {
 public:
  static constexpr int kMaxIterations = 10;

  /// `tag` begins the names of its working textures.
  explicit BlurNewF4(std::string_view tag);

  /// Each iteration halves the size and blurs again; with none it just copies. The count is clamped.
  void SetValueAll(float radius, int iteration);
  /// `size` is that of the first working texture. Until this is called the feature does nothing.
  void SetOverrideDestRt(RenderTargetId destination, RtDimensionSize size);
  void SetIsUseOverrideIntermediate(bool value) { isUseOverrideIntermediate = value; }

  std::string_view FeatureTypeName() const override { return "Quorvel.Feature.BlurNewF4"; }
  AttributeFlag GetAttributeFlag(PipelineContext& context) override;
  using IFeature::Execute;
  void Execute(PassEvent passEvent, PipelineContext& context) override;

  /// Has the camera draw into RenderTarget's override texture.
  bool isUseOverrideIntermediate = false;

 private:
  struct Level {
    PropertyId ver;
    PropertyId hor;
  };

  std::string commandsName_;
  std::array<Level, kMaxIterations> pyramid_;
  float gaussianMaxRadius_ = 0;
  int count_ = 0;
  RenderTargetId overrideDestRt_;
  RtDimensionSize overrideRtSize_ = RtDimensionSize::Full;
};

}  // namespace Quorvel
