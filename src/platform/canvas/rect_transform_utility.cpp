/*
 * Converts between screen points, world points and the planes of rectangles, and snaps local
 * geometry to canvas pixels. The hit tests build on each other: a screen point becomes a ray, the
 * ray a world point on the plane, that a local point, which is then compared with the edges. A
 * miss travels along as an empty optional. Snapping goes through one local-to-pixel matrix and its
 * inverse. No state is kept between calls.
 */
#include "platform/canvas/rect_transform_utility.h"

#include "platform/canvas/canvas.h"
#include "platform/graphics/scene/camera.h"

namespace Engine::RectTransformUtility {
namespace {

/// From a transform's local space to the pixels of its root canvas, counted from the bottom left corner.
/// Nothing where snapping does not apply.
std::optional<Matrix4x4> LocalToPixels(const Transform& transform, const Canvas* canvas) {
  if (!canvas) return std::nullopt;
  const Canvas& root = canvas->RootCanvas();
  if (!root.PixelPerfect() || root.GetRenderMode() == RenderMode::WorldSpace) return std::nullopt;
  // The root's local origin lands in the middle of the display. On 1920 by 1080 at a scale factor
  // of 2, the root-local point (100, 50) becomes pixel (960 + 200, 540 + 100) = (1160, 640).
  const Matrix4x4 rootToPixels =
      Matrix4x4::TRS(ToVector3(root.RenderingDisplaySize() / 2), {}, Vector3::One() * root.ScaleFactor());
  const Matrix4x4 toPixels = rootToPixels * root.GetTransform().WorldToLocal() * transform.LocalToWorld();
  // A flattened transform has no inverse to lead back from pixels, so it is not snapped either.
  return Determinant(toPixels) != 0 ? std::optional(toPixels) : std::nullopt;
}

// Only the step to the nearest whole pixel is carried back, as a vector, so translation plays no
// part. A point at pixel 10.3 moves by -0.3, one at 10.5 by +0.5.
Vector2 Snap(Vector2 point, const Matrix4x4& toPixels, const Matrix4x4& fromPixels) {
  const Vector3 pixel = toPixels.MultiplyPointAffine(ToVector3(point));
  // Halves go up, not to the even side: both edges of a rectangle must move the same way.
  const Vector3 step{std::floor(pixel.x + 0.5f) - pixel.x, std::floor(pixel.y + 0.5f) - pixel.y};
  return point + fromPixels.MultiplyVector(step).XY();
}

Bounds CornerBounds(const RectTransform& rect, const Matrix4x4& worldToSpace) {
  const auto corners = rect.WorldCorners();
  // Starting from a real corner keeps the origin out of the box when the rectangle lies away from
  // it.
  Vector3 min = worldToSpace.MultiplyPointAffine(corners[0]);
  Vector3 max = min;
  for (const Vector3& corner : corners) {
    const Vector3 point = worldToSpace.MultiplyPointAffine(corner);
    min = Min(min, point);
    max = Max(max, point);
  }
  return Bounds::MinMax(min, max);
}

}  // namespace

Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
  constexpr float kOverlayEyeDistance = 100;
  if (camera) return camera->ScreenPointToRay(screenPoint);
  return {ToVector3(screenPoint, -kOverlayEyeDistance), Vector3::Forward()};
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  return camera ? camera->WorldToScreenPoint(worldPoint).XY() : worldPoint.XY();
}

std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          const Camera* camera) {
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  const Matrix4x4& toWorld = rect.LocalToWorld();
  const Vector3 normal = Cross(toWorld.columns[0].XYZ(), toWorld.columns[1].XYZ());
  // The normal's length cancels in the division below. It is zero when the x or y scale is 0,
  // which ends as a miss, just like a ray parallel to the plane.
  const float approach = Dot(normal, ray.direction);
  if (approach == 0) return std::nullopt;
  // An overlay has no eye, so nothing lies behind it.
  const float distance = Dot(normal, toWorld.Position() - ray.origin) / approach;
  return distance >= 0 || !camera ? std::optional(ray.PointAt(distance)) : std::nullopt;
}

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          const Camera* camera) {
  const std::optional<Vector3> world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
  if (!world) return std::nullopt;
  // Solved within the plane, which needs no inverse matrix and works at a z scale of 0.
  const Matrix4x4& toWorld = rect.LocalToWorld();
  const Vector3 right = toWorld.columns[0].XYZ();
  const Vector3 up = toWorld.columns[1].XYZ();
  const Vector3 normal = Cross(right, up);
  const Vector3 offset = *world - toWorld.Position();
  // Solves offset = x * right + y * up. With right (2, 0, 0), up (0, 4, 0) and offset (6, 8, 0)
  // the normal is (0, 0, 8), giving (192, 128) / 64 = (3, 2). A zero normal has already returned
  // above, so the divisor is not zero.
  return Vector2{Dot(Cross(offset, up), normal), Dot(Cross(right, offset), normal)} / SquaredLength(normal);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                  Vector4 padding) {
  const std::optional<Vector2> point = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
  // Ordered, because with a negative width or height the minimum would exceed the maximum and no
  // point could pass.
  const Rect area = rect.GetRect().Ordered();
  return point && point->x >= area.XMin() + padding.x && point->y >= area.YMin() + padding.y &&
         point->x <= area.XMax() - padding.z && point->y <= area.YMax() - padding.w;
}

Vector2 PixelAdjustPoint(Vector2 point, const Transform& transform, const Canvas* canvas) {
  const std::optional<Matrix4x4> toPixels = LocalToPixels(transform, canvas);
  return toPixels ? Snap(point, *toPixels, Inverse(*toPixels)) : point;
}

Rect PixelAdjustRect(const RectTransform& rect, const Canvas* canvas) {
  const std::optional<Matrix4x4> toPixels = LocalToPixels(rect, canvas);
  if (!toPixels) return rect.GetRect();
  const Matrix4x4 fromPixels = Inverse(*toPixels);
  // Each corner snaps by itself, so the size can change: edges at pixels 10.4 and 20.6 go to 10
  // and 21.
  return Rect::MinMax(Snap(rect.GetRect().Min(), *toPixels, fromPixels),
                      Snap(rect.GetRect().Max(), *toPixels, fromPixels));
}

Rect RectIn(const RectTransform& rect, const Transform* space) {
  const Bounds bounds = CornerBounds(rect, space ? space->WorldToLocal() : Matrix4x4::Identity());
  return Rect::MinMax(bounds.Min().XY(), bounds.Max().XY());
}

Bounds CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child) {
  const Matrix4x4 worldToRoot = root.WorldToLocal();
  std::optional<Bounds> all;
  for (const Transform* at = &child; at; at = at->NextInSubtree(child, at->GetObject().ActiveSelf())) {
    if (!at->AsRect() || !at->GetObject().ActiveSelf()) continue;
    const Bounds bounds = CornerBounds(*at->AsRect(), worldToRoot);
    if (all) {
      all->Encapsulate(bounds);
    } else {
      all = bounds;
    }
  }
  return all.value_or(Bounds{});
}

}  // namespace Engine::RectTransformUtility
