#pragma once

#include <vector>

#include "render/core/settings/quality_setting.h"
#include "render/core/shader_names.h"
#include "render/features/scriptable_render.h"

namespace Quorvel {

/// Runs the camera's image through one pass of a material.
class ScriptableRenderFeature : public BaseScriptableRender {
  ENGINE_OBJECT(ScriptableRenderFeature, BaseScriptableRender);

 public:
  /// Into a global texture that lasts until the camera ends, or in place.
  enum class RenderType : int32_t { GenerateRT, ProcessIRT };

  void TryUpdateData();

  std::string_view FeatureTypeName() const override { return "Quorvel.Feature.ScriptableRenderFeature"; }
  AttributeFlag GetAttributeFlag(PipelineContext&) override { return attributeFlag | AttributeFlag::Intermediate; }
  using IFeature::Execute;
  void Execute(PassEvent passEvent, PipelineContext& context) override;
  void Describe(Fields& f) override;

  RenderType renderType = RenderType::GenerateRT;
  /// Without one it does nothing.
  Ref<Material> material;
  std::string passName = "Forward";
  std::string cmdName = "ScriptableRenderFeature";
  std::string renderTextureName = "ScriptableRenderFeatureRT";
  RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
  /// Carried only: the texture has the camera's format.
  ColorRtForamt colorRtForamt = ColorRtForamt::RGB565;

 private:
  PropertyId rtHandle_;
  int passIndex_ = 0;
};

/// Draws some of the camera's renderers once more: into its image, or into a global texture that lasts until it ends.
class ScriptableRenderObjects : public BaseScriptableRender {
  ENGINE_OBJECT(ScriptableRenderObjects, BaseScriptableRender);

 public:
  void TryUpdateData();

  std::string_view FeatureTypeName() const override { return "Quorvel.Feature.ScriptableRenderObjects"; }
  AttributeFlag GetAttributeFlag(PipelineContext& context) override;
  using IFeature::Execute;
  void Execute(PassEvent passEvent, PipelineContext& context) override;
  void Describe(Fields& f) override;

  int32_t layer = 1;
  uint32_t renderingLayerMask = RenderingLayerMask::Default;
  bool isDrawkybox = false;
  /// The two names are the tags that renderers need, and the passes of the override materials. Empty is "Forward".
  Ref<Material> overrideOpaqueMaterial;
  std::string overrideOpaquePassName = "Forward";
  Ref<Material> overrideTransparentMaterial;
  std::string overrideTransparentPassName = "Forward";
  /// Carried only.
  std::string cmdName = "ScriptableRenderObjects";
  bool isOffPerObjectData = false;
  bool isRenderToRT = false;
  std::string renderTextureName = "ScriptableRenderFeatureRT";
  RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
  ColorRtForamt colorRtForamt = ColorRtForamt::RGB565;

 protected:
  virtual void DrawSkybox(PipelineContext& context);
  virtual void DrawOpaque(PipelineContext& context);
  virtual void DrawTransparent(PipelineContext& context);

 private:
  void Draw(PipelineContext& context);
  void DrawQueues(PipelineContext& context, RenderQueueRange queues, SortingCriteria sorting, Ref<Material> replacement,
                  int pass) const;

  std::vector<PropertyId> shaderTagIdList_;
  PropertyId rtHandle_;
  int opaquePassIndex_ = 0;
  int transparentPassIndex_ = 0;
};

}  // namespace Quorvel
