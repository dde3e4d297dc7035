/*
 * Runs the features due before any drawing, then pushes exactly one target for the camera, which
 * OnCameraRenderExecuteComplete pops. Each camera therefore needs both calls, or the stack of
 * targets loses its balance.
 */
#include "render/core/steps/early_draw_pass.h"

#include "render/core/pipeline_context.h"
#include "render/core/targets/render_target.h"
#include "render/features/features.h"

namespace Quorvel {

void EarlyDrawPass::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep != ProcessStep::CamerRender) return;
  Features::Instance().Execute(PassEvent::BeforeEarlyDrawPass, context);

  RenderTarget& targets = *RenderTarget::Instance();
  if (!HasAny(context.camerasAttributeFlag, AttributeFlag::Intermediate)) {
    targets.PushCamera(context);
  } else if (HasAny(context.camerasAttributeFlag, AttributeFlag::OverrideIntermediate) &&
             targets.GetOverrideIntermediate()) {
    targets.PushOverrideIntermediate(context);
  } else {
    targets.PushIntermediate(context);
  }
}

void EarlyDrawPass::OnCameraRenderExecuteComplete(PipelineContext& context) { RenderTarget::Instance()->Pop(context); }

}  // namespace Quorvel
