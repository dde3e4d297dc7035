/*
 * Keeps the list of enabled cameras and works out where and how each one sees. Viewport turns the
 * fractional rectangle into pixels, Aspect follows from it, and the projection from that. Point
 * conversions pass through viewport space, combining the view and projection matrices. Matrices
 * are computed anew at each call, so changes to fields, transform or overrides count at once.
 */
#include "platform/graphics/scene/camera.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/screen.h"

namespace Engine {
namespace {

std::vector<Camera*> active;

}  // namespace

Camera* Camera::Main() {
  const auto found =
      std::ranges::find_if(active, [](Camera* camera) { return camera->GetObject().Tag() == "MainCamera"; });
  return found == active.end() ? nullptr : *found;
}

std::span<Camera* const> Camera::All() { return active; }

void Camera::OnEnable() { active.push_back(this); }

void Camera::OnDisable() { std::erase(active, this); }

PixelRect Camera::Viewport() const {
  const RenderTexture* target = targetTexture.Get();
  const int width = target ? target->Width() : Screen::Width();
  const int height = target ? target->Height() : Screen::Height();
  const auto pixel = [](float fraction, int size) {
    return Math::RoundToInt(Math::Clamp01(fraction) * static_cast<float>(size));
  };
  const int left = pixel(rect.XMin(), width);
  const int bottom = pixel(rect.YMin(), height);
  return {left, bottom, std::max(pixel(rect.XMax(), width) - left, 1),
          std::max(pixel(rect.YMax(), height) - bottom, 1)};
}

Rect Camera::GetPixelRect() const {
  const auto [x, y, width, height] = Viewport();
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
}

float Camera::Aspect() const {
  const Rect area = GetPixelRect();
  return aspectOverride.value_or(area.width / area.height);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  if (worldToCameraOverride) return *worldToCameraOverride;
  return Matrix4x4::View(GetTransform().Position(), GetTransform().Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
  if (projectionOverride) return *projectionOverride;
  if (!orthographic) return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
  const float halfWidth = orthographicSize * Aspect();
  return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::CullingMatrix() const {
  // The view matrix applies first, then the projection. Overrides of either one take effect here
  // too, unless cullingOverride replaces the whole.
  return cullingOverride ? *cullingOverride : ProjectionMatrix() * WorldToCameraMatrix();
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
  const Vector3 inView = WorldToCameraMatrix().MultiplyPointAffine(point);
  const Vector4 clip = ProjectionMatrix() * ToVector4(inView, 1);
  if (clip.w == 0) return {};
  // Clip coordinates run from -1 to 1 after the division and are mapped to 0 to 1. Depth comes
  // from view space, where the camera looks along -z, hence the sign.
  return {(clip.x / clip.w + 1) / 2, (clip.y / clip.w + 1) / 2, -inView.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
  // Solved for x and y at the given depth: going through the inverse projection would lose most of the precision.
  const Matrix4x4 p = ProjectionMatrix();
  const float z = -point.z;
  // Takes w to depend on z alone, and x and y not to mix, so a projectionOverride must have zeros
  // in those places.
  const float w = p(3, 2) * z + p(3, 3);
  // Undoes the projection for one axis. In an orthographic view 20 units wide, p(0, 0) is 0.1 and
  // w is 1, so a viewport x of 0.75 gives 0.5 / 0.1 = 5.
  const float x = ((point.x * 2 - 1) * w - p(0, 2) * z - p(0, 3)) / p(0, 0);
  const float y = ((point.y * 2 - 1) * w - p(1, 2) * z - p(1, 3)) / p(1, 1);
  return Inverse(WorldToCameraMatrix()).MultiplyPointAffine({x, y, z});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
  const Rect area = GetPixelRect();
  return {(point.x - area.x) / area.width, (point.y - area.y) / area.height, point.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
  const Rect area = GetPixelRect();
  return {area.x + point.x * area.width, area.y + point.y * area.height, point.z};
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
  const Vector3 origin = ViewportToWorldPoint(ToVector3(point, nearClipPlane));
  // Taking the direction from two points serves perspective and orthographic views alike.
  return {origin, Normalized(ViewportToWorldPoint(ToVector3(point, farClipPlane)) - origin)};
}

void Camera::Describe(Fields& f) {
  // The names go by value and the flags start at 1, so the first place is a filler.
  f.Enum("clearFlags", clearFlags, {"", "Skybox", "SolidColor", "Depth", "Nothing"});
  f.Field("backgroundColor", backgroundColor);
  f.Field("cullingMask", cullingMask);
  f.Field("depth", depth);
  f.Field("orthographic", orthographic);
  f.Field("orthographicSize", orthographicSize);
  f.Field("fieldOfView", fieldOfView);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("rect", rect);
  f.Field("targetTexture", targetTexture);
}

}  // namespace Engine
