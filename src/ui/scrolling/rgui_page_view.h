#pragma once

#include "platform/script/script_function.h"
#include "ui/scrolling/cell_template.h"
#include "widgets/scrolling/page_view_logic.h"

namespace Quorvel {

/// The base of the entity list views. It has no kind of its own.
class RGUIListView : public RGUICom {
  ENGINE_OBJECT(RGUIListView, RGUICom);

 public:
  virtual ListViewLogic& List() = 0;
};

struct RGUIPageViewItem : PageViewSettings {
  void Describe(RecordFields& f);
};

/// The page view of entity windows, on the scroll rect of its node.
class RGUIPageView : public RGUIListView, public PageViewLogic {
  ENGINE_OBJECT(RGUIPageView, RGUIListView);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  ListViewLogic& List() override { return *this; }
  ScrollRectLogic* GetScrollRect() const override;

  void Release() override;
  void ReadInPool(int index) override { static_cast<PageViewSettings&>(*this) = Record<RGUIPageViewItem>(index); }
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override { UpdateList(); }
  void OnLateUpdate() override { LateUpdateList(LateJump::RunsWithoutCells); }

 private:
  bool IsListClosing() const override { return !node || node->IsDie(); }
};

struct PageViewSimpleDelegateItem {
  CellTemplateSource cell;
  bool highSensitivity = false;

  void Describe(RecordFields& f);
};

/// Supplies the page view on its node: it builds a page for each index that comes into view, has the scripts fill it,
/// and destroys it when it leaves. A script's failure is logged, and the view carries on.
class RGUIPageViewSimpleDelegate : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUIPageViewSimpleDelegate, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  ScriptFunction NumberOfCellsDel;  ///< () -> count
  ScriptFunction CellRefreshDel;    ///< (index, cell)
  ScriptFunction CellRecycleDel;    ///< (index, cell)

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override { cellTemplate_.Acquire(*node); }
  void OnAwakeInNodeTree() override;

  EventKinds HandledEvents() const override { return {EventKind::EndDrag}; }
  /// With `highSensitivity`, the slightest horizontal flick turns the page.
  void OnEndDrag(PointerEvent&) override;

 private:
  SceneObject* CreateCell(int index);
  void DestroyCell(int index, Ref<SceneObject> cell);

  CellTemplate cellTemplate_;
  bool highSensitivity_ = false;
};

}  // namespace Quorvel
