/*
 * Carries collider settings from stored records to physics components: Describe names the stored
 * fields, ApplyTo writes them to a collider, and ToClassic adds a new collider and applies them to
 * it. The polygon collider has no record and is only emptied.
 */
#include "entity/components/collider_mirrors.h"

#include "entity/data/classic_node.h"

namespace Quorvel {

void BoxColliderItem::Describe(RecordFields& f) {
  f.Field("center", center);
  f.Field("size", size);
}

void BoxColliderItem::ApplyTo(BoxCollider& collider) const {
  collider.SetCenter(center);
  collider.SetSize(size);
}

void BoxColliderItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<BoxCollider>()); }

void MeshColliderItem::Describe(RecordFields& f) {
  f.Field("convex", convex);
  f.Field("cookingOptions", cookingOptions);
}

void MeshColliderItem::ApplyTo(MeshCollider& collider) const {
  collider.SetConvex(convex);
  collider.cookingOptions = cookingOptions;
}

void MeshColliderItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<MeshCollider>()); }

void CapsuleColliderItem::Describe(RecordFields& f) {
  f.Field("center", center);
  f.Field("radius", radius);
  f.Field("height", height);
  f.Field("direction", direction);
  // The value is unsigned, so the upper bound alone rules out everything but the three axes.
  if (direction > CapsuleCollider::Z) f.Fail("a capsule lies along x, y or z");
}

void CapsuleColliderItem::ApplyTo(CapsuleCollider& collider) const {
  collider.SetCenter(center);
  collider.SetRadius(radius);
  collider.SetHeight(height);
  collider.SetDirection(direction);
}

void CapsuleColliderItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<CapsuleCollider>()); }

void RGUIPolygonCollider2D::NoneReadInPool() {
  // Looked up anew here, as Release drops the reference. On an object without the collider there
  // is nothing more to do.
  polygon_ = GetGameObject() ? GetGameObject()->GetComponent<PolygonCollider2D>() : nullptr;
  if (!polygon_) return;
  polygon_->autoTiling = false;
  polygon_->points.clear();
}

}  // namespace Quorvel
