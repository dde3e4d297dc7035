#pragma once

#include "platform/math/vector.h"
#include "platform/objects/component.h"
#include "render/features/feature.h"
#include "render/features/features_profile.h"

namespace Engine {
class RenderTexture;
}

namespace Quorvel {

/// For developers' tools: at its pass event, each main camera's image is copied into a small half-float texture,
/// which stays until the next copy or until the component is disabled.
class ToolParamsSetting : public Component, public IFeature, public IFeatureTrigger {
  ENGINE_OBJECT(ToolParamsSetting, Component);

 public:
  static constexpr std::string_view kFeatureName = "Quorvel.ToolParamsSetting";

  ~ToolParamsSetting() override;

  std::string_view FeatureTypeName() const override { return kFeatureName; }
  AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::Intermediate; }
  bool OnCheckTrigger(PipelineContext&) override { return true; }
  void Execute(PassEvent passEvent, PipelineContext& context) override;
  void Describe(Fields& f) override;
  /// Gives the copy back to the pool of temporary textures.
  void ReleaseRT();

  PassEvent passEvent = PassEvent::AfterRenderingTransparents;
  bool SetTime = false;
  Vector4 _Time{};
  Vector2Int frameSize{128, 128};
  Engine::RenderTexture* frameTexture = nullptr;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

/// Its features' settings, with nothing of its own.
class SrpToolParamsSetting : public SrpFeaturesComponent {
  ENGINE_OBJECT(SrpToolParamsSetting, SrpFeaturesComponent);

 public:
  SrpToolParamsSetting() { typeFeatureFullName = ToolParamsSetting::kFeatureName; }
};

/// Template settings of the developer's tools, read by none of the client.
class LimitSceneEffects : public Component {
  ENGINE_OBJECT(LimitSceneEffects, Component);

 public:
  void Describe(Fields& f) override;

  std::vector<Ref<SceneObject>> effects;
  int curLayer = 0;
};

/// An editor's coloured box; in the client it takes itself off its object as it is made.
class DrawColorBoxColider : public Component {
  ENGINE_OBJECT(DrawColorBoxColider, Component);

 public:
  void Describe(Fields& f) override;

  int _layer = 0;
  Engine::Color Color{0, 0, 0, 1};

 private:
  void OnCreate() override;
};

class ParticleAnimationTexMaker : public Component {
  ENGINE_OBJECT(ParticleAnimationTexMaker, Component);
};

class TestCase : public Component {
  ENGINE_OBJECT(TestCase, Component);
};

}  // namespace Quorvel
