#pragma once

#include <functional>
#include <vector>

#include "platform/graphics/scene/camera.h"
#include "platform/math/curve.h"
#include "platform/physics/collider.h"
#include "velmora/animation/animator_events.h"
#include "velmora/core/asset_id.h"

namespace Velmora {
class EffectControl;
class Footprint;
class FootprintMesh;
}  // namespace Velmora

namespace Quorvel {

class ActorTriggers;
class CameraFollow;

/// Whatever a trigger aims at.
class IActorTarget {
 public:
  virtual Transform* Target() const = 0;

 protected:
  ~IActorTarget() = default;
};

/// A small action bound to a named event of an actor's animation clips, acting at once or after a delay.
class ActorTriggerBase {
 public:
  virtual ~ActorTriggerBase() = default;

  /// Binds the trigger to the dispatcher's event, once, for the life of its owner.
  virtual void Init(ActorTriggers& owner, Velmora::AnimatorEventDispatcher& dispatcher, IActorTarget* target);
  virtual void Update() {
    if (enabled) UpdateTrigger();
  }
  virtual void UpdateTrigger() {}
  virtual void OnEventTriggered(Transform* source, Transform* target, const AnimatorStateInfo& info) = 0;
  void SetEnalbed(bool value) { enabled = value; }
  ActorTriggers* GetActorTriggers() const;

  std::string eventName;
  /// A label for editing tools.
  std::string btnName;
  /// Seconds between the event and the action.
  float delay = 0;
  bool enabled = true;
  Velmora::SignalHandle signalHandle;
  Ref<Transform> transform;
  IActorTarget* target = nullptr;

 protected:
  void DescribeBase(Fields& f);

 private:
  void OnEvent(const AnimatorStateInfo& info);

  Ref<Object> actorTriggers_;
};

/// Holds the effects that an actor's clip has set off, and stops them all at its stop event.
class ActorTriggerEffect final : public ActorTriggerBase {
 public:
  void Init(ActorTriggers& owner, Velmora::AnimatorEventDispatcher& dispatcher, IActorTarget* target) override;
  void OnEventTriggered(Transform*, Transform*, const AnimatorStateInfo&) override {}
  void StopEffects();
  void Describe(Fields& f);

  Velmora::AssetID effectAsset;
  bool playAtTarget = false;
  Ref<Transform> referenceNode;
  bool isAttach = false;
  bool isRotation = false;
  std::string stopEvent;
  bool playAtPos = false;
  Velmora::SignalHandle stopHandle;
  std::vector<Ref<Velmora::EffectControl>> effects;
};

/// A hit pause: game time slows for a while of real time.
class ActorTriggerHalt final : public ActorTriggerBase {
 public:
  /// A pause that runs keeps counting while the trigger is switched off, so that it always gives time back.
  void Update() override { UpdateTrigger(); }
  void UpdateTrigger() override;
  void OnEventTriggered(Transform* source, Transform* target, const AnimatorStateInfo& info) override;
  /// Gives the normal time scale back at once.
  void Reset();
  void Describe(Fields& f);

  float haltTime = 0;
  float slowDown = 0;
  float leftTime = -1;
};

class ActorTriggerSound final : public ActorTriggerBase {
 public:
  void OnEventTriggered(Transform*, Transform*, const AnimatorStateInfo&) override {}
  void Describe(Fields& f);

  Velmora::AssetID audioAsset;
  int curSoundCount = 0;
};

class ActorTriggerCameraShake final : public ActorTriggerBase {
 public:
  ActorTriggerCameraShake();
  void OnEventTriggered(Transform* source, Transform* target, const AnimatorStateInfo& info) override;
  void Describe(Fields& f);

  float duration = 0.25f;
  Vector3 intensity{0, 0.25f, 0.25f};
  AnimationCurve damper;
};

class ActorTriggerCameraFOV final : public ActorTriggerBase {
 public:
  void OnEventTriggered(Transform* source, Transform* target, const AnimatorStateInfo& info) override;
  void Describe(Fields& f);

  float filedOfView = -5;
  float duration = 0.5f;
  Ref<Camera> mainCamera;
  /// The follow rig of the main camera, on its object or above it, as the last event found it.
  Ref<CameraFollow> cameraFollow;
  float fadeTime = 0;
};

/// A step: its sound at the foot and, with a footprint, a print there among the walker's latest ones.
class ActorTriggerFootstep final : public ActorTriggerBase {
 public:
  void OnEventTriggered(Transform* source, Transform* target, const AnimatorStateInfo& info) override;
  void Describe(Fields& f);

  Ref<Transform> footNode;
  Ref<Velmora::Footprint> footprint;
  Ref<Velmora::EffectControl> footsetpDust;
  Velmora::AssetID audioAsset;
};

/// The triggers of an actor, kind by kind, each kind switchable as a whole.
class ActorTriggers final : public Behaviour, public IActorTarget {
  ENGINE_OBJECT(ActorTriggers, Behaviour);

