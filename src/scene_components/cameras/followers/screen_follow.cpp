/*
 * Places interface elements over things of the scene and sizes them by distance. A camera projects
 * the target's world position to a screen point, which is then brought back onto the plane or into
 * the local space of a canvas rectangle. The cores remember the positions they last worked with
 * and do not place or measure again until one of them has changed. The distance core measures in
 * turns but fades in every Update, and it relies on Derive having run after its limits or fade
 * time were set.
 */
#include "scene_components/cameras/followers/screen_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/rect_transform_utility.h"
#include "platform/graphics/screen.h"
#include "platform/math/scalar.h"
#include "platform/objects/scene_object.h"
#include "render/core/cameras.h"

namespace Quorvel {
namespace ScreenFollow {

// The limit is a squared length, so 1e-10 stands for a step of 0.00001 units. Callers record a
// position only when they act on it, so slow drift adds up until it counts.
bool Moved(Vector3 now, Vector3 last) { return SquaredLength(now - last) >= 1e-10f; }

// The difference runs from the target to the camera, so a target ahead gives a negative product: a
// camera at the origin looking along +z and a target at z = 5 give -5. A target level with the
// camera gives 0 and still counts as in front.
bool IsInFront(Vector3 cameraPosition, Vector3 cameraForward, Vector3 target) {
  return Dot(cameraPosition - target, cameraForward) <= 0;
}

bool IsInFrontOfMainCamera(Vector3 target) {
  const Camera* main = Cameras::MainCamera();
  return main && IsInFront(Cameras::MainCameraPosition(), main->GetTransform().Forward(), target);
}

namespace {

/// The camera that a canvas of this mode sees the screen through, or null for an overlay; false for no mode.
bool CanvasCamera(const Canvas& canvas, const Camera*& camera) {
  switch (canvas.GetRenderMode()) {
    case RenderMode::ScreenSpaceOverlay: camera = nullptr; return true;
    case RenderMode::ScreenSpaceCamera:
    case RenderMode::WorldSpace: camera = canvas.WorldCamera(); return true;
  }
  return false;
}

}  // namespace

Vector3 CalculateScreenPosition(Vector3 position, const Camera* camera, const Canvas* canvas,
                                const RectTransform* rect) {
  if (!camera || !canvas || !rect) return {};
  // The watching camera turns the world point into pixels, and the canvas's camera, which may be
  // another one, turns the pixels into a point on the rectangle's plane.
  const Vector2 screen = camera->WorldToScreenPoint(position).XY();
  const Camera* eye = nullptr;
  if (!CanvasCamera(*canvas, eye)) return {};
  return RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screen, eye).value_or(Vector3{});
}

Vector3 CalculateScreenPosition(Vector3 position, const Camera* camera, const Canvas* canvas, const RectTransform* rect,
                                float w, float h, float x, float y, float viewW, float viewH) {
  if (!camera || !canvas || !rect) return {};
  Vector2 screen = camera->WorldToScreenPoint(position).XY();
  if (w != 0 && h != 0) {
    // The point is in pixels of the w × h image and is stretched to the whole screen: with w = 960
    // on a 1920 wide screen, x = 480 becomes 960.
    screen.x *= static_cast<float>(Screen::Width()) / w;
    screen.y *= static_cast<float>(Screen::Height()) / h;
  }
  Vector2 local;
  if (const Camera* eye = nullptr; CanvasCamera(*canvas, eye)) {
    local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, canvas->WorldCamera())
                .value_or(Vector2{});
  }
  return {w / viewW * local.x + x, h / viewH * local.y + y, 0};
}

}  // namespace ScreenFollow

using namespace ScreenFollow;

void FollowTargetCore::SyncPosition() {
  Transform* followed = target.Get();
  RectTransform* rect = rectTransform.Get();
  if (!followed || !canvas || !rect) return;
  const Vector3 at = followed->Position();
  // Returning here records nothing and leaves the element where it was placed last.
  if (!IsInFrontOfMainCamera(at)) return;
  const Vector3 eye = Cameras::MainCameraPosition();
  if (!Moved(at, lastTargetPos) && !Moved(eye, lastCameraPos)) return;
  rect->SetPosition(CalculateScreenPosition(at, Cameras::MainCamera(), canvas.Get(), rect));
  lastTargetPos = at;
  lastCameraPos = eye;
}

