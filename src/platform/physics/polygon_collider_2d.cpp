/*
 * Tests a world point against the polygon by first moving it into the object's local space.
 */
#include "platform/physics/polygon_collider_2d.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/transform.h"
#include "platform/physics/polygon.h"

namespace Engine {

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
  // The object's own z is filled in, since a Vector2 has none.
  const Vector3 local = GetTransform().InverseTransformPoint({worldPoint.x, worldPoint.y, GetTransform().Position().z});
  return PointInPolygon(local.XY(), points);
}

void PolygonCollider2D::Describe(Fields& f) {
  f.Field("autoTiling", autoTiling);
  f.Field("points", points);
}

}  // namespace Engine
