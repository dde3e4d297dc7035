/*
 * Turns a pointer position into hits on the graphics of one canvas. GraphicRaycaster builds a
 * CanvasRay, gathers the graphics whose rectangles hold the point, sorts them by falling depth and
 * asks each one's own Raycast. CanvasRay then works out the distance and appends the result. Both
 * follow the canvas's event camera; without one, positions are measured against the screen and
 * distances are zero.
 */
#include "widgets/graphics/canvas/graphic_raycaster.h"

#include <algorithm>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/screen.h"
#include "widgets/graphics/graphic.h"

namespace Engine {

CanvasRay::CanvasRay(const Canvas& canvas, Vector2 screenPoint)
    : canvas_(canvas), camera_(canvas.EventCamera()), screenPoint_(screenPoint) {
  if (camera_) {
    viewportPoint_ = camera_->ScreenToViewportPoint(ToVector3(screenPoint)).XY();
    ray_ = RectTransformUtility::ScreenPointToRay(camera_, screenPoint);
  } else {
    // On a screen of 1280 by 720 the point (640, 180) becomes (0.5, 0.25).
    viewportPoint_ = {screenPoint.x / Screen::Size().x, screenPoint.y / Screen::Size().y};
  }
}

bool CanvasRay::IsInViewport() const {
  return viewportPoint_.x >= 0 && viewportPoint_.x <= 1 && viewportPoint_.y >= 0 && viewportPoint_.y <= 1;
}

std::optional<float> CanvasRay::DistanceTo(const Transform& transform) const {
  const Vector3 forward = transform.Forward();
  // Without a camera there is nothing to measure, so just the facing decides.
  if (!camera_) return forward.z > 0 ? std::optional(0.f) : std::nullopt;

  const Transform& eye = camera_->GetTransform();
  const Vector3 nearPoint = eye.Position() + eye.Forward() * camera_->nearClipPlane;
  // Measured along the object's own forward. With the near point at z = 1 and an object at z = 10,
  // a forward of +z gives 9 and passes, while one of -z gives -9 and is dropped.
  if (Dot(transform.Position() - nearPoint, forward) < 0) return std::nullopt;
  // Where the ray meets the object's plane. A ray parallel to the plane divides by zero, and the
  // range check below turns the infinity or NaN into no hit.
  const float distance = Dot(forward, transform.Position() - ray_.origin) / Dot(forward, ray_.direction);
  return distance >= 0 && distance < Math::kMaxFloat ? std::optional(distance) : std::nullopt;
}

void CanvasRay::AppendHit(CanvasRenderer& renderer, IRaycaster& raycaster, std::vector<RaycastResult>& results) const {
  const std::optional<float> distance = DistanceTo(renderer.GetTransform());
  if (!distance) return;
  // The index is the count before this hit is added, so it goes on from hits that are already in
  // the list: after three, this one gets 3.
  results.push_back({.gameObject = &renderer.GetObject(),
                     .module = &raycaster,
                     .distance = *distance,
                     .index = static_cast<int>(results.size()),
                     .depth = renderer.AbsoluteDepth(),
                     .sortingLayer = canvas_.SortingLayer(),
                     .sortingOrder = canvas_.SortingOrder(),
                     .worldPosition = ray_.PointAt(*distance),
                     .worldNormal = -renderer.GetTransform().Forward(),
                     .screenPosition = screenPoint_});
}

Canvas* GraphicRaycaster::GetCanvas() const { return GetObject().GetComponent<Canvas>(); }

int GraphicRaycaster::SortOrderPriority() const {
  const Canvas* canvas = GetCanvas();
  const bool isOverlay = canvas && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
  return isOverlay ? canvas->SortingOrder() : IRaycaster::SortOrderPriority();
}

Camera* GraphicRaycaster::EventCamera() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->EventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEvent& event, std::vector<RaycastResult>& results) {
  const Canvas* canvas = GetCanvas();
  if (!canvas) return;
  const CanvasRay ray(*canvas, event.position);
  if (!ray.IsInViewport()) return;

  // Gathered first, because a raycast filter is game code and may enable or destroy graphics.
  static std::vector<Ref<Graphic>> candidates;
  candidates.clear();
  for (Graphic* graphic : Graphic::AllEnabled()) {
    // Graphics of a nested canvas have a different canvas and are passed over.
    if (!graphic->RaycastTarget() || graphic->GetCanvas() != canvas) continue;
    if (graphic->GetCanvasRenderer().Cull() || graphic->Depth() < 0) continue;
    if (RectTransformUtility::RectangleContainsScreenPoint(graphic->GetRectTransform(), event.position,
                                                           ray.EventCamera())) {
      candidates.push_back(graphic);
    }
  }
  std::ranges::sort(candidates, std::greater(), [](Ref<Graphic> graphic) { return graphic->Depth(); });

  for (size_t i = 0; i < candidates.size(); ++i) {
    const Ref<Graphic> graphic = candidates[i];
    // Tested before the call because an earlier graphic's filter may have destroyed this one, and
    // after it because its own filter may have.
    if (graphic && graphic->Raycast(event.position, ray.EventCamera()) && graphic) {
      ray.AppendHit(graphic->GetCanvasRenderer(), *this, results);
    }
  }
}

}  // namespace Engine
