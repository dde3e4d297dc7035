#pragma once

#include "platform/objects/behaviour.h"
#include "platform/script/script_function.h"
#include "widgets/scrolling/list_view_layouts.h"
#include "widgets/scrolling/page_scroll_logic.h"
#include "widgets/scrolling/page_view_logic.h"

namespace Engine {
class ScrollRect;
class Toggle;
}  // namespace Engine

namespace Velmora {

/// The classic virtualised list: it holds objects only for the cells in view, and asks its provider for them. The
/// layouts below say where the cells go.
class ListView : public Behaviour {
  ENGINE_OBJECT(ListView, Behaviour);

 public:
  virtual ListViewLogic& List() = 0;
  /// The authored scroll area, or else the first one on the list's object, found when first needed and kept.
  ScrollRect* GetScrollArea() const;
  void Describe(Fields& f) override;

  Ref<ScrollRect> scrollRect;
};

/// One shell for each layout: the list's life follows the component's.
template <class Layout>
class ListViewOf : public ListView, public Layout {
 public:
  ListViewLogic& List() override { return *this; }
  ScrollRectLogic* GetScrollRect() const override;

 protected:
  void OnEnable() override { this->StartFollowingScroll(); }
  void OnDisable() override { this->StopFollowingScroll(); }
  void OnUpdate() override { this->UpdateList(); }
  void OnLateUpdate() override { this->LateUpdateList(ListViewLogic::LateJump::WaitsForCells); }

 private:
  bool IsListClosing() const override { return this->IsDestroyed(); }
};

class GridView : public ListViewOf<GridViewLogic> {
  ENGINE_OBJECT(GridView, ListView);

 public:
  void Describe(Fields& f) override;
};

class LinearView : public ListViewOf<LinearViewLogic> {
  ENGINE_OBJECT(LinearView, ListView);

 public:
  void Describe(Fields& f) override;
};

class PageView : public ListViewOf<PageViewLogic> {
  ENGINE_OBJECT(PageView, ListView);

 public:
  PageView();
  void Describe(Fields& f) override;
};

/// Supplies the list on its object: a new copy of `cellPrefab` for each index that comes into view, filled by the
/// scripts, and destroyed when it leaves. A script's failure is logged, and the list carries on.
class PageViewSimpleDelegate : public Behaviour, public EventHandler {
  ENGINE_OBJECT(PageViewSimpleDelegate, Behaviour);

 public:
  /// A horizontal flick faster than this, in units a second, turns the page with `highSensitivity`.
  static constexpr float kFlickSpeed = 5;

  EventKinds HandledEvents() const override { return {EventKind::EndDrag}; }
  void OnEndDrag(PointerEvent& event) override;
  void Describe(Fields& f) override;

  Ref<SceneObject> cellPrefab;
  bool highSensitivity = false;
  ScriptFunction NumberOfCellsDel;  ///< () -> count
  ScriptFunction CellRefreshDel;    ///< (index, cell)
  ScriptFunction CellRecycleDel;    ///< (index, cell)

 protected:
  void OnCreate() override;

 private:
  SceneObject* CreateCell(int index);
  void DestroyCell(int index, SceneObject* cell);

  Ref<ListView> listView_;
};

/// Pages the recycling scroller on its object, and keeps a toggle for each page in step.
class ListViewPageScroll : public Behaviour, public PageScrollLogic {
  ENGINE_OBJECT(ListViewPageScroll, Behaviour);

 public:
  ListViewPageScroll();
  void Describe(Fields& f) override;

  std::vector<Ref<Toggle>> pageToggles;

 protected:
  void OnCreate() override;
  void OnDestroy() override { ResetPages(); }
};

/// The same for the list view on its object: the jump to a page starts at once, and so do the toggle and the event.
class ListViewPageScroll2 : public Behaviour, public PageScrollLogic {
  ENGINE_OBJECT(ListViewPageScroll2, Behaviour);

 public:
  ListViewPageScroll2();
  void Describe(Fields& f) override;

  std::vector<Ref<Toggle>> pageToggles;
  bool withoutToggle = false;

 protected:
  void OnCreate() override;
  void OnDestroy() override { ResetPages(); }
};

/// A data source of a recycling scroller made by the scripts, which answers every question with their functions.
class ListViewDelegate : public ScrollerDelegate {
 public:
  std::function<int()> numberOfCellsDel;
  std::function<float(int dataIndex)> cellViewSizeDel;
  std::function<ScrollerCell*(ScrollerLogic& scroller, int dataIndex, int cellIndex)> cellViewDel;

  int GetNumberOfCells(ScrollerLogic&) override { return numberOfCellsDel ? numberOfCellsDel() : 0; }
  float GetCellViewSize(ScrollerLogic&, int dataIndex) override {
    return cellViewSizeDel ? cellViewSizeDel(dataIndex) : 0;
  }
  ScrollerCell* GetCellView(ScrollerLogic& scroller, int dataIndex, int cellIndex) override {
    return cellViewDel ? cellViewDel(scroller, dataIndex, cellIndex) : nullptr;
  }
};

/// Tells the scripts when its object is switched on and off.
class BaseCellNodeList : public Behaviour {
  ENGINE_OBJECT(BaseCellNodeList, Behaviour);

 public:
  /// The key is not used.
  void RegisterEnableCallback(std::function<void()> onEnable, std::function<void()> onDisable, int clientKey);
  void UnRegisterEnableCallback();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::function<void()> onEnableCallback_;
  std::function<void()> onDisableCallback_;
};

}  // namespace Velmora
