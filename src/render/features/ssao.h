#pragma once

#include "platform/graphics/resources/render_texture.h"
#include "render/core/settings/quality_setting.h"
#include "render/features/scriptable_render.h"

namespace Quorvel {

/// Darkens creases and corners. It works after the opaque surfaces are drawn, so those show the result of the frame
/// before; the keyword "_SCREEN_SPACE_OCCLUSION" is on only while its camera draws.
class SSAO : public BaseScriptableRender {
  ENGINE_OBJECT(SSAO, BaseScriptableRender);

 public:
  std::string_view FeatureTypeName() const override { return "Quorvel.Feature.SSAO"; }
  AttributeFlag GetAttributeFlag(PipelineContext& context) override;
  void Execute(PassEvent passEvent, PipelineContext& context) override;
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  void Describe(Fields& f) override;

  bool useSSAO = false;
  float intensity = 0;
  /// In world units.
  float samleRadius = 0;
  int32_t sampleCount = 0;
  RtDimensionSize rtSize = RtDimensionSize::Full;
  /// What fully hidden places are multiplied by.
  Color color = Color::Clear();

 private:
  void Publish(bool isOn) const;
  void ReleaseResult();
  void OnDestroy() override;

  Ref<RenderTexture> result_;
};

}  // namespace Quorvel
