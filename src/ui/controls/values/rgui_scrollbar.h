#pragma once

#include "ui/controls/rgui_selectable.h"
#include "widgets/controls/logic/values/scrollbar_logic.h"

namespace Quorvel {

struct ScrollbarItem {
  bool interactable = true;
  ScrollbarSettings settings;
  LinkId handleRect = kNoLink;
  float value = 0;
  float size = ScrollbarLogic::kDefaultSize;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The scrollbar of entity windows.
class RGUIScrollbar : public RGUISelectable, public ScrollbarLogic {
  ENGINE_OBJECT(RGUIScrollbar, RGUISelectable);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override { UpdateVisuals(); }
  void OnDisableInNodeTree() override { StopPaging(); }
  void OnControlLayout() override { UpdateVisuals(); }
  void OnRender() override;

  EventKinds HandledEvents() const override { return kEvents; }
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent&) override { StopPaging(); }
  void OnInitializePotentialDrag(PointerEvent& event) override { event.useDragThreshold = false; }
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnMove(MoveEvent& event) override;

 private:
  LinkId handleRectLinkID_ = kNoLink;
};

}  // namespace Quorvel
