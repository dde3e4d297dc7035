#pragma once

#include "render/core/settings/quality_setting.h"

namespace Quorvel {

struct PipelineContext;

struct PipelinePostProcessingSetting {
  /// Bits. Only bloom has a pass.
  struct PostProcessingFlag {
    static constexpr int32_t Bloom = 1, DepthOfField = 2, ColorLut = 4, Distortion = 8, AmbientOcclusion = 16;
  };

  /// Whether the context's camera is allowed any effect; one of these effects.
  bool IsOpenPostProcessing(const PipelineContext& context) const { return IsOpenPostComponent(context, -1); }
  bool IsOpenPostComponent(const PipelineContext& context, int32_t flag) const;

  void Describe(Fields& f);

  /// For every camera but the interface camera.
  int32_t scenePostProcessing = 0;
  int32_t uiPostProcessing = 0;
  RtDimensionSize bloomPrefilterSize = RtDimensionSize::Full;
  /// Carried only: the pyramid is always 11-11-10.
  ColorRtForamt bloomPyramidFormat = ColorRtForamt::RGB111110Float;
  int32_t bloomPyramidSize = 8;
  /// For the main camera, while the pipeline asset has `enableLimitFrameRate`.
  int32_t bloomFrameRate = 30;
};

}  // namespace Quorvel
