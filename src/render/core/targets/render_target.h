#pragma once

#include <array>
#include <vector>

#include "platform/graphics/scene/camera.h"
#include "render/core/execute.h"
#include "render/core/targets/render_buffer_action.h"

namespace Quorvel {

/// Copies a finished image to the camera's target.
class IBlit {
 public:
  virtual ~IBlit() = default;
  virtual void BlitToBackBuffer(PipelineContext& context, RenderTargetId colorTarget) = 0;
};

/// Where draws go: a stack of targets for the current camera, two intermediate textures that the cameras of a frame
/// share and swap, and the pending copy of their image to the screen. Whoever pushes a target pops it.
class RenderTarget : public IExecute {
 public:
  RenderTarget();
  ~RenderTarget() override;

  /// That of the current pipeline; null while there is none. Do not keep it.
  static RenderTarget* Instance();

  /// Each of these three pushes the camera's own target, cleared as the camera says.
  void PushCamera(PipelineContext& context);
  void PushIntermediate(PipelineContext& context);
  void PushOverrideIntermediate(PipelineContext& context);

  void PushColorRt(PipelineContext& context, RenderTargetId target, RenderBufferAction colorAction);
  void PushColorRt(PipelineContext& context, RenderTargetId target, RenderBufferAction colorAction,
                   RenderBufferAction depthAction);
  /// Binds the target below. Popping the last camera's own target makes the final copy.
  void Pop(PipelineContext& context);
  /// Binds the top of the stack again.
  void RevertRenderTarget(PipelineContext& context,
                          RenderBufferAction colorAction = RenderBufferAction::ColorLoadStore(),
                          RenderBufferAction depthAction = RenderBufferAction::DepthLoadStore());

  /// Binds at once, without touching the stack.
  void SetRenderTarget(PipelineContext& context, RenderTargetId target, RenderBufferAction colorAction);
  void SetRenderTarget(PipelineContext& context, RenderTargetId target, RenderBufferAction colorAction,
                       RenderBufferAction depthAction);
  /// Only records the bind and its clear, on a list that the caller executes.
  static RenderTargetId WrapperTarget(CommandList& commands, RenderTargetId target,
                                      const RenderBufferAction& colorAction, RenderTargetId depthTarget = {},
                                      const RenderBufferAction& depthAction = {});

  /// Makes the other intermediate texture the camera's target and binds it. The caller draws the whole new image.
  RenderTexture* NextIntermediateColorRT(PipelineContext& context, RenderBufferAction colorAction);
  /// Switches to the other texture without binding it. With `isBlitColor`, an image of another size is copied over.
  RenderTexture* TryCreateNextIntermediateColorRT(PipelineContext& context, int width, int height, bool isBlitColor);
  /// A side of 0 means the camera's.
  void TryCreateIntermediateColorRT(PipelineContext& context, int index, int width, int height);
  /// Null while none is in use.
  RenderTexture* GetIntermediateColorRT() const;
  /// What was last bound through this class.
  RenderTargetId GetActiveColorRT() const { return active_; }

  /// A texture of the caller's, for cameras that report OverrideIntermediate.
  RenderTexture* GetOverrideIntermediate() const { return overrideIntermediate_.Get(); }
  void SetOverrideIntermediate(RenderTexture* texture) { overrideIntermediate_ = texture; }

  /// Names who makes the next final copy.
  void SetFinalBlit(IBlit* blit) { finalBlit_ = blit; }
  /// Copies the image that cameras have drawn off screen, unless that has been done, to the target of the camera that
  /// drew into it last.
  void TryFinalBlit(PipelineContext& context);

  ClearFlag GetClearFlag(const PipelineContext& context) const;

  void Execute(ProcessStep processStep, PipelineContext& context) override;

 private:
  static constexpr int kNoIntermediate = -1;

  struct State {
    RenderTargetId target;
    bool isCamerasOwn = false;
  };

  /// Whether the camera draws to another place than the one before it.
  bool ChangesDestination(const PipelineContext& context) const;
  /// Whether the camera is the first of the frame to draw towards the screen. The screen and the intermediate images
  /// hold nothing of worth then, so a camera that clears only depth must clear colour too; a texture of the camera's
  /// own keeps its image from frame to frame.
  bool StartsScreenImage(const PipelineContext& context) const;
  RenderBufferAction CameraAction(const PipelineContext& context) const;
  void PushOwn(PipelineContext& context, RenderTexture* offScreen, RenderBufferAction action);
  void EndFrame();

  std::vector<State> stack_;
  RenderTargetId active_;
  std::array<Ref<RenderTexture>, 2> intermediates_;
  int intermediateIndex_ = kNoIntermediate;
  Vector2Int intermediateSize_;
  Ref<RenderTexture> overrideIntermediate_;

  IBlit* finalBlit_ = nullptr;
  Ref<RenderTexture> uncopiedImage_;
  Ref<Camera> lastCamera_;
  bool hasScreenImage_ = false;
};

}  // namespace Quorvel
