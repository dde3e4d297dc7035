#pragma once

#include "platform/objects/behaviour.h"
#include "widgets/scrolling/scroller_logic.h"

namespace Engine {

class DirectionLayoutGroup;
class LayoutElement;

/// A cell of a classic scroller: its template is copied for each cell on view, and copies are reused.
class RecyclingScrollerCellView : public Behaviour, public ScrollerCell {
  ENGINE_OBJECT(RecyclingScrollerCellView, Behaviour);

 public:
  SceneObject& CellObject() const override { return GetObject(); }
  void RefreshCellView() override {}
  void SetCellLength(int axis, float length) override;
};

/// The classic long list. It needs a scroll rect on its object, whose content it replaces with its own.
class RecyclingScroller : public Behaviour, public ScrollerLogic {
  ENGINE_OBJECT(RecyclingScroller, Behaviour);

 public:
  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;
  void OnEnable() override { StartFollowingScroll(); }
  void OnDisable() override { StopFollowingScroll(); }
  void OnDestroy() override { StopJumps(); }
  void OnUpdate() override { UpdateScroller(); }
  void OnLateUpdate() override { LateUpdateScroller(); }

 private:
  bool IsScrollerShown() const override { return IsActiveAndEnabled(); }
  bool IsScrollerClosing() const override { return !container_; }
  ScrollerCell* CreateCell(SceneObject& cellPrefab, RectTransform& container) override;
  void SetPadderLength(ListPositionEnum which, float length) override;
  void MarkLayoutChanged() override;

  Ref<RectTransform> container_;
  Ref<LayoutElement> firstPadder_;
  Ref<LayoutElement> lastPadder_;
};

}  // namespace Engine
