/*
 * Keeps track of where the current camera draws and when its image reaches the camera's target. A
 * camera's own push binds its target and notes the camera and any off-screen image, which then
 * waits for a copy. That copy is made when a later camera draws to another destination or straight
 * to its target, or when the last camera pops its own entry. Other passes push and pop on top of
 * the camera's entry, and each pop binds what lies below. The whole state lasts one frame and is
 * wiped at both ends of it.
 */
#include "render/core/targets/render_target.h"

#include "render/core/cameras.h"
#include "render/core/pipeline_context.h"
#include "render/core/targets/render_textures.h"

namespace Quorvel {
namespace {

constexpr std::string_view kIntermediateNames[] = {"IntermediateColor1", "IntermediateColor2"};
constexpr int kIntermediateDepthBits = 24;

RenderTarget* instance = nullptr;

Vector2Int SizeOf(const Texture& texture) { return {texture.Width(), texture.Height()}; }

void SwitchCamera(PipelineContext& context, Camera& camera) {
  // The pipeline's context and the render context each have a current camera; changing one alone
  // would leave them apart.
  context.SetCamera(camera);
  context.context->SetupCamera(camera);
}

}  // namespace

RenderTarget::RenderTarget() { instance = this; }

RenderTarget::~RenderTarget() {
  EndFrame();
  // A newer object may have taken the place already, and must then stay registered.
  if (instance == this) instance = nullptr;
}

RenderTarget* RenderTarget::Instance() { return instance; }

bool RenderTarget::ChangesDestination(const PipelineContext& context) const {
  // Two cameras that draw to the screen both have a null texture and so count as the same
  // destination. Before the frame's first camera there is nothing to compare, and the answer is
  // false.
  return lastCamera_ && lastCamera_->targetTexture.Get() != context.camera->targetTexture.Get();
}

bool RenderTarget::StartsScreenImage(const PipelineContext& context) const {
  return !context.camera->targetTexture && !hasScreenImage_;
}

ClearFlag RenderTarget::GetClearFlag(const PipelineContext& context) const {
  switch (context.camera->clearFlags) {
    case CameraClearFlags::Nothing: return ClearFlag::None;
    case CameraClearFlags::Depth:
      // Say camera 0 draws into a texture, and cameras 1 and 2 to the screen, all clearing depth.
      // Camera 0 gets All by its index, camera 1 gets All because the screen has no image yet, and
      // camera 2 gets Depth and draws over camera 1. The answer depends on hasScreenImage_, so it
      // must be asked for before PushOwn sets that.
      return context.cameraRenderIndex < 1 || StartsScreenImage(context) ? ClearFlag::All : ClearFlag::Depth;
    default: return ClearFlag::All;
  }
}

RenderBufferAction RenderTarget::CameraAction(const PipelineContext& context) const {
  // The constructor turns this into NoLoad_Store when the clear covers colour.
  return {RenderBufferType::Color, RenderBufferActionType::Load_Store, GetClearFlag(context),
          context.camera->backgroundColor};
}

void RenderTarget::PushOwn(PipelineContext& context, RenderTexture* offScreen, RenderBufferAction action) {
  lastCamera_ = context.camera;
  hasScreenImage_ = hasScreenImage_ || !context.camera->targetTexture;
  // Null when the camera draws straight to its target, since nothing is left to copy then.
  uncopiedImage_ = offScreen;
  PushColorRt(context, offScreen ? offScreen : RenderTargetId::CameraTarget(), action);
  // PushColorRt has just added this entry. The mark lets Pop tell it from the targets that passes
  // push on top.
  stack_.back().isCamerasOwn = true;
}

void RenderTarget::PushCamera(PipelineContext& context) {
  // An image that still waits has to arrive before this camera draws; PushOwn would forget it, and
  // a later copy would cover the new drawing.
  TryFinalBlit(context);
  PushOwn(context, nullptr, CameraAction(context));
}

void RenderTarget::PushIntermediate(PipelineContext& context) {
  // Cameras with the same destination go on in the same image, and one copy serves them together.
  if (ChangesDestination(context)) TryFinalBlit(context);
  const RenderBufferAction action = CameraAction(context);
  const Vector2Int size{Cameras::CameraWidth(), Cameras::CamerHeight()};
  if (intermediateIndex_ == kNoIntermediate || intermediateSize_ != size) {
    // After a camera of 1920 by 1080, one of 960 by 540 that clears depth alone needs the earlier
    // picture, so it is scaled into the new texture. If colour is cleared, the copy would be
    // wasted.
    TryCreateNextIntermediateColorRT(context, size.x, size.y, !Clears(action.clearFlag, ClearFlag::Color));
  }
  PushOwn(context, GetIntermediateColorRT(), action);
}

void RenderTarget::PushOverrideIntermediate(PipelineContext& context) {
  if (ChangesDestination(context)) TryFinalBlit(context);
  // Without an override texture this passes null, and PushOwn binds the camera's target instead.
  PushOwn(context, GetOverrideIntermediate(), CameraAction(context));
}

void RenderTarget::PushColorRt(PipelineContext& context, RenderTargetId target, RenderBufferAction colorAction) {
  stack_.push_back({target});
  SetRenderTarget(context, target, colorAction);
}

void RenderTarget::PushColorRt(PipelineContext& context, RenderTargetId target, RenderBufferAction colorAction,
                               RenderBufferAction depthAction) {
  stack_.push_back({target});
  SetRenderTarget(context, target, colorAction, depthAction);
}

void RenderTarget::Pop(PipelineContext& context) {
  if (stack_.empty()) throw std::logic_error("[RenderTarget] Pop, no target is pushed");
  // The index counts from 0: of three active cameras, the last has index 2.
  const bool isLastCamera = Cameras::ActiveCameraCount() == context.cameraRenderIndex + 1;
  // Must come before the entry is removed, as its mark is what asks for the copy.
  if (isLastCamera && stack_.back().isCamerasOwn) TryFinalBlit(context);
  stack_.pop_back();
  // The default actions load and clear nothing, so what was drawn there before remains. Once the
  // stack is empty, nothing new is bound.
  if (!stack_.empty()) RevertRenderTarget(context);
}

void RenderTarget::RevertRenderTarget(PipelineContext& context, RenderBufferAction colorAction,
                                      RenderBufferAction depthAction) {
  if (stack_.empty()) throw std::logic_error("[RenderTarget] RevertRenderTarget, no target is pushed");
  SetRenderTarget(context, stack_.back().target, colorAction, depthAction);
}

void RenderTarget::TryFinalBlit(PipelineContext& context) {
  if (!finalBlit_ || !uncopiedImage_) return;
  // The image belongs in the rectangle and the target of its own camera, not in those of the one that follows.
  Camera& current = *context.camera;
  const bool isAnothers = lastCamera_ && lastCamera_ != &current;
  if (isAnothers) SwitchCamera(context, *lastCamera_);
  // Both members are emptied before the call, so a nested call returns early and one SetFinalBlit
  // pays for one copy.
  std::exchange(finalBlit_, nullptr)->BlitToBackBuffer(context, std::exchange(uncopiedImage_, nullptr).Get());
  if (isAnothers) SwitchCamera(context, current);
}

void RenderTarget::SetRenderTarget(PipelineContext& context, RenderTargetId target, RenderBufferAction colorAction) {
  // The parameter is a copy, so the caller's action stays as it was. It is optimised before the
  // list is named, so that the name shows the final actions.
  colorAction.OptimizeAction(context);
  const PooledCommandList commands(RenderBufferAction::GetCmdName(colorAction));
  active_ = WrapperTarget(*commands, target, colorAction);
  context.context->Execute(*commands);
}

void RenderTarget::SetRenderTarget(PipelineContext& context, RenderTargetId target, RenderBufferAction colorAction,
                                   RenderBufferAction depthAction) {
  colorAction.OptimizeAction(context);
  depthAction.OptimizeAction(context);
  const PooledCommandList commands(RenderBufferAction::GetCmdName(colorAction, depthAction));
  active_ = WrapperTarget(*commands, target, colorAction, {}, depthAction);
  context.context->Execute(*commands);
}

// Our devices load and store every buffer, so of the actions only the clear reaches them.
RenderTargetId RenderTarget::WrapperTarget(CommandList& commands, RenderTargetId target,
                                           const RenderBufferAction& colorAction, RenderTargetId depthTarget,
                                           const RenderBufferAction&) {
  commands.SetRenderTarget(target, depthTarget);
  commands.ClearRenderTarget(colorAction.clearFlag, colorAction.clearColor);
  return target;
}

RenderTexture* RenderTarget::NextIntermediateColorRT(PipelineContext& context, RenderBufferAction colorAction) {
  RenderTexture* previous = GetIntermediateColorRT();
  bool replacesOwn = false;
  // When a pass has bound some other target, the top of the stack is not the camera's image and
  // has to stay. The first test keeps two null textures from counting as a match.
  const bool isOnImage = active_.texture && (active_.texture == previous || active_.texture == uncopiedImage_);
  if (isOnImage && !stack_.empty()) {
    replacesOwn = stack_.back().isCamerasOwn;
    // The new texture takes the old one's place, so the stack keeps its depth and the caller's
    // later Pop still matches.
    stack_.pop_back();
  }
  RenderTexture* next = TryCreateNextIntermediateColorRT(context, intermediateSize_.x, intermediateSize_.y, true);
  if (replacesOwn) {
    // Goes through PushOwn so that the final copy takes the new image and not the one it replaces.
    PushOwn(context, next, colorAction);
  } else {
    PushColorRt(context, next, colorAction);
  }
  return next;
}

RenderTexture* RenderTarget::TryCreateNextIntermediateColorRT(PipelineContext& context, int width, int height,
                                                              bool isBlitColor) {
  RenderTexture* previous = GetIntermediateColorRT();
  // Starts at -1, so the index runs 0, 1, 0, 1. The previous texture must be fetched before this
  // line, and it stays in its slot for the caller to read from.
  intermediateIndex_ = (intermediateIndex_ + 1) % static_cast<int>(intermediates_.size());
  TryCreateIntermediateColorRT(context, intermediateIndex_, width, height);
  RenderTexture* next = GetIntermediateColorRT();
  if (isBlitColor && previous && SizeOf(*previous) != SizeOf(*next)) {
    const PooledCommandList commands("BlitInDiffIntermediateColorRT");
    commands->Blit(previous, next, context.TryGetSharedMaterial(context.resources->builtinShaders.blit.Get()));
    context.context->Execute(*commands);
  }
  return next;
}

void RenderTarget::TryCreateIntermediateColorRT(PipelineContext& context, int index, int width, int height) {
  if (index < 0 || index >= std::ssize(intermediates_)) return;
  intermediateSize_ = {width != 0 ? width : Cameras::CameraWidth(), height != 0 ? height : Cameras::CamerHeight()};
  Ref<RenderTexture>& slot = intermediates_[index];
  // The size is stored even when the slot is reused, since PushIntermediate compares the next
  // camera with it.
  if (slot && SizeOf(*slot) == intermediateSize_) return;

  // An empty slot passes null here, which is ignored.
  RenderTextures::ReleaseTemporary(slot.Get());
  auto descriptor =
      RenderTextures::GetHDRColorDepthRtDescriptor(context, RtDimensionSize::Full, false, kIntermediateDepthBits);
  descriptor.width = intermediateSize_.x;
  descriptor.height = intermediateSize_.y;
  slot = RenderTextures::GetTemporary(descriptor);
  slot->SetName(kIntermediateNames[index]);
}

RenderTexture* RenderTarget::GetIntermediateColorRT() const {
  return intermediateIndex_ == kNoIntermediate ? nullptr : intermediates_[intermediateIndex_].Get();
}

void RenderTarget::Execute(ProcessStep processStep, PipelineContext&) {
  // Also at the start, since a frame that an error cut short never reached its end.
  if (processStep == ProcessStep::MonitorRenderBegin || processStep == ProcessStep::MonitorRenderEnd) EndFrame();
}

void RenderTarget::EndFrame() {
  // Each slot is emptied as its texture goes back. The override texture belongs to the caller and
  // is left alone.
  for (Ref<RenderTexture>& slot : intermediates_) RenderTextures::ReleaseTemporary(std::exchange(slot, nullptr).Get());
  intermediateIndex_ = kNoIntermediate;
  intermediateSize_ = {};
  stack_.clear();
  active_ = {};
  // A copy still waiting is dropped, not made.
  finalBlit_ = nullptr;
  uncopiedImage_ = nullptr;
  lastCamera_ = nullptr;
  hasScreenImage_ = false;
}

}  // namespace Quorvel
