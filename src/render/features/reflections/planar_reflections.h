#pragma once

#include "platform/graphics/pipeline/culling.h"
#include "platform/graphics/scene/renderer.h"
#include "render/features/feature.h"
#include "render/features/features_profile.h"
#include "render/features/reflections/reflection_utility.h"

namespace Quorvel {

/// What a quality level allows its water, and at which sizes.
class SRPSceneReflectionSetting : public SrpFeaturesComponent {
  ENGINE_OBJECT(SRPSceneReflectionSetting, SrpFeaturesComponent);

 public:
  SRPSceneReflectionSetting();
  void Describe(Fields& f) override;

  bool useReflectionTex = false;
  bool useRefractionTex = false;
  /// Counts only where a mirror's material has the keyword "ENABLE_DEPTH".
  bool useDepthTex = false;
  RtDimensionSize skyReflectionRtSize = RtDimensionSize::Percent50;
  RtDimensionSize reflectionRtSize = RtDimensionSize::Percent50;
  RtDimensionSize refractionRtSize = RtDimensionSize::Percent50;
};

/// Draws, for the main camera, what the level mirrors of a scene show: each one in view gets its own
/// "_WaterRefelctionTexture", with the renderers that have the Reflection rendering layer. It also makes the globals
/// "_SkyReflectionTexture" and "_GrabTexture". It needs an SRPSceneReflectionSetting in the feature profile.
class SRPScenePlanarReflections : public Component, public IFeature {
  ENGINE_OBJECT(SRPScenePlanarReflections, Component);

 public:
  static constexpr std::string_view kFeatureName = "Quorvel.Feature.SRPScenePlanarReflections";

  std::string_view FeatureTypeName() const override { return kFeatureName; }
  AttributeFlag GetAttributeFlag(PipelineContext& context) override;
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  void Execute(PassEvent passEvent, PipelineContext& context) override;
  void Describe(Fields& f) override;

  /// Objects with a mesh renderer. Set `isDirty` after changing the list.
  std::vector<Ref<SceneObject>> planars;
  /// Otherwise an override sky is drawn only once.
  bool isRealtimeSkyReflection = false;
  bool isDirty = true;

 private:
  struct PlanarRenderItem {
    /// Gives the renderer a material of its own, to take the texture.
    void CloneMaterial();
    void RestoreMaterial() const;

    Ref<Renderer> renderer;
    Ref<Material> orignalMaterial;
    Ref<Material> material;
    Ref<RenderTexture> reflectionTexture;
    /// The clone is MaterialMgr's, which serves only the materials of the table.
    bool isManaged = false;
  };

  void OnEnable() override;
  void OnDisable() override;

  void Initialize();
  void Dispose();
  void SkyReflectionPass(PipelineContext& context, const SRPSceneReflectionSetting& setting);
  void ReflectionPass(PipelineContext& context, const SRPSceneReflectionSetting& setting, size_t index);

  std::vector<PlanarRenderItem> renderList_;
  PlanarReflectionCullings cullings_;
  CullingResults mirroredResults_;
  Ref<RenderTexture> skyReflectionRt_;
  bool isMaterialEnaleDepthOn_ = false;
  bool hadSkyReflectonTexture_ = false;
};

}  // namespace Quorvel
