#pragma once

#include <array>

#include "platform/graphics/pipeline/command_list.h"
#include "platform/graphics/scene/light.h"
#include "render/core/execute.h"
#include "render/shadows/shadow_utils.h"

namespace Quorvel {

/// Draws the cascaded shadow map of the main light, when the main camera is the first of the frame, and tells the
/// receivers' shaders how to read it. The cameras that follow read the same map.
class MainShadowmap : public IExecute {
 public:
  AttributeFlag GetAttributeFlag(const PipelineContext& context) const;
  void Execute(ProcessStep processStep, PipelineContext& context) override;

  /// With screen shadows on, darkens the image drawn so far. It needs the depth texture.
  void ResolveScreenSpaceShadow(PipelineContext& context);

 private:
  static constexpr int kMaxCascades = 4;

  struct CSMData {
    int count = 0;
    std::array<ShadowSliceData, kMaxCascades> slicesDatas;
    /// Centre and radius of each cascade's sphere.
    std::array<Vector4, kMaxCascades> cascadeSplitDistances;
  };

  /// Also works out the map's size and the cascades.
  bool CalcShadowIsOpening(const PipelineContext& context);
  bool ExtractDirectionalLightMatrix(const PipelineContext& context, int index, int tileResolution);
  void Render(PipelineContext& context);
  void RenderCascade(PipelineContext& context, const ShadowSliceData& slice);
  void SetupMainLightShadowReceiverConstants(CommandList& commands, const Light& light) const;
  void SetupSoftShadows(CommandList& commands) const;
  void Close();
  void ReleaseShadowmap();

  Vector2Int shadowmapSize_;
  Ref<RenderTexture> shadowmap_;
  CSMData csmData_;
  bool isUseScreenShadow_ = false;
  Ref<Shader> builtInScreenShader_;
};

}  // namespace Quorvel
