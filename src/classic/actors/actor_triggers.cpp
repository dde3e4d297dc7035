/*
 * Turns named animator events into an actor's effects, slowed time, sounds, camera changes and
 * footsteps, and splits a skill's damage into timed hits. ActorTriggers owns the triggers in one
 * list per kind; on creation it subscribes them to the dispatcher on its own object, and on
 * destruction it disposes their handles. An event passes through ActorTriggerBase::OnEvent, which
 * applies the enabled flag and the delay before the kind's own OnEventTriggered runs.
 * ActorController sits above this, forwarding the target and the switches to the ActorTriggers on
 * the same object, if there is one.
 */
#include "classic/actors/actor_triggers.h"

#include "classic/cameras/camera_follow.h"
#include "foundation/tables/game_layers.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/math/random.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "render/core/cameras.h"
#include "velmora/audio/audio_manager.h"
#include "velmora/core/scheduler.h"
#include "velmora/effects/effect_control.h"
#include "velmora/scene/footprints.h"

namespace Quorvel {
namespace {

// As many prints as a walker leaves behind before the oldest goes.
constexpr int kFootprints = 64;

/// Acts after the delay, if the trigger's object is still there and active.
Routine ActLater(ActorTriggerBase* trigger, Ref<Object> owner, Ref<Transform> source, Ref<Transform> target,
                 AnimatorStateInfo info, float delay) {
  // The references are held across the wait and tested after it. The enabled flag is not read
  // again, so a trigger switched off during the delay still acts.
  co_await Seconds{delay};
  // The owner is tested first because the trigger is a bare pointer into it. The target is not
  // tested: if it has gone, the trigger gets null.
  if (!owner || !source || !source->GetObject().ActiveInHierarchy()) co_return;
  trigger->OnEventTriggered(source.Get(), target.Get(), info);
}

template <class Trigger>
void SetAllEnabled(std::vector<Trigger>& triggers, bool value) {
  // A template because the lists hold their triggers by value, and a vector of a derived class
  // can't be passed as a vector of the base.
  for (Trigger& trigger : triggers) trigger.SetEnalbed(value);
}

}  // namespace

// The listener keeps this trigger's address, so the owner's list must not grow, shrink or be
// reordered after this call.
void ActorTriggerBase::Init(ActorTriggers& owner, Velmora::AnimatorEventDispatcher& dispatcher, IActorTarget* aimedAt) {
  actorTriggers_ = &owner;
  // Events act from the dispatcher's own transform, which becomes the source given to
  // OnEventTriggered.
  transform = &dispatcher.GetTransform();
  target = aimedAt;
  Ref<Object> alive = &owner;
  signalHandle = dispatcher.ListenEvent(eventName, [this, alive](std::string_view, const AnimatorStateInfo& info) {
    // The triggers live inside their owner, which may be gone by the time a late event comes.
    if (alive) OnEvent(info);
  });
}

ActorTriggers* ActorTriggerBase::GetActorTriggers() const { return Cast<ActorTriggers>(actorTriggers_.Get()); }

void ActorTriggerBase::OnEvent(const AnimatorStateInfo& info) {
  if (!enabled) return;
  Transform* source = transform.Get();
  // The target is asked for at each event, so a change made after Init counts. A delayed trigger
  // keeps the target it had when the event came, not the one current when the delay ends.
  Transform* aimed = target ? target->Target() : nullptr;
  // With no delay the trigger acts within the dispatcher's call, without starting a coroutine.
  if (delay <= 0) return OnEventTriggered(source, aimed, info);
  Velmora::Scheduler::RunCoroutine(ActLater(this, actorTriggers_, source, aimed, info, delay));
}

void ActorTriggerBase::DescribeBase(Fields& f) {
  f.Field("eventName", eventName);
  f.Field("btnName", btnName);
  f.Field("delay", delay);
  f.Field("enabled", enabled);
}

void ActorTriggerEffect::Init(ActorTriggers& owner, Velmora::AnimatorEventDispatcher& dispatcher,
                              IActorTarget* aimedAt) {
  ActorTriggerBase::Init(owner, dispatcher, aimedAt);
  // Without a stop event nothing is subscribed, and the effects are stopped from here only by a
  // direct call to StopEffects.
  if (stopEvent.empty()) return;
  Ref<Object> alive = &owner;
  stopHandle = dispatcher.ListenEvent(stopEvent, [this, alive](std::string_view, const AnimatorStateInfo&) {
    if (alive) StopEffects();
  });
}

void ActorTriggerEffect::StopEffects() {
  for (const Ref<Velmora::EffectControl>& effect : effects) {
    // Effects that are already gone are skipped, and the list itself is left as it was.
    if (Velmora::EffectControl* control = effect.Get()) control->Stop();
  }
}

void ActorTriggerEffect::Describe(Fields& f) {
  DescribeBase(f);
  f.Field("effectAsset", effectAsset);
  f.Field("playAtTarget", playAtTarget);
  f.Field("referenceNode", referenceNode);
  f.Field("isAttach", isAttach);
  f.Field("isRotation", isRotation);
  f.Field("stopEvent", stopEvent);
  f.Field("playAtPos", playAtPos);
  f.Field("effects", effects);
}

void ActorTriggerHalt::OnEventTriggered(Transform*, Transform*, const AnimatorStateInfo&) {
  // A halt time of zero or less leaves the time scale alone; otherwise a new event restarts the
  // countdown from the full time.
  if (haltTime <= 0) return;
  leftTime = haltTime;
  Time::SetTimeScale(slowDown);
}

void ActorTriggerHalt::UpdateTrigger() {
  // Zero or less means that no halt is running. Without this test an idle halt would set the time
  // scale back to 1 every frame.
  if (leftTime <= 0) return;
  // Counted in unscaled time because the halt slows the scaled clock: at a slowDown of 0.1, a halt
  // of 0.2 seconds would last 2 seconds, and at 0 it would never end.
  leftTime -= Time::UnscaledDeltaTime();
  if (leftTime <= 0) Reset();
}

void ActorTriggerHalt::Reset() {
  // Goes to 1, whatever the scale was before the halt began.
  Time::SetTimeScale(1);
  leftTime = -1;
}

void ActorTriggerHalt::Describe(Fields& f) {
  DescribeBase(f);
  f.Field("haltTime", haltTime);
  f.Field("slowDown", slowDown);
}

void ActorTriggerSound::Describe(Fields& f) {
  DescribeBase(f);
  f.Field("audioAsset", audioAsset);
}

// Both tangents equal the slope between the two keys, which keeps the curve straight: at 0.25 it
// reads 0.75.
ActorTriggerCameraShake::ActorTriggerCameraShake() {
  // Linear from full at the start to nothing at the end.
  damper.keys = {{.time = 0, .value = 1, .inTangent = -1, .outTangent = -1},
                 {.time = 1, .value = 0, .inTangent = -1, .outTangent = -1}};
}

void ActorTriggerCameraShake::OnEventTriggered(Transform*, Transform*, const AnimatorStateInfo&) {
  // Only finds the camera: the shake itself belongs to the camera's own components.
  Camera* camera = Cameras::MainCamera();
  if (!camera || !camera->IsActiveAndEnabled()) return;
}

void ActorTriggerCameraShake::Describe(Fields& f) {
  DescribeBase(f);
  f.Field("duration", duration);
  f.Field("intensity", intensity);
  f.Field("damper", damper);
}

void ActorTriggerCameraFOV::OnEventTriggered(Transform*, Transform*, const AnimatorStateInfo&) {
  // Looked up at every event, since the main camera may have changed since the last one.
  mainCamera = Cameras::MainCamera();
  Camera* camera = mainCamera.Get();
  if (!camera || !camera->IsActiveAndEnabled()) return;
  cameraFollow = camera->GetObject().GetComponentInParent<CameraFollow>();
  // Reached only with an active camera; otherwise fadeTime keeps its value, though mainCamera has
  // already been replaced.
  fadeTime = 0;
}

void ActorTriggerCameraFOV::Describe(Fields& f) {
  DescribeBase(f);
  f.Field("filedOfView", filedOfView);
  f.Field("duration", duration);
}

void ActorTriggerFootstep::OnEventTriggered(Transform* source, Transform*, const AnimatorStateInfo&) {
  Transform* at = footNode ? footNode.Get() : source;
  // The sound comes before the footprint tests, so a step without a print is still heard.
  if (!audioAsset.IsEmpty()) Velmora::AudioManager::PlayAndForget(audioAsset, at);
  ActorTriggers* owner = GetActorTriggers();
  if (!owner || !footprint || !at) return;
  // Along the foot's heading, level with the ground.
  Vector3 forward = at->Forward();
  // A heading of (0.6, -0.8, 0) is flattened to (0.6, 0, 0) and then stretched to (1, 0, 0). A
  // foot pointing straight up or down leaves no heading, so it makes no print.
  forward.y = 0;
  forward = Normalized(forward);
  if (forward == Vector3{}) return;
  // Up crossed with the level heading gives the sideways axis of the print: heading (0, 0, 1)
  // gives (1, 0, 0).
  owner->Footprints(*footprint).AddFootprint(at->Position(), forward, Cross(Vector3::Up(), forward), *footprint);
}

void ActorTriggerFootstep::Describe(Fields& f) {
  DescribeBase(f);
  f.Field("footNode", footNode);
  f.Field("footprint", footprint);
  f.Field("footsetpDust", footsetpDust);
  f.Field("audioAsset", audioAsset);
}

void ActorTriggers::OnCreate() {
  animator = GetObject().GetComponent<Animator>();
  // All the triggers share this one dispatcher, which is added if the object has none.
  auto* dispatcher = GetObject().GetOrAddComponent<Velmora::AnimatorEventDispatcher>();
  for (ActorTriggerEffect& effect : effects) effect.Init(*this, *dispatcher, this);
  for (ActorTriggerHalt& halt : halts) {
    halt.Init(*this, *dispatcher, this);
    // The owner's switch replaces the flag stored with the halt; camera shakes and field-of-view
    // triggers are treated the same way below.
    halt.enabled = enableHalt;
  }
  for (ActorTriggerSound& sound : sounds) sound.Init(*this, *dispatcher, this);
  for (ActorTriggerCameraShake& shake : cameraShakes) {
    shake.Init(*this, *dispatcher, this);
    shake.enabled = enableCameraShake;
  }
  for (ActorTriggerCameraFOV& fov : cameraFOVs) {
    fov.Init(*this, *dispatcher, this);
    fov.enabled = enableCamera;
  }
  for (ActorTriggerFootstep& footstep : footsteps) footstep.Init(*this, *dispatcher, this);
}

void ActorTriggers::OnUpdate() {
  for (ActorTriggerCameraFOV& fov : cameraFOVs) fov.Update();
  for (ActorTriggerEffect& effect : effects) effect.Update();
  for (ActorTriggerHalt& halt : halts) halt.Update();
  for (ActorTriggerSound& sound : sounds) sound.Update();
  for (ActorTriggerCameraShake& shake : cameraShakes) shake.Update();
  for (ActorTriggerFootstep& footstep : footsteps) footstep.Update();
}

void ActorTriggers::OnDisable() {
  // A disabled component gets no more updates to count a halt down, so time would stay slowed
  // without this.
  for (ActorTriggerHalt& halt : halts) halt.Reset();
}

template <class Visit>
void ActorTriggers::ForEachTrigger(Visit&& visit) {
  // Visits each list through the common base. A new kind of trigger has to be added here too, or
  // OnDestroy won't dispose its signal handle.
  for (ActorTriggerBase& trigger : effects) visit(trigger);
  for (ActorTriggerBase& trigger : halts) visit(trigger);
  for (ActorTriggerBase& trigger : sounds) visit(trigger);
  for (ActorTriggerBase& trigger : cameraShakes) visit(trigger);
  for (ActorTriggerBase& trigger : cameraFOVs) visit(trigger);
  for (ActorTriggerBase& trigger : footsteps) visit(trigger);
}

void ActorTriggers::OnDestroy() {
  ForEachTrigger([](ActorTriggerBase& trigger) { trigger.signalHandle.Dispose(); });
  // Effects hold a second subscription that the common base knows nothing of.
  for (ActorTriggerEffect& effect : effects) effect.stopHandle.Dispose();
  // The prints are on a root object of their own, so destroying the actor would not take them
  // along.
  if (footprints_) Engine::Destroy(&footprints_->GetObject());
}

void ActorTriggers::StopEffects() {
  for (ActorTriggerEffect& effect : effects) effect.StopEffects();
}

Velmora::FootprintMesh& ActorTriggers::Footprints(const Velmora::Footprint& look) {
  // Made at the first print and shared by all later ones, so the mesh keeps the material of the
  // first footprint asked for.
  if (Velmora::FootprintMesh* prints = footprints_.Get()) return *prints;
  // A root of its own at the world's origin: the prints are made in world space and stay behind the walker.
  auto* object = New<SceneObject>(GetObject().Name() + " footprints");
  object->AddComponent<MeshRenderer>();
  auto* prints = object->AddComponent<Velmora::FootprintMesh>();
  prints->Initialize(kFootprints, look.material.Get());
  footprints_ = prints;
  return *prints;
}

void ActorTriggers::SetEnableEffect(bool value) {
  // The exchange returns the old value, so the triggers are touched only on a real change. Setting
  // true twice leaves alone a trigger that was switched off by itself in between.
  if (std::exchange(enableEffect, value) != value) SetAllEnabled(effects, value);
}
void ActorTriggers::SetEnableHalt(bool value) {
  if (std::exchange(enableHalt, value) != value) SetAllEnabled(halts, value);
}
void ActorTriggers::SetEnableCameraShake(bool value) {
  if (std::exchange(enableCameraShake, value) != value) SetAllEnabled(cameraShakes, value);
}
void ActorTriggers::SetEnableCameraFOV(bool value) {
  if (std::exchange(enableCamera, value) != value) SetAllEnabled(cameraFOVs, value);
}
void ActorTriggers::SetEnableFootsteps(bool value) {
  if (std::exchange(enableFootsteps, value) != value) SetAllEnabled(footsteps, value);
}

void ActorTriggers::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("effects", effects);
  f.Field("halts", halts);
  f.Field("sounds", sounds);
  f.Field("cameraShakes", cameraShakes);
  f.Field("cameraFOVs", cameraFOVs);
  f.Field("footsteps", footsteps);
  f.Field("enableEffect", enableEffect);
  f.Field("enableHalt", enableHalt);
  f.Field("enableCameraShake", enableCameraShake);
  f.Field("enableCamera", enableCamera);
  f.Field("enableSceneFade", enableSceneFade);
  f.Field("enableFootsteps", enableFootsteps);
}

