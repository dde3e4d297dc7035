#include "velmora/effects/projectiles.h"

#include <utility>

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/assets/object_template.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "velmora/core/event_dispatcher.h"
#include "velmora/core/pooled_objects.h"
#include "velmora/effects/effect_control.h"
#include "velmora/effects/projectile_flight.h"

namespace Velmora {
namespace {

/// A copy of an effect's object at a place, played from its start; it goes away once it has finished.
EffectControl* PlayCopy(EffectControl& original, Vector3 position, Vector3 scale) {
  SceneObject* copy = Instantiate(original.GetObject());
  if (!copy) return nullptr;
  Transform& transform = copy->GetTransform();
  transform.SetPosition(position);
  transform.SetLocalScale(scale);
  auto* effect = copy->GetComponent<EffectControl>();
  if (!effect) return nullptr;
  effect->Reset();
  effect->Play();
  effect->WaitFinsh([object = Ref<SceneObject>(copy)] { Destroy(object.Get()); });
  return effect;
}

}  // namespace

AnimationCurve Projectile::FlatCurve() {
  return AnimationCurve{.keys = {{.time = 0, .value = 1}, {.time = 1, .value = 1}}};
}

void ProjectileSingle::Describe(Fields& f) {
  f.Field("speed", speed);
  f.Field("acceleration", acceleration);
  f.Field("moveXCurve", moveXCurve);
  f.Field("moveXMultiplier", moveXMultiplier);
  f.Field("moveYCurve", moveYCurve);
  f.Field("moveYMultiplier", moveYMultiplier);
  f.Field("hitEffectWithRotation", hitEffectWithRotation);
  f.Field("bundleName", bundleName);
  f.Field("assetName", assetName);
  f.Field("editorPreObj", editorPreObj);
}

void ProjectileSingle::OnCreate() { effect_ = GetObject().GetComponent<EffectControl>(); }

void ProjectileSingle::Play(Vector3 sourceScale, Transform* target, int layer, std::function<void()> hited,
                            std::function<void()> complete) {
  sourceScale_ = sourceScale;
  target_ = target;
  layer_ = layer;
  hited_ = std::move(hited);
  complete_ = std::move(complete);
  startPosition_ = normalPosition_ = GetTransform().Position();
  // Known from the start, so that a target gone before the first update still has a place to fly to.
  if (target) targetPosition_ = target->Position();
  currentSpeed_ = speed;
  if (EffectControl* effect = effect_.Get()) {
    effect->Reset();
    effect->Play();
  }
}

void ProjectileSingle::OnUpdate() {
  if (!IsFlying()) return;
  const float dt = Time::DeltaTime();
  if (const Transform* target = target_.Get()) targetPosition_ = target->Position();
  currentSpeed_ += acceleration * dt;

  const ProjectileLeg leg(startPosition_, normalPosition_, targetPosition_);
  if (leg.Advance(normalPosition_, currentSpeed_, dt)) {
    leg.Place(GetTransform(), normalPosition_, {&moveXCurve, moveXMultiplier, &moveYCurve, moveYMultiplier});
    return;
  }

  GetTransform().SetPosition(targetPosition_);
  // The hit effect is shown by the game's event dispatcher; without it, in a running game, the own effect is let go,
  // so that later plays no longer restart it.
  if (!bundleName.empty() && !assetName.empty()) {
    if (EventDispatcher::Instance()) {
      ShowHitEff();
    } else if (hasStartupRoot && hasStartupRoot()) {
      effect_ = nullptr;
    }
  }
  // Both taken out first: `hited` may launch this projectile again, with a `complete` of its own.
  auto hited = std::exchange(hited_, nullptr);
  auto complete = std::exchange(complete_, nullptr);
  if (hited) hited();
  if (complete) complete();
}

int ProjectileSingle::ShowHitEff() {
  ReleaseHitEffect(/*isDelayDestroy=*/false);
  if (bundleName.empty() || assetName.empty() || !PooledObjects::createAttachEffect) return 0;
  const auto arrived = [self = Ref(this)](int id, SceneObject* object) {
    if (!object) return;
    // -1 while the request is being made: an object that comes at once is the one asked for.
    if (!self || self->goItemId_ == 0 || (self->goItemId_ != -1 && self->goItemId_ != id)) {
      if (PooledObjects::release) PooledObjects::release(id, true);
      return;
    }
    EventDispatcher* dispatcher = EventDispatcher::Instance();
    if (!self->effect_ || !dispatcher) return;
    const Transform& transform = self->GetTransform();
    dispatcher->OnProjectileSingleEffect(self->effect_.Get(), self->hitEffectWithRotation, self->layer_,
                                         transform.Position(), transform.Rotation(), self->sourceScale_);
  };
  // The id is kept before the object can arrive, which may happen inside the call.
  goItemId_ = -1;
  const int id = PooledObjects::createAttachEffect(bundleName, assetName, &GetTransform(), arrived);
  if (goItemId_ == -1) goItemId_ = id;
  return goItemId_;
}

void ProjectileSingle::ReleaseHitEffect(bool isDelayDestroy) {
  const int id = std::exchange(goItemId_, 0);
  if (id > 0 && PooledObjects::release) PooledObjects::release(id, isDelayDestroy);
}

void ProjectileObject::Describe(Fields& f) {
  f.Field("effectPrefab", effectPrefab);
  f.Field("delay", delay);
  f.Field("speedBase", speedBase);
  f.Field("speedCurve", speedCurve);
  f.Field("speedMultiplier", speedMultiplier);
  f.Field("moveXCurve", moveXCurve);
  f.Field("moveXMultiplier", moveXMultiplier);
  f.Field("moveYCurve", moveYCurve);
  f.Field("moveYMultiplier", moveYMultiplier);
  f.Field("targetOffset", targetOffset);
  f.Field("hitEffect", hitEffect);
}

void ProjectileObject::Play(Vector3 scale, Vector3 position, int playLayer) {
  sourceScale = scale;
  layer = playLayer;
  startPosition = normalPosition = position;
  delayTime = delay;
  playing = true;
  started = false;
}

void ProjectileObject::Update(Vector3 targetPoint, float deltaTime) {
  if (!playing) return;
  if (!started) {
    delayTime -= deltaTime;
    if (delayTime > 0) return;
    started = true;
    if (EffectControl* prefab = effectPrefab.Get()) effect = PlayCopy(*prefab, normalPosition, sourceScale);
  }
  const ProjectileLeg leg(startPosition, normalPosition, targetPoint + targetOffset);
  const float speed = speedBase + speedMultiplier * speedCurve.Evaluate(leg.progress);
  EffectControl* flying = effect.Get();
  if (leg.Advance(normalPosition, speed, deltaTime)) {
    if (flying)
      leg.Place(flying->GetTransform(), normalPosition, {&moveXCurve, moveXMultiplier, &moveYCurve, moveYMultiplier});
    return;
  }
  // Arrived: the flying effect fades out where it landed, the hit effect plays there, and this flight is over.
  playing = false;
  if (flying) {
    flying->GetTransform().SetPosition(leg.aim);
    flying->Stop();
  }
  if (EffectControl* hit = hitEffect.Get()) PlayCopy(*hit, leg.aim, sourceScale);
}

void ProjectileMulitiply::Describe(Fields& f) {
  f.Array("projectileObjects", projectileObjects,
          [&](ProjectileObject& object) { f.Record({}, [&] { object.Describe(f); }); });
}

void ProjectileMulitiply::Play(Vector3 sourceScale, Transform* target, int layer, std::function<void()> hited,
                               std::function<void()> complete) {
  if (complete_) {
    if (complete) complete();
    return;
  }
  target_ = target;
  if (target) targetPosition_ = target->Position();
  hited_ = std::move(hited);
  complete_ = std::move(complete);
  const Vector3 position = GetTransform().Position();
  for (ProjectileObject& object : projectileObjects) object.Play(sourceScale, position, layer);
}

void ProjectileMulitiply::OnUpdate() {
  if (!complete_) return;
  if (const Transform* target = target_.Get()) targetPosition_ = target->Position();
  const float dt = Time::DeltaTime();
  bool anyPlaying = false;
  bool anyLanded = false;
  for (ProjectileObject& object : projectileObjects) {
    object.Update(targetPosition_, dt);
    anyPlaying = anyPlaying || object.playing;
    anyLanded = anyLanded || !object.playing;
  }
  // Each taken out before its call: a callback may play this projectile again.
  if (anyLanded && hited_) std::exchange(hited_, nullptr)();
  if (!anyPlaying && complete_) std::exchange(complete_, nullptr)();
}

void RotateThis::Describe(Fields& f) {
  f.Field("rotationSpeedX", rotationSpeedX);
  f.Field("rotationSpeedY", rotationSpeedY);
  f.Field("rotationSpeedZ", rotationSpeedZ);
}

void RotateThis::OnStart() { rotationVec_ = {rotationSpeedX, rotationSpeedY, rotationSpeedZ}; }

void RotateThis::OnUpdate() {
  Transform& transform = GetTransform();
  transform.SetLocalRotation(transform.LocalRotation() * Quaternion::Euler(rotationVec_ * Time::DeltaTime()));
}

}  // namespace Velmora
