/*
 * Decides where the invisible blockers catch the pointer. UIBlock makes itself a raycast target
 * and writes no vertices; UIBlockPolygon narrows the hit to the area of its collider.
 */
#include "velmora/ui/pass_events.h"

#include "platform/canvas/rect_transform_utility.h"
#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/polygon_collider_2d.h"

namespace Velmora {

void UIBlock::OnCreate() {
  Super::OnCreate();
  SetRaycastTarget(true);
}

// The stream comes empty, and stays so.
void UIBlock::OnPopulateMesh(VertexWriter&) {}

PolygonCollider2D* UIBlockPolygon::Polygon() {
  if (!polygon_) polygon_ = GetObject().GetComponent<PolygonCollider2D>();
  return polygon_.Get();
}

bool UIBlockPolygon::IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) {
  const PolygonCollider2D* polygon = Polygon();
  if (!polygon) {
    Log::Error("UIBlockPolygon needs a PolygonCollider2D on {}", GetObject().Name());
    return false;
  }
  // With no camera the screen point is tested as it is; otherwise it is first projected onto the
  // rectangle's plane, because the collider is tested in world coordinates.
  if (!camera) return polygon->OverlapPoint(screenPoint);
  const std::optional<Vector3> onPlane =
      RectTransformUtility::ScreenPointToWorldPointInRectangle(GetRectTransform(), screenPoint, camera);
  return onPlane && polygon->OverlapPoint(onPlane->XY());
}

}  // namespace Velmora