void ActorController::ProjectileData::Describe(Fields& f) {
  f.Field("Action", Action);
  f.Enum("HurtPosition", HurtPosition, {"Root", "HurtPoint"});
  f.Field("Projectile", Projectile);
  f.Field("FromPosition", FromPosition);
}

void ActorController::HurtData::Describe(Fields& f) {
  f.Field("Action", Action);
  f.Field("HurtEffect", HurtEffect);
  f.Enum("HurtPosition", HurtPosition, {"Root", "HurtPoint"});
  f.Enum("HurtRotation", HurtRotation, {"Target", "HitDirection"});
  f.Field("HitCount", HitCount);
  f.Field("HitInterval", HitInterval);
  f.Field("HitEffect", HitEffect);
  f.Enum("HitPosition", HitPosition, {"Root", "HurtPoint"});
  f.Enum("HitRotation", HitRotation, {"Target", "HitDirection"});
}

// Null when the object has no ActorTriggers, so every caller tests the result.
ActorTriggers* ActorController::Triggers() const { return GetObject().GetComponent<ActorTriggers>(); }

void ActorController::SetTarget(Transform* value) {
  // Kept here as well, so the controller has its target even without triggers.
  target = value;
  if (ActorTriggers* triggers = Triggers()) triggers->SetTarget(value);
}

