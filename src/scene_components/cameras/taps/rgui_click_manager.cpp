/*
 * Routes a screen tap to the owner of the nearest clickable or else to the ground listeners, with
 * ClickCast doing the searching. The manager subscribes to the bridge on waking and unsubscribes
 * in Leave, which both destruction and Release go through.
 */
#include "scene_components/cameras/taps/rgui_click_manager.h"

#include "entity/components/rgui_entity.h"
#include "foundation/tables/bridge.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "scene_components/cameras/taps/click_cast.h"
#include "ui/controls/pointer/rgui_clickable.h"

namespace Quorvel {
void RGUIClickManager::OnAwakeInNodeTree() {
  instance_ = this;
  lookCamera_ = GetGameObject() ? GetGameObject()->GetComponent<Camera>() : nullptr;
  // A second waking keeps the first subscription, so a tap is handled once.
  if (!tapListener_) {
    tapListener_ = WebGLBridge::On_SimpleTap.Add(
        [self = Ref<RGUIClickManager>(this)](int finger, Vector2 at) {
          if (self) self->HandleOnTap(finger, at);
        },
        this);
  }
}

void RGUIClickManager::Leave() {
  // Only this one: a newer manager may hold the place by now.
  if (instance_ == this) instance_ = nullptr;
  // Zeroing the id as it is handed over makes a second Leave harmless.
  if (tapListener_) WebGLBridge::On_SimpleTap.Remove(std::exchange(tapListener_, 0));
}

void RGUIClickManager::OnDestroyInNodeTree() { Leave(); }

void RGUIClickManager::Release() {
  Leave();
  lookCamera_ = nullptr;
  clickGroundEvent_.Clear();
  scriptClickGround.clear();
}

void RGUIClickManager::HandleOnTap(int /*finger*/, Vector2 screenPosition) {
  const Camera* camera = lookCamera_.Get();
  if (!camera) return;
  const Ray ray = ClickCast::TapRay(*camera, screenPosition);
  RGUIClickableObject* owner = nullptr;
  // The returned collider is not needed: the callback is asked only about hits nearer than the
  // last one accepted. With owned hits at 7, 3 and 5, owner is set at 7, replaced at 3, and 5 is
  // never offered.
  ClickCast::NearestClickable(ray, WebGLBridge::GameLayers.Clickable, [&](Collider& collider) {
    const auto* entity = collider.GetObject().GetComponent<RGUIEntity>();
    auto* clickable = entity ? Cast<RGUIClickable>(entity->GetCom(ComType::Clickable)) : nullptr;
    if (!clickable || !clickable->GetOwner()) return false;
    owner = clickable->GetOwner();
    return true;
  });
  // The tap is taken even when the owner has no listener.
  if (owner) return owner->TriggerClick();
  RaycastHit hit;
  if (!ClickCast::NearestGround(ray, WebGLBridge::GameLayers.Walkable, hit) || clickGroundEvent_.Empty()) return;
  clickGroundEvent_.InvokeGuarded(hit);
}

}  // namespace Quorvel
