#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace Engine {
class Transform;
}

namespace Velmora {

class EffectControl;

/// What flies from where it stands to a target and calls back on arrival.
class Projectile : public Behaviour {
  ENGINE_OBJECT(Projectile, Behaviour);

 public:
  virtual void Play(Vector3 sourceScale, Transform* target, int layer, std::function<void()> hited,
                    std::function<void()> complete) = 0;

  /// 1 from 0 to 1, what a projectile without a swerve curve has.
  static AnimationCurve FlatCurve();
};

/// Flies its object to a target at a speed that grows by the acceleration, facing the target, and swerves it sideways
/// and upwards along two curves over the flight. It restarts its object's effect control at launch, and calls `hited`,
/// then `complete`, on arrival. A target that is destroyed in flight leaves it flying to where it last was.
class ProjectileSingle final : public Projectile {
  ENGINE_OBJECT(ProjectileSingle, Projectile);

 public:
  void Play(Vector3 sourceScale, Transform* target, int layer, std::function<void()> hited,
            std::function<void()> complete) override;
  bool IsFlying() const { return hited_ || complete_; }
  EffectControl* Effect() const { return effect_.Get(); }

  const std::string& BundleName() const { return bundleName; }
  void SetBundleName(std::string value) { bundleName = std::move(value); }
  const std::string& AssetName() const { return assetName; }
  void SetAssetName(std::string value) { assetName = std::move(value); }

  void Describe(Fields& f) override;
  /// Asks for the hit effect's object; the answer goes to the event dispatcher. The id of the request, or 0.
  int ShowHitEff();

  /// Whether the start-up root is there. Its layer fills this in; empty means that there is none.
  static inline std::function<bool()> hasStartupRoot;

  float speed = 5;
  float acceleration = 10;
  AnimationCurve moveXCurve = FlatCurve();
  float moveXMultiplier = 0;
  AnimationCurve moveYCurve = FlatCurve();
  float moveYMultiplier = 0;
  bool hitEffectWithRotation = true;
  /// The hit effect's template.
  std::string bundleName;
  std::string assetName;
  /// Kept with the template for its authors; the flight does not use it.
  Ref<SceneObject> editorPreObj;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override { ReleaseHitEffect(/*isDelayDestroy=*/true); }
  void OnDestroy() override { ReleaseHitEffect(/*isDelayDestroy=*/true); }

 private:
  void ReleaseHitEffect(bool isDelayDestroy);

  int goItemId_ = 0;
  Vector3 sourceScale_;
  Ref<Transform> target_;
  int layer_ = 0;
  std::function<void()> hited_;
  std::function<void()> complete_;
  Vector3 startPosition_;
  Vector3 normalPosition_;
  Vector3 targetPosition_;
  float currentSpeed_ = 0;
  Ref<EffectControl> effect_;
};

/// One of the flights of a ProjectileMulitiply: after its delay its flying effect is made from `effectPrefab` and flies
/// at a speed along `speedCurve` to the target point plus `targetOffset`; there the flying effect fades out and the hit
/// effect is made and played, and the flight ends.
struct ProjectileObject {
  Ref<EffectControl> effectPrefab;
  float delay = 0;
  float speedBase = 5;
  AnimationCurve speedCurve = Projectile::FlatCurve();
  float speedMultiplier = 5;
  AnimationCurve moveXCurve = Projectile::FlatCurve();
  float moveXMultiplier = 1;
  AnimationCurve moveYCurve = Projectile::FlatCurve();
  float moveYMultiplier = 1;
  Vector3 targetOffset;
  Ref<EffectControl> hitEffect;

  Vector3 sourceScale;
  float delayTime = 0;
  int layer = 0;
  /// The flying effect, made at the end of the delay.
  Ref<EffectControl> effect;
  Vector3 startPosition;
  Vector3 normalPosition;
  bool playing = false;
  bool started = false;

  bool Playing() const { return playing; }
  void Play(Vector3 scale, Vector3 position, int playLayer);
  void Update(Vector3 targetPoint, float deltaTime);
  void Describe(Fields& f);
};

/// Several flights from one object to one target. `hited` is heard when the first lands, `complete` when all have.
class ProjectileMulitiply final : public Projectile {
  ENGINE_OBJECT(ProjectileMulitiply, Projectile);

 public:
  /// While an earlier flight is still under way, only the new `complete` is called, at once.
  void Play(Vector3 sourceScale, Transform* target, int layer, std::function<void()> hited,
            std::function<void()> complete) override;
  void Describe(Fields& f) override;

  std::vector<ProjectileObject> projectileObjects;

 protected:
  void OnUpdate() override;

 private:
  Ref<Transform> target_;
  Vector3 targetPosition_;
  std::function<void()> hited_;
  std::function<void()> complete_;
};

/// Spins its object about its own axes, in degrees per second.
class RotateThis final : public Behaviour {
  ENGINE_OBJECT(RotateThis, Behaviour);

 public:
  void Describe(Fields& f) override;

  float rotationSpeedX = 90;
  float rotationSpeedY = 0;
  float rotationSpeedZ = 0;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  Vector3 rotationVec_;
};

}  // namespace Velmora