 public:
  const std::vector<ActorTriggerEffect>& Effects() const { return effects; }
  const std::vector<ActorTriggerHalt>& Halts() const { return halts; }
  const std::vector<ActorTriggerSound>& Sounds() const { return sounds; }
  const std::vector<ActorTriggerCameraShake>& CameraShakes() const { return cameraShakes; }
  const std::vector<ActorTriggerCameraFOV>& CameraFOVs() const { return cameraFOVs; }
  const std::vector<ActorTriggerFootstep>& FootSteps() const { return footsteps; }
  Transform* Target() const override { return target_.Get(); }
  void SetTarget(Transform* value) { target_ = value; }

  bool EnableEffect() const { return enableEffect; }
  bool EnableHalt() const { return enableHalt; }
  bool EnableCameraShake() const { return enableCameraShake; }
  bool EnableCameraFOV() const { return enableCamera; }
  bool EnableSceneFade() const { return enableSceneFade; }
  bool EnableFootsteps() const { return enableFootsteps; }
  void SetEnableEffect(bool value);
  void SetEnableHalt(bool value);
  void SetEnableCameraShake(bool value);
  void SetEnableCameraFOV(bool value);
  void SetEnableSceneFade(bool) {}
  void SetEnableFootsteps(bool value);
  /// Stops the effects of every effect trigger.
  void StopEffects();
  /// The walker's latest footprints, in one mesh that stays where they were made; made with the first print, in the
  /// look of its footprint, and gone with this component.
  Velmora::FootprintMesh& Footprints(const Velmora::Footprint& look);

  void Describe(Fields& f) override;

  std::vector<ActorTriggerEffect> effects;
  std::vector<ActorTriggerHalt> halts;
  std::vector<ActorTriggerSound> sounds;
  std::vector<ActorTriggerCameraShake> cameraShakes;
  std::vector<ActorTriggerCameraFOV> cameraFOVs;
  std::vector<ActorTriggerFootstep> footsteps;
  Ref<Animator> animator;
  bool enableEffect = true;
  bool enableHalt = true;
  bool enableCameraShake = true;
  bool enableCamera = true;
  bool enableSceneFade = true;
  bool enableFootsteps = true;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
  template <class Visit>
  void ForEachTrigger(Visit&& visit);

  Ref<Transform> target_;
  Ref<Velmora::FootprintMesh> footprints_;
};

/// An actor's hit data: splits a hit into smaller ones over time, and carries its main-role flag and its target.
class ActorController final : public Behaviour {
  ENGINE_OBJECT(ActorController, Behaviour);

 public:
  enum class HurtPositionEnum : uint8_t { Root, HurtPoint };
  enum class HurtRotationEnum : uint8_t { Target, HitDirection };
  using HitCallback = std::function<void(float perHit)>;

  struct ProjectileData {
    std::string Action;
    HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
    Velmora::AssetID Projectile;
    Ref<Transform> FromPosition;
    void Describe(Fields& f);
  };
  struct HurtData {
    std::string Action;
    Velmora::AssetID HurtEffect;
    HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
    HurtRotationEnum HurtRotation = HurtRotationEnum::Target;
    int HitCount = 0;
    float HitInterval = 0;
    Velmora::AssetID HitEffect;
    HurtPositionEnum HitPosition = HurtPositionEnum::Root;
    HurtRotationEnum HitRotation = HurtRotationEnum::Target;
    void Describe(Fields& f);
  };

  const std::vector<ProjectileData>& Projectiles() const { return projectiles; }
  const std::vector<HurtData>& Hurts() const { return hurts; }
  Transform* Target() const { return target.Get(); }
  void SetTarget(Transform* value);
  bool IsMainRole() const { return isMainRole; }
  void SetIsMainRole(bool value);
  void SetEnableEffect(bool value);
  void SetEnableHalt(bool value);
  void SetEnableCameraShake(bool value);
  void SetEnableCameraFOV(bool value);
  void SetEnableSceneFade(bool) {}
  void SetEnableFootsteps(bool value);
  void StopEffects();

  /// Hands out a hit in portions that add up to 1, over the skill's hit count and interval.
  void PlayHurt(std::string_view skillAction, HitCallback perHit);
  Routine PlayHit(HurtData hurt, HitCallback perHit);
  /// Not started: waits half a second and calls `hited` if the controller is still there.
  Routine PlayProjectileWithoutEffect(std::function<void()> hited);

  void Describe(Fields& f) override;

  std::vector<ProjectileData> projectiles;
  std::vector<HurtData> hurts;
  Ref<Collider> areaCollider;
  Velmora::AssetID beHurtEffecct;
  Ref<Transform> beHurtPosition;
  bool beHurtAttach = false;
  Ref<ActorTriggers> actorTriggers;
  bool isMainRole = true;
  Ref<Transform> target;
  Ref<Animator> animator;
  float speed = 0;

 private:
  ActorTriggers* Triggers() const;
};

}  // namespace Quorvel
