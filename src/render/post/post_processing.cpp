/*
 * Runs post-processing in the camera render step: effects first write their inputs to the shared
 * UberData, then UberPost applies them in one copy. WantsBloom is asked both for the attribute
 * flags and again while executing, and each time it refreshes the volume stack that Bloom is then
 * read from.
 */
#include "render/post/post_processing.h"

#include "render/core/pipeline_context.h"
#include "render/features/features.h"
#include "render/post/volume_components.h"

namespace Quorvel {

bool PostProcessing::IsOpen(const PipelineContext& context) {
  if (!context.postProcessing.IsOpenPostProcessing(context) || !context.camera) return false;
  const auto* volume = context.camera->GetObject().GetComponent<Volume>();
  return volume && volume->IsActiveAndEnabled();
}

bool PostProcessing::WantsBloom(const PipelineContext& context) {
  if (!IsOpen(context)) return false;
  const Camera& camera = *context.camera;
  // Has to come before IsOpening, which reads the blended values. The layer becomes a one-bit
  // mask: layer 5 gives 32.
  stack_.Update(camera.GetTransform().Position(), 1 << camera.GetObject().Layer());
  return bloomPost_.IsOpening(context, stack_);
}

AttributeFlag PostProcessing::GetAttributeFlag(const PipelineContext& context) {
  return WantsBloom(context) ? BloomPost::GetAttributeFlag() : AttributeFlag::None;
}

void PostProcessing::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep == ProcessStep::PipelineDispose) bloomPost_.ReleaseRT();
  if (processStep != ProcessStep::CamerRender) return;

  Features::Instance().Execute(PassEvent::BeforeRenderingPostProcessing, context);
  // Without this, the effects of the camera drawn before would still count as acted.
  uberData_.Clear();
  // A volume that was switched on in the middle of the frame finds no image to read.
  const bool isOffScreen = HasAny(context.camerasAttributeFlag, AttributeFlag::Intermediate);
  if (isOffScreen && WantsBloom(context)) bloomPost_.Render(context, *stack_.Get<Bloom>());
  uberPost_.Render(context);
  Features::Instance().Execute(PassEvent::AfterRenderingPostProcessing, context);
}

}  // namespace Quorvel