// The canvas and its rectangle must change together, since SyncPosition requires both.
void FightSceneFollowCore::SetCanvas(Canvas* value) {
  canvas = value;
  canvasRectTransform = value ? value->GetObject().GetRectTransform() : nullptr;
}

// With isFixVis a live target is enough; otherwise it must also be in front of the main camera.
bool FightSceneFollowCore::IsVisible() const {
  const Transform* followed = target.Get();
  if (isFixVis && followed) return true;
  return followed && IsInFrontOfMainCamera(followed->Position());
}

void FightSceneFollowCore::SyncPosition() {
  Transform* followed = target.Get();
  RectTransform* rect = rectTransform.Get();
  Camera* camera = gameCamera.Get();
  if (!followed || !canvas || !rect || !canvasRectTransform || !camera || !IsVisible()) return;
  const Vector3 at = followed->Position();
  const Vector3 eye = camera->GetTransform().Position();
  if (!Moved(at, lastTargetPos) && !Moved(eye, lastCameraPos)) return;
  if (isFixVis) {
    rect->SetLocalPosition(CalculateScreenPosition(at, camera, canvas.Get(), canvasRectTransform.Get(), sceneWidth,
                                                   sceneHight, offValue.x, offValue.y, designScreenW, designScreenH));
  } else {
    // Seen by the main camera in the element's own space, with no scene size, offset or design.
    rect->SetLocalPosition(CalculateScreenPosition(at, Cameras::MainCamera(), canvas.Get(), rect, 0, 0, 0, 0, 1, 1));
  }
  lastTargetPos = at;
  lastCameraPos = eye;
}

// Must run after every change of the limits or the fade time. Limits of 10 and 30 give squares of
// 100 and 900 and an offset of 20, and the squares spare a root when distances are compared.
void FollowDistanceCore::Derive() {
  sqrtMinDistance = minDistance * minDistance;
  sqrtMaxDistance = maxDistance * maxDistance;
  offset = maxDistance - minDistance;
  if (fadeTime != 0) fadeTimeMultiplier = 1 / fadeTime;
}

// The running count staggers the followers: with three enabled in a row, they measure on their
// first, second and third Update, and then every third one. Clearing the last positions lets the
// next turn measure even if nothing has moved, unless target and camera both stand at the origin.
void FollowDistanceCore::Enable(int& totalCount) {
  updateNumber = ++totalCount;
  lastTargetPos = lastCameraPos = {};
}

void FollowDistanceCore::Disable(int& totalCount) {
  --totalCount;
  timer = -1;
}

void FollowDistanceCore::Update(float deltaTime, int totalCount) {
  if (--updateNumber <= 0) {
    UpdateDistance();
    updateNumber = totalCount;
  }
  Transform* plate = element.Get();
  if (timer > 0 && plate) {
    // The share grows as the timer falls: with a fade time of 0.5 and 0.4 left, it is 2 * 0.1 =
    // 0.2. It is applied to the current scale, not to the one the fade began with.
    timer -= deltaTime;
    plate->SetLocalScale(Slerp(plate->LocalScale(), localScale, fadeTimeMultiplier * (fadeTime - timer)));
  }
}

// Stopping the timer also ends a fade under way, which would otherwise go on changing the scale.
void FollowDistanceCore::ApplyAtOnce() {
  if (Transform* plate = element.Get()) plate->SetLocalScale(localScale);
  timer = -1;
}

void FollowDistanceCore::UpdateDistance() {
  Transform* followed = targetTransform.Get();
  // With nothing to measure against, the plate goes to full size instead of staying shrunk or
  // hidden.
  if (!followed || !Cameras::MainCamera()) {
    localScale = {1, 1, 1};
    ApplyAtOnce();
    return;
  }
  const Vector3 at = followed->Position();
  const Vector3 eye = Cameras::MainCameraPosition();
  if (!Moved(at, lastTargetPos) && !Moved(eye, lastCameraPos)) return;
  lastTargetPos = at;
  lastCameraPos = eye;
  UpdateScale(false);
}

