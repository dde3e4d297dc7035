#pragma once

#include "platform/graphics/resources/render_texture.h"
#include "render/core/execute.h"
#include "render/occlusion/culling_setting.h"

namespace Quorvel {

/// Reduces the camera's depth texture to a pyramid in which each texel holds the farthest depth beneath it, and leaves
/// that in the context for the next frame's occlusion tests.
class HizGenerator {
 public:
  /// The setting is on and the device has compute, without which nothing could use the pyramid.
  static bool IsNeedGenerateHiz(const PipelineContext& context);
  static Vector2Int GetResoultion(HizSetting::HizResolution resolution);

  void TryGenHizMipmap(PipelineContext& context);
  void ReleaseHizMipmap(PipelineContext& context);

 private:
  void BuildWithKernels(PipelineContext& context, Shader& shader);
  void BuildWithDraws(PipelineContext& context, Shader& shader);

  Ref<RenderTexture> hizMipmap_;
  Ref<RenderTexture> hizMipmapPingPong_;
  MaterialPropertyBlock kernelInputs_;
  Ref<Shader> builtInKernels_;
  Ref<Shader> builtInPasses_;
};

/// The step that owns the depth pyramid.
class Cullings : public IExecute {
 public:
  AttributeFlag GetAttributeFlag(const PipelineContext& context) const;
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  /// For the main camera, once all of it is drawn.
  void TryGenerateHizMap(PipelineContext& context) { hizGenerator_.TryGenHizMipmap(context); }

 private:
  HizGenerator hizGenerator_;
};

}  // namespace Quorvel
