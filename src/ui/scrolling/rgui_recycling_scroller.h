#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/scrolling/scroller_logic.h"

namespace Quorvel {

class RGUILayoutElement;
class RGUILayoutGroup;

using IRGUIRecyclingScrollerDelegate = ScrollerDelegate;

/// A cell of an entity scroller. A new one is built over several frames: it holds its place in the list from the start,
/// and is filled when it is complete.
class RGUIRecyclingScrollerCellView : public RGUICom, public ScrollerCell {
  ENGINE_OBJECT(RGUIRecyclingScrollerCellView, RGUICom);

 public:
  /// The job that is still building it, or 0.
  int asyncCreaterId = 0;

  void StartAsyncCreate(int id);

  SceneObject& CellObject() const override { return *GetGameObject(); }
  void RefreshCellView() override;
  void SetCellLength(int axis, float length) override;
  void OnRecycle() override;

  void Release() override;
  void OnDestroyInNodeTree() override { CancelAsyncCreate(); }
  void OnPreWillRenderCanvases() override;

 protected:
  virtual void OnRefreshCellView() {}

 private:
  void CancelAsyncCreate();
  /// The layout element was added before the records were read, and so has missed its own.
  void ResumeLayoutElementData();
};

struct RecyclingScrollerItem : ScrollerSettings {
  static constexpr std::string_view kPoolName = "RGUIRecyclingScrollerDataPool";

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The long list of entity windows. It needs a scroll rect on its node, whose content it replaces with its own.
class RGUIRecyclingScroller : public RGUICom, public ScrollerLogic {
  ENGINE_OBJECT(RGUIRecyclingScroller, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override { StopJumps(); }
  void OnUpdate() override { UpdateScroller(); }
  void OnLateUpdate() override { LateUpdateScroller(); }

 private:
  bool IsScrollerShown() const override { return IsActiveAndEnabled() && !node->IsOffUILogic(); }
  bool IsScrollerClosing() const override { return !node || node->IsDie(); }
  ScrollerCell* CreateCell(SceneObject& cellPrefab, RectTransform& container) override;
  void SetPadderLength(ListPositionEnum which, float length) override;
  void MarkLayoutChanged() override;

  Ref<RGUILayoutGroup> layoutGroup_;
  Ref<RGUILayoutElement> firstPadder_;
  Ref<RGUILayoutElement> lastPadder_;
};

}  // namespace Quorvel
