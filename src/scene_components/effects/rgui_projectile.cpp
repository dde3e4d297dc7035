/*
 * Moves a launched projectile towards its target each frame and reports the arrival. Play stores
 * the callbacks, start point and speed; while the node is enabled, OnUpdate raises the speed,
 * advances along the path and either places the node or, on arrival, snaps it to the target and
 * calls back. The two callbacks double as the in-flight state, so Play needs at least one of them
 * for the projectile to move.
 */
#include "scene_components/effects/rgui_projectile.h"

#include <utility>

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/math/curve.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/transform.h"
#include "scene_components/effects/rgui_effect_control.h"
#include "velmora/effects/effect_control.h"
#include "velmora/effects/projectile_flight.h"
#include "velmora/effects/projectiles.h"

namespace Quorvel {

void ProjectileSingleItem::Describe(RecordFields& f) {
  f.Field("speed", speed);
  f.Field("acceleration", acceleration);
  f.Field("moveXMultiplier", moveXMultiplier);
  f.Field("moveYMultiplier", moveYMultiplier);
  f.Field("hitEffectWithRotation", hitEffectWithRotation);
  f.CurveId<int32_t>("moveXCurve", moveXCurve);
  f.CurveId<int32_t>("moveYCurve", moveYCurve);
  f.StringId("bundleName", bundleName);
  f.StringId("assetName", assetName);
}

void ProjectileSingleItem::ToClassic(ClassicNode& node) const {
  auto& projectile = node.Add<Velmora::ProjectileSingle>();
  projectile.speed = speed;
  projectile.acceleration = acceleration;
  // The curves are copied out of their pointers, which must not be null; FlatCurve is the default
  // for both.
  projectile.moveXCurve = *moveXCurve;
  projectile.moveXMultiplier = moveXMultiplier;
  projectile.moveYCurve = *moveYCurve;
  projectile.moveYMultiplier = moveYMultiplier;
  projectile.hitEffectWithRotation = hitEffectWithRotation;
  projectile.bundleName = bundleName;
  projectile.assetName = assetName;
}

const AnimationCurve& ProjectileSingleItem::FlatCurve() {
  // A single static curve that lives until the program ends, as items keep its address and not a
  // copy.
  static const AnimationCurve flat{.keys = {{.time = 0, .value = 1}, {.time = 1, .value = 1}}};
  return flat;
}

// Also run by the constructor. The callbacks are dropped without being called, so a projectile
// released in flight reports no arrival.
void RGUIProjectileSingle::Release() {
  item_ = {};
  sourceScale_ = {};
  target_ = nullptr;
  layer_ = 0;
  hited_ = nullptr;
  complete_ = nullptr;
  startPosition_ = normalPosition_ = targetPosition_ = {};
  currentSpeed_ = 0;
  effect_ = nullptr;
}

void RGUIProjectileSingle::OnAwakeInNodeTree() { effect_ = GetCom<RGUIEffectControl>(ComType::EffectControl); }
void RGUIProjectileSingle::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
void RGUIProjectileSingle::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUIProjectileSingle::Play(Vector3 sourceScale, Transform* target, int layer, std::function<void()> hited,
                                std::function<void()> complete) {
  sourceScale_ = sourceScale;
  target_ = target;
  layer_ = layer;
  hited_ = std::move(hited);
  complete_ = std::move(complete);
  startPosition_ = normalPosition_ = node->transform->Position();
  // Known from the start, so that a target gone before the first update still has a place to fly to.
  if (target) targetPosition_ = target->Position();
  currentSpeed_ = item_.speed;
  if (RGUIEffectControl* effect = effect_.Get()) {
    effect->Reset();
    effect->Play();
  }
}

void RGUIProjectileSingle::OnUpdate() {
  if (!IsFlying()) return;
  const float dt = Time::DeltaTime();
  if (const Transform* target = target_.Get()) targetPosition_ = target->Position();
  // Speed rises before the move: from 5, with acceleration 10 and a step of 0.1 s, the first
  // update already flies at 6.
  currentSpeed_ += item_.acceleration * dt;

  const Velmora::ProjectileLeg leg(startPosition_, normalPosition_, targetPosition_);
  Transform& transform = *node->transform;
  // True means the flight is still under way. The path position is kept apart from the transform,
  // which also gets the swing from the two curves.
  if (leg.Advance(normalPosition_, currentSpeed_, dt)) {
    leg.Place(transform, normalPosition_,
              {item_.moveXCurve, item_.moveXMultiplier, item_.moveYCurve, item_.moveYMultiplier});
    return;
  }

  transform.SetPosition(targetPosition_);
  if (!item_.bundleName.empty() && !item_.assetName.empty()) effect_ = nullptr;
  // Both taken out first: `hited` may launch this projectile again, with a `complete` of its own.
  auto hited = std::exchange(hited_, nullptr);
  auto complete = std::exchange(complete_, nullptr);
  // No member is used past this point, since either callback may release or relaunch the
  // projectile. With both members empty, IsFlying stays false until the next Play.
  if (hited) hited();
  if (complete) complete();
}

void RGUIProjectileSingle::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("speed", item_.speed);
  rows.Float("acceleration", item_.acceleration);
  rows.Float("moveXMultiplier", item_.moveXMultiplier);
  rows.Float("moveYMultiplier", item_.moveYMultiplier);
  rows.Toggle("hitEffectWithRotation", item_.hitEffectWithRotation);
  rows.Label("bundleName", item_.bundleName);
  rows.Label("assetName", item_.assetName);
}

}  // namespace Quorvel
