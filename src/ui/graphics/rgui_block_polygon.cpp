/*
 * Puts a record's polygon on the node's 2D collider and answers pointer hits from it. ReadInPool
 * only points at the pooled record, so it must run before the node wakes, which copies the corners
 * to the collider. Until a collider is found, and after Release, no point hits.
 */
#include "ui/graphics/rgui_block_polygon.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"

namespace Quorvel {

void RGUIBlockPolygonItem::Describe(RecordFields& f) {
  f.Field("autoTiling", autoTiling);
  if (f.IsSource()) {
    f.Array<int16_t>("points", points, [&](Vector2& point) { f.Field({}, point); });
    return;
  }
  // The cap is 32766, an even number, so the count is of whole corners: 20000 corners would give
  // 40000, are capped, and end as 16383 after the resize.
  int16_t coordinates = static_cast<int16_t>(std::min<size_t>(points.size() * 2, INT16_MAX - 1));
  f.Field("coordinates", coordinates);
  if (coordinates < 0) return f.Fail("a polygon has no fewer than no corners");
  // At most 16384 corners, whatever the data says; a count past the record's end fails as the points are read.
  points.resize((coordinates + 1) / 2);
  for (Vector2& point : points) f.Field({}, point);
}

void RGUIBlockPolygon::ReadInPool(int index) {
  Super::ReadInPool(index);
  item_ = &Record<RGUIBlockPolygonItem>(index);
}

void RGUIBlockPolygon::OnAwakeInNodeTree() {
  Super::OnAwakeInNodeTree();
  SetRaycastTarget(true);
  polygon_ = node && node->entity
                 ? Cast<PolygonCollider2D>(node->entity->GetOrAddComonentAndCom(ComType::PolygonCollider2D))
                 : nullptr;
  if (!polygon_) return;
  // Without a record the collider still gets the default settings and an empty polygon.
  static const RGUIBlockPolygonItem kNone;
  const RGUIBlockPolygonItem& item = item_ ? *item_ : kNone;
  polygon_->autoTiling = item.autoTiling;
  polygon_->points = item.points;
}

bool RGUIBlockPolygon::IsRaycastLocationValid(Vector2 screenPoint, Camera* /*eventCamera*/) {
  return polygon_ && polygon_->OverlapPoint(screenPoint);
}

void RGUIBlockPolygon::Release() {
  item_ = nullptr;
  polygon_ = nullptr;
  Super::Release();
}

void RGUIBlockPolygon::GetInspectorInfo(InspectorRows& rows) const { rows.Object("PolygonCollider2D", polygon_.Get()); }

}  // namespace Quorvel
