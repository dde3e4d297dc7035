#pragma once

#include "platform/physics/polygon_collider_2d.h"
#include "ui/graphics/rgui_graphic.h"

namespace Quorvel {

/// The stored count is of coordinates, two to a corner, so the data holds half as many corners (an odd count
/// rounds up).
struct RGUIBlockPolygonItem {
  static constexpr std::string_view kPoolName = "RGUIBlockPolygonComDataPool";

  bool autoTiling = false;
  std::vector<Vector2> points;

  void Describe(RecordFields& f);
};

/// A graphic without a picture whose hit area is a polygon: the pointer is caught inside it and passes outside. The
/// polygon lies on the node's 2D polygon collider, which is added when the node has none.
class RGUIBlockPolygon final : public RGUIGraphic {
  ENGINE_OBJECT(RGUIBlockPolygon, RGUIGraphic);

 public:
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  /// Takes the screen point as a point of the polygon's plane, as an overlay interface has it.
  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;
  void Release() override;

  PolygonCollider2D* Polygon() const { return polygon_.Get(); }
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  /// Null for one made without a record.
  const RGUIBlockPolygonItem* item_ = nullptr;
  Ref<PolygonCollider2D> polygon_;
};

}  // namespace Quorvel