void ActorController::SetIsMainRole(bool value) {
  // Setting the same value again leaves the collider's layer untouched.
  if (std::exchange(isMainRole, value) == value) return;
  if (Collider* collider = areaCollider.Get()) collider->GetObject().SetLayer(value ? GameLayers::MainRole() : 0);
}

void ActorController::SetEnableEffect(bool value) {
  if (ActorTriggers* triggers = Triggers()) triggers->SetEnableEffect(value);
}
void ActorController::StopEffects() {
  if (ActorTriggers* triggers = Triggers()) triggers->StopEffects();
}
void ActorController::SetEnableHalt(bool value) {
  if (ActorTriggers* triggers = Triggers()) triggers->SetEnableHalt(value);
}
void ActorController::SetEnableCameraShake(bool value) {
  if (ActorTriggers* triggers = Triggers()) triggers->SetEnableCameraShake(value);
}
void ActorController::SetEnableCameraFOV(bool value) {
  if (ActorTriggers* triggers = Triggers()) triggers->SetEnableCameraFOV(value);
}
void ActorController::SetEnableFootsteps(bool value) {
  if (ActorTriggers* triggers = Triggers()) triggers->SetEnableFootsteps(value);
}

void ActorController::PlayHurt(std::string_view skillAction, HitCallback perHit) {
  const auto found = std::ranges::find(hurts, skillAction, &HurtData::Action);
  // A skill with no entry, or with fewer than one hit, lands at once as a single hit with the
  // whole share of 1.
  if (found == hurts.end() || found->HitCount < 1) {
    if (perHit) perHit(1);
    return;
  }
  // PlayHit takes the entry by value, so its coroutine doesn't depend on the hurts list staying
  // unchanged between hits.
  Velmora::Scheduler::RunCoroutine(PlayHit(*found, std::move(perHit)));
}

