#pragma once

#include "ui/controls/rgui_updating.h"
#include "ui/scrolling/cell_template.h"
#include "widgets/scrolling/loop_scroll_logic.h"

namespace Quorvel {

struct LoopScrollViewItem : LoopScrollSettings {
  CellTemplateSource cell;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The carousel of entity windows, on the scroll rect of its node. It builds all its children when it awakes.
class RGUILoopScrollView : public RGUIUpdating, public LoopScrollLogic {
  ENGINE_OBJECT(RGUILoopScrollView, RGUIUpdating);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override { cellTemplate_.Acquire(*node); }
  void OnAwakeInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override { UpdateLoop(); }

 private:
  bool IsLoopLive() const override { return IsActiveAndEnabled(); }
  /// Only while active and enabled, since disabling kills the moves.
  bool MayMove() const override { return IsActiveAndEnabled(); }
  SceneObject* CreateChild(RectTransform& loopRoot) override;
  void MarkLayoutChanged(RectTransform& loopRoot) override;

  CellTemplate cellTemplate_;
};

}  // namespace Quorvel