// A share of 0.5 without a curve gives 0.75. Curve results are clamped, so a curve that overshoots
// cannot enlarge or mirror the plate.
float FollowDistanceCore::SizeAt(float share) const {
  if (curve) return std::clamp(curve->Evaluate(share), 0.f, 1.f);
  return share < 0 ? 1 : 1 - 0.5f * std::min(share, 1.f);
}

void FollowDistanceCore::UpdateScale(bool imminently) {
  Transform* followed = targetTransform.Get();
  Transform* plate = element.Get();
  if (!followed || !Cameras::MainCamera() || !plate) return;
  const float before = plate->LocalScale().x;
  const Vector3 at = followed->Position();
  const float squared = SquaredLength(at - Cameras::MainCameraPosition());
  if (!IsInFrontOfMainCamera(at) || squared > sqrtMaxDistance) {
    localScale = {};
    ApplyAtOnce();
  } else if (squared <= sqrtMinDistance) {
    localScale = {1, 1, 1};
    ApplyAtOnce();
  } else {
    // Here the distance lies between the limits, so for limits that are not negative `offset` is
    // above zero. With limits of 10 and 30, a distance of 20 gives a share of 0.5.
    const float s = SizeAt((std::sqrt(squared) - minDistance) / offset);
    // Must be read before localScale is overwritten. A plate that was hidden, or never measured,
    // appears at its size without a fade.
    const bool wasHidden = localScale.x == 0;
    localScale = {s, s, s};
    // With no fade time a fade would never run, and the plate would keep its old size.
    if (wasHidden || imminently || fadeTime <= 0) {
      ApplyAtOnce();
    } else if (timer <= 0) {
      timer = fadeTime;
    }
  }
  Canvas* own = canvas.Get();
  const float now = plate->LocalScale().x;
  if (own && std::abs(now - before) >= 0.001f) {
    own->SetOverrideSorting(true);
    // A size of 0.75 over a beginning of 100 gives order 850, so larger plates are drawn above
    // smaller ones.
    own->SetSortingOrder(sortingOrderBegin + static_cast<int>(now * 1000));
  }
}

void FollowDistanceCore::SetMinDistance(float value) {
  if (value == minDistance) return;
  minDistance = value;
  Derive();
  UpdateScale(false);
}

void FollowDistanceCore::SetMaxDistance(float value) {
  if (value == maxDistance) return;
  maxDistance = value;
  Derive();
  UpdateScale(false);
}

// A new target is sized at once, since fading from the old target's size would mean nothing. With
// null the scale stays until the next turn of UpdateDistance, which restores full size.
void FollowDistanceCore::SetTargetTransform(Transform* value) {
  targetTransform = value;
  if (!value) return;
  lastTargetPos = value->Position();
  UpdateScale(true);
}

// The curve is the one setting that survives; limits, references and fade state return to their
// defaults.
void FollowDistanceCore::Reset() {
  const AnimationCurve* keptCurve = curve;
  *this = {};
  curve = keptCurve;
}

// Without a target the text's own state decides whether to go on. While the text is off no
// position is recorded, so a target that moved meanwhile is caught up with when the text returns.
void NamePlateCore::UpdateTransform(Transform& plate, const std::function<bool()>& isTextEnabled,
                                    const std::function<void(bool)>& setTextEnabled) {
  Transform* followed = target.Get();
  if (followed) setTextEnabled(followed->GetObject().ActiveInHierarchy());
  if (!isTextEnabled()) return;
  if (followed) {
    const Vector3 at = followed->Position();
    if (Moved(at, lastCaclPos)) {
      lastCaclPos = at;
      const Transform* space = plate.Parent();
      plate.SetLocalPosition(space ? space->InverseTransformPoint(at) : at);
    }
  }
  if (const Transform* copied = parent.Get()) plate.SetLocalScale(copied->LocalScale());
}

}  // namespace Quorvel
