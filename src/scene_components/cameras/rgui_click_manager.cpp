/*
 * Turns a screen tap into a click on the nearest clickable object or, failing that, into a ground
 * event. Waking stores the camera of its own object and subscribes HandleOnTap to the bridge;
 * Leave undoes the subscription. Each tap casts one ray twice, first against the clickable layer
 * and then against the walkable one, and the Process methods read the shared buffers that those
 * casts filled.
 */
#include "scene_components/cameras/rgui_click_manager.h"

#include <array>

#include "entity/components/rgui_entity.h"
#include "foundation/tables/bridge.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "ui/controls/pointer/rgui_clickable.h"

namespace Quorvel {
namespace {

// Shared by every manager; a tap never outlives its call.
std::array<RaycastHit, 20> clickableHits;
// Holds at most 20 hits; the count returned by the cast says how many entries are fresh, and those
// past it are left from earlier taps.
std::array<RaycastHit, 20> sceneHits;

// A negative layer gives an empty mask, and a larger one wraps into 0 to 31: 40 becomes 40 % 32 =
// 8.
int MaskOf(int layer) { return layer < 0 ? 0 : Physics::LayerBit(layer % 32); }

}  // namespace

void RGUIClickManager::OnAwakeInNodeTree() {
  instance_ = this;
  lookCamera_ = GetGameObject() ? GetGameObject()->GetComponent<Camera>() : nullptr;
  // Waking twice must not subscribe twice, or one tap would click two times.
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
  // The exchange zeroes the id, so Release after OnDestroyInNodeTree finds nothing left to remove.
  if (tapListener_) WebGLBridge::On_SimpleTap.Remove(std::exchange(tapListener_, 0));
}

void RGUIClickManager::OnDestroyInNodeTree() { Leave(); }

void RGUIClickManager::Release() {
  Leave();
  lookCamera_ = nullptr;
  clickGroundEvent_.Clear();
}

void RGUIClickManager::HandleOnTap(int /*finger*/, Vector2 screenPosition) {
  const Camera* camera = lookCamera_.Get();
  if (!camera) return;
  // Colliders moved since the last physics step would otherwise be hit at their old place.
  Physics::SyncTransforms();
  const Ray ray = camera->ScreenPointToRay(screenPosition);
  const Ref<RGUIClickManager> self = this;
  const int clickables =
      Physics::RaycastNonAlloc(ray, clickableHits, Math::kInfinity, MaskOf(WebGLBridge::GameLayers.Clickable));
  if (ProcessClickableHit(clickables) || !self) return;
  ProcessSceneHit(Physics::RaycastNonAlloc(ray, sceneHits, Math::kInfinity, MaskOf(WebGLBridge::GameLayers.Walkable)));
}

bool RGUIClickManager::ProcessClickableHit(int count) {
  if (count <= 0) return false;
  RGUIClickableObject* best = nullptr;
  float bestDistance = Math::kInfinity;
  for (int i = 0; i < count; ++i) {
    const RaycastHit& hit = clickableHits[i];
    Collider* collider = hit.collider.Get();
    if (!collider || !(hit.distance < bestDistance)) continue;
    const auto* entity = collider->GetObject().GetComponent<RGUIEntity>();
    auto* clickable = entity ? Cast<RGUIClickable>(entity->GetCom(ComType::Clickable)) : nullptr;
    // A collider with no clickable or no owner does not block those behind it: with hits at 3 (no
    // owner) and 5 (owned), the one at 5 is clicked.
    if (!clickable || !clickable->GetOwner()) continue;
    best = clickable->GetOwner();
    bestDistance = hit.distance;
  }
  if (!best) return false;
  best->TriggerClick();
  return true;
}

bool RGUIClickManager::ProcessSceneHit(int count) {
  if (count <= 0) return false;
  int nearest = 0;
  for (int i = 1; i < count; ++i) {
    if (sceneHits[i].distance < sceneHits[nearest].distance) nearest = i;
  }
  if (clickGroundEvent_.Empty()) return false;
  // A copy: a listener may tap again, and so refill the buffer.
  const RaycastHit hit = sceneHits[nearest];
  clickGroundEvent_.InvokeGuarded(hit);
  return true;
}

}  // namespace Quorvel
