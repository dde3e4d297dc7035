/*
 * Turns the UberData left by the effects into shader keywords and values, then copies the image
 * once with that material. Render chooses the way out: an image for the next cameras, or the back
 * buffer through RenderTarget's final blit. Both ways call SetupRender just before their copy, so
 * UberData must stay unchanged until then.
 */
#include "render/post/uber_post.h"

#include "render/core/pipeline_util.h"

namespace Quorvel {
namespace {

constexpr std::string_view kCommandsName = "UberPost";

const PropertyId kBloomKeyword = "_BLOOM";
const PropertyId kBloomParams = "_Bloom_Params";
const PropertyId kBloomTexture = "_Bloom_Texture";
const PropertyId kLensDirtTexture = "_LensDirt_Texture";
const PropertyId kLensDirtParams = "_LensDirt_Params";
const PropertyId kLensDirtIntensity = "_LensDirt_Intensity";
const PropertyId kColorLutKeyword = "_COLOR_LUT";
const PropertyId kUserColorLutKeyword = "_USER_COLOR_LUT";
const PropertyId kLutParams = "_Lut_Params";
const PropertyId kDistortionWaveKeyword = "_DISTORTION_WAVE";
const PropertyId kDistortionParams = "_Distortion_Params";

}  // namespace

void UberPost::Render(PipelineContext& context) {
  if (!uberData_.IsActive()) return;
  if (HasAny(context.nextCamerasAttributeFlag, AttributeFlag::Intermediate)) return BlitToNextImtermediate(context);
  RenderTarget::Instance()->SetFinalBlit(this);
  RenderTarget::Instance()->TryFinalBlit(context);
}

void UberPost::BlitToNextImtermediate(PipelineContext& context) {
  const PooledCommandList commands(kCommandsName);
  RenderPipelineUtil::ProcessImage(context, *commands, SetupRender(context, *commands));
}

void UberPost::BlitToBackBuffer(PipelineContext& context, RenderTargetId colorTarget) {
  const PooledCommandList commands(kCommandsName);
  RenderPipelineUtil::BlitToBackBuffer(context, *commands, colorTarget, SetupRender(context, *commands));
}

Material* UberPost::SetupRender(PipelineContext& context, CommandList& commands) const {
  Material* material = context.TryGetSharedMaterial(context.resources->postShaders.uber.Get());
  // The material is shared and keeps its keywords between uses, so an effect that has ended would
  // stay on if they were not all cleared first.
  for (const PropertyId& keyword : {kBloomKeyword, kColorLutKeyword, kUserColorLutKeyword, kDistortionWaveKeyword})
    material->SetKeyword(keyword, false);
  if (uberData_.bloomIsActed) {
    material->SetKeyword(kBloomKeyword, true);
    material->SetVector(kBloomParams, uberData_.bloomParams);
    material->SetVector(kLensDirtParams, uberData_.bloomDirtScaleOffset);
    material->SetFloat(kLensDirtIntensity, uberData_.bloomDirtIntensity);
    material->SetTexture(kLensDirtTexture, uberData_.bloomDirtTexture);
    // Recorded as a global in the command list, while the values above are set on the material at
    // once.
    commands.SetGlobalTexture(kBloomTexture, uberData_.bloomTexture.Get());
  }
  if (uberData_.colorLutIsActed) {
    // Just one of the two lookup keywords goes on, and both kinds take their values from the same
    // parameter.
    material->SetKeyword(uberData_.isUserColorLut ? kUserColorLutKeyword : kColorLutKeyword, true);
    material->SetVector(kLutParams, uberData_.lutParams);
  }
  // A distortion in another mode still makes UberData active, so the copy runs but without this
  // keyword.
  if (uberData_.distortionIsActed && uberData_.distortionMode == DistortionMode::Wave) {
    material->SetKeyword(kDistortionWaveKeyword, true);
    material->SetVector(kDistortionParams, uberData_.distortionParams);
  }
  return material;
}

}  // namespace Quorvel
