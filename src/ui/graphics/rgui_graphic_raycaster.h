#pragma once

#include <vector>

#include "entity/components/rgui_com.h"
#include "platform/input/events/raycaster.h"

namespace Quorvel {

class RGUIGraphic;

struct GraphicRaycasterItem {
  void Describe(RecordFields&) {}
  void ToClassic(ClassicNode& node) const;
};

/// Finds the nodes of one canvas under a pointer. It sits on the canvas's node, and the graphics below register theirs.
class RGUIGraphicRaycaster final : public RGUICom, public IRaycaster {
  ENGINE_OBJECT(RGUIGraphicRaycaster, RGUICom);

 public:
  /// A viewport point in the units of a root canvas, which scales to 720 by 1280 and has its origin at the centre.
  static Vector2 ViewPointToUIPoint(Vector2 viewportPoint);
  /// Whether the canvas groups on and above the node let it be hit.
  static bool CheckCanvasGroupClickable(const RGUINode& hitNode);

  /// Lists the graphic's node once; a graphic that is listed already stays where it is.
  void AddRaycastNode(RGUIGraphic& graphic);
  void RemoveRaycastNoede(RGUIGraphic& graphic);
  int RaycastNodeCount() const { return static_cast<int>(raycastNodeSet_.size()); }

  bool IsActiveAndEnabled() const override { return RGUICom::IsActiveAndEnabled(); }
  void Raycast(const PointerEvent& event, std::vector<RaycastResult>& results) override;
  int SortOrderPriority() const override;
  Camera* EventCamera() const override;

  void Release() override;
  void OnEnableInNodeTree() override { Raycasters::Add(*this); }
  void OnDisableInNodeTree() override { Raycasters::Remove(*this); }

 private:
  struct Entry {
    Ref<RGUINode> node;
    Ref<RGUIGraphic> graphic;
  };
  std::vector<Entry> raycastNodeSet_;
};

}  // namespace Quorvel
