/*
 * Builds a projector's matrix from its frustum fields, as a perspective or as a box, and names the
 * fields it stores.
 */
#include "platform/graphics/scene/projector.h"

#include "platform/assets/fields/fields.h"

namespace Engine {

Matrix4x4 Projector::ProjectionMatrix() const {
  if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
  // The size is half the height, so 10 with an aspect ratio of 1.5 gives a box 30 wide and 20
  // high.
  const float halfWidth = orthographicSize * aspectRatio;
  return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
}

void Projector::Describe(Fields& f) {
  f.Field("orthographic", orthographic);
  f.Field("orthographicSize", orthographicSize);
  f.Field("fieldOfView", fieldOfView);
  f.Field("aspectRatio", aspectRatio);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("ignoreLayers", ignoreLayers);
  f.Field("material", material);
}

}  // namespace Engine
