#pragma once

#include "platform/objects/behaviour.h"
#include "platform/script/script_function.h"
#include "widgets/scrolling/list_view_layouts.h"
#include "widgets/scrolling/page_view_logic.h"

namespace Engine {
class ScrollRect;
}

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
  void OnLateUpdate() override { this->LateUpdateList(); }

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
