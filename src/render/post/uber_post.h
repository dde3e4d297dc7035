#pragma once

#include "render/core/targets/render_target.h"
#include "render/post/volume_components.h"

namespace Quorvel {

/// What the effects of one camera leave for the combining pass: bloom, a colour lookup and a distortion.
struct UberData {
  bool IsActive() const { return bloomIsActed || colorLutIsActed || distortionIsActed; }
  /// For a new frame: nothing acted yet. The other inputs stay until they are written again.
  void Clear() {
    bloomDirtTexture = nullptr;
    bloomIsActed = colorLutIsActed = distortionIsActed = false;
  }

  bool bloomIsActed = false;
  /// The intensity, then the tint in linear light.
  Vector4 bloomParams;
  Ref<Texture> bloomTexture;
  Vector4 bloomDirtScaleOffset;
  float bloomDirtIntensity = 0;
  Ref<Texture> bloomDirtTexture;
  bool colorLutIsActed = false;
  /// A lookup of the game's own rather than the pipeline's.
  bool isUserColorLut = false;
  Vector4 lutParams;
  bool distortionIsActed = false;
  DistortionMode distortionMode = DistortionMode::Off;
  Vector4 distortionParams;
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
