/*
 * Holds two helpers for clickable objects: one tweens a transform between its pressed and released
 * scale, the other sends a pointer event on to the next object under the pointer. The scale helper
 * keeps a single tween and kills it before it starts another or sets the scale directly.
 */
#include "widgets/controls/logic/pointer/click_helpers.h"

#include <algorithm>

#include "platform/input/events/event_dispatch.h"
#include "platform/input/events/raycaster.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/tween/transform_tweens.h"

namespace Engine {
namespace {

constexpr float kPressSeconds = 0.05f;

SceneObject* FirstObjectBelow(const PointerEvent& event) {
  // The buffer is shared by all calls, so this must stay on one thread. Callers get the object
  // itself and keep nothing that points into the buffer.
  static std::vector<RaycastResult> results;
  Raycasters::RaycastAll(event, results);
  const auto below = std::ranges::find_if(
      results, [&](const RaycastResult& hit) { return hit.gameObject != event.pointerCurrentRaycast.gameObject; });
  return below == results.end() ? nullptr : below->gameObject.Get();
}

}  // namespace

void PressScale::Settle(Transform& transform) {
  // A tween left running would overwrite the scale set below.
  Stop();
  transform.SetLocalScale(Vector3::One() * clickUpScale);
}

void PressScale::Stop() {
  if (tween_) tween_->Kill();
}

void PressScale::TweenTo(Transform& transform, float scale) {
  Stop();
  tween_ = &DOScale(transform, Vector3::One() * scale, kPressSeconds).SetRecyclable();
}

void EventPasser::PassEventDown(PointerEvent& event, EventKind kind) {
  if (passing_) return;
  SceneObject* below = FirstObjectBelow(event);
  passing_ = true;
  // A handler that fails still leaves the passer ready for the next event, and its failure goes on to our caller.
  struct Done {
    bool& passing;
    ~Done() { passing = false; }
  } done{passing_};
  EventDispatch::SendOrThrow(below, kind, event);
}

void EventPasser::PassClick(PointerEvent& event) {
  // Each pass casts its own ray, so if the submit removes the object below, the click goes to
  // whatever lies there then.
  PassEventDown(event, EventKind::Submit);
  PassEventDown(event, EventKind::PointerClick);
}

}  // namespace Engine
