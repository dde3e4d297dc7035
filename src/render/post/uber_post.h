#pragma once

#include "render/core/targets/render_target.h"

namespace Quorvel {

/// What the effects of one camera leave for the combining pass.
struct UberData {
  bool IsActive() const { return bloomIsActed; }

  bool bloomIsActed = false;
  /// The intensity, then the tint in linear light.
  Vector4 bloomParams;
  Ref<Texture> bloomTexture;
  Vector4 bloomDirtScaleOffset;
  float bloomDirtIntensity = 0;
  Ref<Texture> bloomDirtTexture;
};

/// Applies the effects in one copy of the image: to the screen, or for the later cameras if they draw off screen.
class UberPost : public IBlit {
 public:
  explicit UberPost(const UberData& uberData) : uberData_(uberData) {}

  void Render(PipelineContext& context);
  void BlitToBackBuffer(PipelineContext& context, RenderTargetId colorTarget) override;

 private:
  void BlitToNextImtermediate(PipelineContext& context);
  Material* SetupRender(PipelineContext& context, CommandList& commands) const;

  const UberData& uberData_;
};

}  // namespace Quorvel
