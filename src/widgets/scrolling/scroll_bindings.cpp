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
  globals.Class<Loop>("LoopScrollView")
      .Method("AddFlushListener", &Loop::AddFlushListener)
      .Method("FlushAllChild", &Loop::FlushAllChild)
      .Method("Move",
              [](Loop& self, std::optional<int> steps, std::optional<float> duration,
                 std::optional<std::function<void()>> callback) {
                self.Move(steps.value_or(1), duration.value_or(Loop::kDefaultMoveTime), callback.value_or(nullptr));
              })
      .Method("Snap", &Loop::Snap)
      .Method("GetSingleChildNormalizePos", &Loop::GetSingleChildNormalizePos)
      .Method("OnBeginDrag", &Loop::OnBeginDrag)
      .Method("OnEndDrag", &Loop::OnEndDrag)
      .Property("childCount", &Loop::ChildCount, &Loop::SetChildCount)
      .Property("goLinkedList", &Loop::GoLinkedList, &Loop::SetGoLinkedList);
}

}  // namespace Engine
