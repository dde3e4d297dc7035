#pragma once

#include "platform/graphics/pipeline/command_list.h"
#include "render/core/execute.h"

namespace Quorvel {

/// Makes the global texture "_CameraDepthTexture" for cameras that need it. It holds depth-buffer values, from 0 at
/// the near plane to 1 at the far one, and lasts until the camera ends.
class DepthMap : public IExecute {
 public:
  enum class DrawMode { None, PreDraw, DelayBlit };

  static inline const PropertyId kCameraDepthTexture = "_CameraDepthTexture";

  DepthMap();
  ~DepthMap() override;

  /// The current depth texture.
  static RenderTargetId GetDepthmapIdentifier(const PipelineContext& context);

  AttributeFlag GetAttributeFlag(const PipelineContext& context) const;
  void CalcDepthDrawMode(const PipelineContext& context);
  void Execute(ProcessStep processStep, PipelineContext& context) override;

  /// In PreDraw mode, draws the main camera's opaque depth. Says whether it did.
  bool PreDrawDepthMap(PipelineContext& context);
  /// In DelayBlit mode, copies what the opaque passes left in the depth buffer: with a kernel if the settings ask for
  /// that and the device can, otherwise with a draw.
  void CopyDepthMap(PipelineContext& context);

 private:
  void CopyDepthMapInGPU(PipelineContext& context, RenderTexture& source);
  static void BlitDepthMap(PipelineContext& context, RenderTexture& source);
  void TryCreateGPUDepthMap();
  void ReleaseGPUDepthMap();

  DrawMode drawMode_ = DrawMode::DelayBlit;
  Ref<RenderTexture> gpuDepthMap_;
  MaterialPropertyBlock kernelInputs_;
};

}  // namespace Quorvel
