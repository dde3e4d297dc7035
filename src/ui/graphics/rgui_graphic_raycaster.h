#pragma once

#include <vector>

#include "entity/components/rgui_com.h"
#include "platform/input/events/raycaster.h"

namespace Quorvel {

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

  void AddRaycastNode(RGUINode& raycastNode);
  void RemoveRaycastNoede(RGUINode& raycastNode);
  int RaycastNodeCount() const;

  bool IsActiveAndEnabled() const override { return RGUICom::IsActiveAndEnabled(); }
  void Raycast(const PointerEvent& event, std::vector<RaycastResult>& results) override;
  int SortOrderPriority() const override;
  Camera* EventCamera() const override;

  void Release() override;
  void OnEnableInNodeTree() override { Raycasters::Add(*this); }
  void OnDisableInNodeTree() override { Raycasters::Remove(*this); }

 private:
  /// Puts the nodes that joined since the last read in order, and drops any that joined twice.
  void SortSet() const;

  mutable std::vector<Ref<RGUINode>> raycastNodeSet_;
  mutable bool isSorted_ = true;
};

}  // namespace Quorvel
