/*
 * Registers the classic scroll area, the classic long list with its cell and delegate types, and
 * the loop view with the script module. The members shared with other widgets come from templates
 * that take a class registration and hand it back, so the members particular to the classic
 * classes are chained after them. Tweens started from script go through BindScriptTween together
 * with the scroll rect that they move.
 */
#include "widgets/scrolling/scroll_bindings.h"

#include "platform/objects/scene_object.h"
#include "platform/tween/tween.h"
#include "widgets/scrolling/list_view_adapters.h"
#include "widgets/scrolling/loop_scroll_view.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Engine {
namespace {

/// Its completion is given the tween.
template <int Axis>
Tween& DoPositionAction(ScrollRect& scroll, float from, float to, float duration, const ScriptFunction& complete) {
  // The script function is captured by value, since the tween completes after this call has
  // returned and the referenced argument may be gone by then.
  const auto tell = [complete](Tween& tween) { complete(&tween); };
  return BindScriptTween(scroll.DoPosition(Axis, from, to, duration, tell), scroll);
}

}  // namespace

void BindScrollRect(ScriptModule& globals) {
  globals.Module("Engine.Events").ListenerList<Vector2>("Vector2Event");
  WithScrollRectMembers(globals.Module("Engine.UI").Class<ScrollRect>("ScrollRect"))
      .Method("DoHorizontalPositionAction", &DoPositionAction<0>)
      .Method("DoVerticalPositionAction", &DoPositionAction<1>);

  WithScrollerMembers(globals.Class<RecyclingScroller>("RecyclingScroller"));
  globals.Class<ListViewCell>("ListViewCell").Delegates({"RefreshCell"});
  using Source = ListViewSimpleDelegate;
  globals.Class<Source>("ListViewSimpleDelegate")
      .Field("NumberOfCellsDel", &Source::NumberOfCellsDel)
      .Field("CellSizeDel", &Source::CellSizeDel)
      .Field("CellRefreshDel", &Source::CellRefreshDel)
      .Field("CellPrefab", &Source::cellPrefab)
      .Method("CreateCell", &Source::CreateCell)
      .Method("GetNumberOfCells",
              [](Source& self, RecyclingScroller& scroller) { return self.GetNumberOfCells(scroller); })
      .Method("GetCellViewSize", [](Source& self, RecyclingScroller& scroller,
                                    int dataIndex) { return self.GetCellViewSize(scroller, dataIndex); })
      .Delegates({"NumberOfCellsDelegate", "CellSizeDelegate", "CellRefreshDelegate"});

  using Loop = LoopScrollView;
  // The shared loop members come first; the child count and the linked list are readable and
  // writable properties added for this class.
  WithLoopScrollMembers(globals.Class<Loop>("LoopScrollView"))
      .Property("childCount", &Loop::ChildCount, &Loop::SetChildCount)
      .Property("goLinkedList", &Loop::GoLinkedList, &Loop::SetGoLinkedList);
}

}  // namespace Engine
