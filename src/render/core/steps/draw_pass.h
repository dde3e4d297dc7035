#pragma once

#include "platform/graphics/pipeline/drawing_settings.h"
#include "render/core/targets/render_target.h"

namespace Quorvel {

class Cullings;
class DepthMap;
class MainShadowmap;

/// Draws a camera's renderers, and leaves the copy to the screen pending. The interface camera draws only what is
/// transparent; the interface-scene camera adds one opaque pass; any other gets the whole sequence.
class DrawPass : public IExecute, public IBlit {
 public:
  DrawPass(DepthMap& depthMap, MainShadowmap& shadowmap, Cullings& cullings)
      : depthMap_(depthMap), shadowmap_(shadowmap), cullings_(cullings) {}

  AttributeFlag GetAttributeFlag(const PipelineContext& context) const;
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  void BlitToBackBuffer(PipelineContext& context, RenderTargetId colorTarget) override;

 private:
  void DrawScene(PipelineContext& context);

  DepthMap& depthMap_;
  MainShadowmap& shadowmap_;
  Cullings& cullings_;
};

}  // namespace Quorvel
