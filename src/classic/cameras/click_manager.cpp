/*
 * Turns screen taps into clicks on objects or on the ground. ClickManager listens for simple taps
 * and casts a ray from its camera; a tap on a Clickable goes to the owning ClickableObject's
 * listener, and only a tap that finds no owner is tried against the ground. Clickable parts gather
 * their colliders and report to their owner when created, and leave its list when destroyed.
 */
#include "classic/cameras/click_manager.h"

#include "foundation/tables/game_layers.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/camera.h"
#include "platform/input/events/gestures.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "scene_components/cameras/taps/click_cast.h"

namespace Quorvel {

void ClickableObject::AddClickable(Clickable& part) {
  part.SetClickable(clickable_);
  clickables_.emplace_back(&part);
}

void ClickableObject::RemoveClickable(Clickable& part) { std::erase(clickables_, Ref<Clickable>(&part)); }

void ClickableObject::SetClickable(bool enabled) {
  // Set before the loop, so a part added by a hook during the loop takes the new state from
  // AddClickable.
  clickable_ = enabled;
  // A copy, since switching a collider off may run trigger hooks.
  for (const Ref<Clickable>& part : std::vector(clickables_)) {
    if (part) part->SetClickable(enabled);
  }
}

void ClickableObject::TriggerClick() const {
  // A copy, since the listener may replace itself.
  if (const auto listener = clickListener_) listener();
}

void Clickable::SetClickable(bool enabled) {
  for (const Ref<Collider>& collider : colliders_) {
    if (collider) collider->SetEnabled(enabled);
  }
}

void Clickable::OnCreate() {
  // The colliders are gathered before the part reports to its owner, because AddClickable switches
  // them straight away.
  for (Component* component : GetObject().Components()) {
    if (auto* collider = Cast<Collider>(component)) colliders_.emplace_back(collider);
  }
  if (owner) owner->AddClickable(*this);
}

void Clickable::OnDestroy() {
  if (owner) owner->RemoveClickable(*this);
}

void Clickable::Describe(Fields& f) { f.Field("owner", owner); }

void ClickManager::OnCreate() {
  instance_ = this;
  lookCamera_ = GetObject().GetComponent<Camera>();
  // The listener holds a Ref and tests it, so a tap that arrives after the manager has gone is
  // ignored.
  tapListener_ = Gestures::On(GestureType::SimpleTap).Add([self = Ref<ClickManager>(this)](const Gesture& tap) {
    if (self) self->HandleOnTap(tap.position);
  });
}

void ClickManager::OnDestroy() {
  // Only this one: a newer manager may hold the place by now.
  if (instance_ == this) instance_ = nullptr;
  // The exchange clears the stored id as it is handed over, so the id is not kept after removal.
  Gestures::On(GestureType::SimpleTap).Remove(std::exchange(tapListener_, 0));
}

void ClickManager::SetResearveArea(const RectTransform& area) {
  const Vector2 min = area.OffsetMin(), max = area.OffsetMax();
  reserveRect_ = Rect::MinMax(min, max);
}

void ClickManager::HandleOnTap(Vector2 screenPosition) {
  const Camera* camera = lookCamera_.Get();
  if (!camera || reserveRect_.Contains(screenPosition)) return;
  const Ray ray = ClickCast::TapRay(*camera, screenPosition);
  ClickableObject* owner = nullptr;
  ClickCast::NearestClickable(ray, GameLayers::Clickable(), [&](Collider& collider) {
    const auto* part = collider.GetObject().GetComponent<Clickable>();
    // A collider counts only if its object has a Clickable with an owner.
    if (!part || !part->Owner()) return false;
    owner = part->Owner();
    return true;
  });
  // The tap is taken even when the owner has no listener.
  if (owner) return owner->TriggerClick();
  RaycastHit hit;
  // The ground event needs both a hit on walkable ground and at least one listener.
  if (!ClickCast::NearestGround(ray, GameLayers::Walkable(), hit) || clickGroundEvent_.Empty()) return;
  clickGroundEvent_.InvokeGuarded(hit);
}

}  // namespace Quorvel