Routine ActorController::PlayHit(HurtData hurt, HitCallback perHit) {
  const Ref<ActorController> self = this;
  // Relies on PlayHurt having turned away counts below 1: a negative count would become a huge
  // size here.
  std::vector<int> weights(static_cast<size_t>(hurt.HitCount));
  int total = 0;
  // Each weight is drawn and added to the total in one step. None is below 10, so the total can't
  // be zero and no hit is left without a share.
  for (int& weight : weights) total += weight = Random::Range(10, 99);
  for (const int weight : weights) {
    // The shares add up to 1, apart from rounding: weights 20, 30 and 50 give 0.2, 0.3 and 0.5.
    if (perHit) perHit(static_cast<float>(weight) / static_cast<float>(total));
    co_await Seconds{hurt.HitInterval};
    // If the controller went away during the wait, the remaining hits are dropped and their shares
    // are never reported.
    if (!self) co_return;
  }
}

Routine ActorController::PlayProjectileWithoutEffect(std::function<void()> hited) {
  const Ref<ActorController> self = this;
  co_await Seconds{0.5f};
  // The callback is skipped if the controller has gone within the half second.
  if (self && hited) hited();
}

void ActorController::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("projectiles", projectiles);
  f.Field("hurts", hurts);
  f.Field("areaCollider", areaCollider);
  f.Field("beHurtEffecct", beHurtEffecct);
  f.Field("beHurtPosition", beHurtPosition);
  f.Field("beHurtAttach", beHurtAttach);
  f.Field("actorTriggers", actorTriggers);
  f.Field("isMainRole", isMainRole);
  f.Field("target", target);
  f.Field("animator", animator);
  f.Field("speed", speed);
}

}  // namespace Quorvel
