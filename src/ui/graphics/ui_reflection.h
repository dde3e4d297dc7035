#pragma once

#include "platform/math/bounds.h"
#include "platform/objects/behaviour.h"
#include "render/features/feature.h"

namespace Engine {
class Collider;
class Material;
}  // namespace Engine

namespace Quorvel {

/// A reflecting surface shown in a window, such as water under a character. It checks that its renderer's material can
/// take a reflection texture, holds one of three slots while enabled and names that slot's texture, and is ready once
/// an interface camera exists. It draws nothing itself: the reflection is the pipeline's to produce, and its hooks into
/// the pipeline do nothing.
class UIReflection final : public Behaviour, public IFeature, public IFeatureTrigger {
  ENGINE_OBJECT(UIReflection, Behaviour);

 public:
  static constexpr int kMaxCount = 3;
  static constexpr std::string_view kTextureProperty = "_UIRefelctionTexture";
  static constexpr std::string_view kFeatureName = "Quorvel.UIReflection";

  std::string_view FeatureTypeName() const override { return kFeatureName; }
  void ResetReflection() {}
  void Execute(PassEvent, PipelineContext&) override {}
  void Execute(ProcessStep, PipelineContext&) override {}
  AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::None; }
  bool OnCheckTrigger(PipelineContext&) override { return true; }

  bool IsValid() const { return isValid_; }
  bool IsEnable() const { return isEnable_; }
  /// The slot it holds, or -1.
  int Token() const { return token_; }
  const std::string& RenderTextureName() const { return renderTextureName_; }
  /// Those of the object's mesh renderer when it woke; empty without one.
  const Bounds& GetBounds() const { return bounds_; }

  /// The surface's collider: the one set with the window, or else the one on its object when it wakes.
  Ref<Collider> triggerCollider;

  void Describe(Fields& f) override;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void EnableStep();
  void CheckValid();
  Routine WaitInit();

  Bounds bounds_;
  Ref<Material> waterMaterial_;
  std::string renderTextureName_;
  int token_ = -1;
  bool isEnable_ = false;
  bool isValid_ = false;
  bool start_ = false;
};

}  // namespace Quorvel
