#pragma once

#include <functional>

#include "entity/components/rgui_com.h"

namespace Engine {
struct AnimationCurve;
}

namespace Quorvel {

class RGUIEffectControl;

struct ProjectileSingleItem {
  static constexpr std::string_view kPoolName = "RGUIProjectileSingleComDataPool";

  float speed = 5;
  float acceleration = 10;
  float moveXMultiplier = 0;
  float moveYMultiplier = 0;
  bool hitEffectWithRotation = true;
  const AnimationCurve* moveXCurve = &FlatCurve();
  const AnimationCurve* moveYCurve = &FlatCurve();
  std::string_view bundleName;
  std::string_view assetName;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// 1 from 0 to 1, what a projectile without a swing curve has.
  static const AnimationCurve& FlatCurve();
};

/// What flies from one place to another.
class RGUIProjectile : public RGUICom {
  ENGINE_OBJECT(RGUIProjectile, RGUICom);

 public:
  virtual void Play(Vector3 sourceScale, Transform* target, int layer, std::function<void()> hited,
                    std::function<void()> complete) = 0;
};

/// Flies its node to a target at a speed that grows by the acceleration, facing the target, and swings it sideways and
/// upwards along two curves over the flight. It starts the node's effect control at launch, and calls `hited`, then
/// `complete`, on arrival. A target that is destroyed in flight leaves the projectile flying to where it last was.
class RGUIProjectileSingle final : public RGUIProjectile {
  ENGINE_OBJECT(RGUIProjectileSingle, RGUIProjectile);

 public:
  RGUIProjectileSingle() { Release(); }

  void Play(Vector3 sourceScale, Transform* target, int layer, std::function<void()> hited,
            std::function<void()> complete) override;
  bool IsFlying() const { return hited_ || complete_; }

  void Release() override;
  void ReadInPool(int index) override { item_ = Record<ProjectileSingleItem>(index); }
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  const ProjectileSingleItem& Item() const { return item_; }
  RGUIEffectControl* Effect() const { return effect_.Get(); }

 private:
  ProjectileSingleItem item_;
  Vector3 sourceScale_;
  Ref<Transform> target_;
  int layer_ = 0;
  std::function<void()> hited_;
  std::function<void()> complete_;
  Vector3 startPosition_;
  Vector3 normalPosition_;
  Vector3 targetPosition_;
  float currentSpeed_ = 0;
  Ref<RGUIEffectControl> effect_;
};

}  // namespace Quorvel
