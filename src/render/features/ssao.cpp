/*
 * Estimates occlusion from the camera's image, blurs it in three passes and publishes it as a
 * global texture with a keyword. The result outlives the frame, while the scratch texture lasts
 * only as long as the commands.
 */
#include "render/features/ssao.h"

#include "platform/assets/fields/fields.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_context.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"

namespace Quorvel {
namespace {

// The values are pass indices of the SSAO material, so their order must match its shader.
enum Pass { kEstimate, kBlurAcross, kBlurUpwards, kBlurDiagonally };

const PropertyId kKeyword = "_SCREEN_SPACE_OCCLUSION";
const PropertyId kParams = "_SSAOParams";
const PropertyId kScratch = "_SSAO_OcclusionTexture1";
const PropertyId kOcclusionTexture = "_ScreenSpaceOcclusionTexture";
const PropertyId kOcclusionColor = "_ScreenSpaceOcclusionColor";

}  // namespace

AttributeFlag SSAO::GetAttributeFlag(PipelineContext&) {
  return useSSAO ? AttributeFlag::ExpensivePreDepthMap : AttributeFlag::None;
}

void SSAO::Execute(ProcessStep processStep, PipelineContext&) {
  // Until Execute has run, shaders see the previous result; in the first frame there is none and
  // the keyword stays off.
  if (processStep == ProcessStep::CameraRenderBegin) Publish(useSSAO && result_);
  if (processStep == ProcessStep::CamerRenderEnd) Publish(false);
  if (processStep == ProcessStep::PipelineDispose) ReleaseResult();
}

void SSAO::Execute(PassEvent, PipelineContext& context) {
  isDirty = false;
  if (!useSSAO) return ReleaseResult();

  const RenderTextureDescriptor descriptor = RenderTextures::GetColorRtDescriptor(context, rtSize, false);
  // A changed size or format needs a new texture; otherwise the old one is written over.
  if (result_ && result_->Descriptor() != descriptor) ReleaseResult();
  if (!result_) result_ = RenderTextures::GetTemporary(descriptor);

  Material* material = context.resources->featureMaterials.ssao.Get();
  const PooledCommandList commands("SSAO");
  commands->SetGlobalVector(kParams, {intensity, samleRadius, Fraction(rtSize), static_cast<float>(sampleCount)});
  commands->SetGlobalMatrix(ShaderValueIds::InverseViewProjection, CameraUtility::GetGpuInvVpMatrix(*context.camera));
  commands->GetTemporaryRT(kScratch, descriptor);
  // The two textures take turns, as a blit cannot read the one it writes. Four blits end in
  // `result_`, so adding or removing one blur would leave the outcome in the scratch.
  commands->Blit(RenderTarget::Instance()->GetActiveColorRT(), kScratch, material, kEstimate);
  commands->Blit(kScratch, result_.Get(), material, kBlurAcross);
  commands->Blit(result_.Get(), kScratch, material, kBlurUpwards);
  commands->Blit(kScratch, result_.Get(), material, kBlurDiagonally);
  commands->ReleaseTemporaryRT(kScratch);
  context.context->Execute(*commands);
  RenderTarget::Instance()->RevertRenderTarget(context);
  Publish(true);
}

void SSAO::Publish(bool isOn) const {
  Shader::SetGlobalKeyword(kKeyword, isOn);
  if (!isOn) return;
  Shader::Globals().SetTexture(kOcclusionTexture, result_);
  Shader::Globals().SetColor(kOcclusionColor, color);
}

void SSAO::ReleaseResult() {
  // The keyword goes off first, so that no shader samples a texture already returned to the pool.
  Publish(false);
  RenderTextures::ReleaseTemporary(std::exchange(result_, nullptr).Get());
}

void SSAO::OnDestroy() {
  ReleaseResult();
  Super::OnDestroy();
}

void SSAO::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("useSSAO", useSSAO);
  f.Field("intensity", intensity);
  f.Field("samleRadius", samleRadius);
  f.Field("sampleCount", sampleCount);
  f.VisitNumber("rtSize", NumberField::Of(rtSize));
  f.Field("color", color);
}

}  // namespace Quorvel
