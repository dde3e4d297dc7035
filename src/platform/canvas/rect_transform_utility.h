#pragma once

#include <optional>

#include "platform/math/bounds.h"
#include "platform/objects/rect_transform.h"

namespace Engine {

class Camera;
class Canvas;

/// Between screen points and rectangles. A null camera stands for an overlay canvas, whose world is the screen.
namespace RectTransformUtility {

Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

/// Where the screen point falls on the rectangle's plane, inside the rectangle or not. Nothing when it misses the
/// plane.
std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          const Camera* camera);
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          const Camera* camera);
/// The edges count as inside. `padding` moves them inwards: left, bottom, right, top.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                  Vector4 padding = {});

/// The local point, or the rectangle, moved onto whole screen pixels. Unchanged unless there is a canvas, and it is
/// pixel-perfect and in a screen mode.
Vector2 PixelAdjustPoint(Vector2 point, const Transform& transform, const Canvas* canvas);
Rect PixelAdjustRect(const RectTransform& rect, const Canvas* canvas);

/// The upright box around the rectangle's corners in the local space of `space`, or in the world for null.
Rect RectIn(const RectTransform& rect, const Transform* space);
/// The box around `child` and the active rectangles below it, in the local space of `root`.
Bounds CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child);

}  // namespace RectTransformUtility
}  // namespace Engine
