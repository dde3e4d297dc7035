/*
 * Makes the scroll components known in two places. RegisterScrollKinds ties the entity components
 * to their ComType and, where they have one, their record type, and lists the classic types that
 * can be stored. BindScrolling exposes the classes to scripts through one helper for each family.
 * Members common to several classes come from the With helpers, and the rest are chained on here.
 * The strings are the names that scripts see, so renaming one breaks the scripts that use it.
 */
#include "ui/scrolling/scroll_kinds.h"

#include "entity/data/com_kinds.h"
#include "platform/assets/fields/stored_types.h"
#include "ui/scrolling/rgui_list_view_page_scroll.h"
#include "ui/scrolling/rgui_list_view_simple_delegate.h"
#include "ui/scrolling/rgui_loop_scroll_view.h"
#include "ui/scrolling/rgui_page_view.h"
#include "ui/scrolling/rgui_scroll_rect.h"
#include "widgets/scrolling/list_view_adapters.h"
#include "widgets/scrolling/loop_scroll_view.h"
#include "widgets/scrolling/scroll_bindings.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Quorvel {
namespace {

void BindScroller(ScriptModule& m) {
  std::vector<std::pair<std::string_view, int>> tweenTypes;
  // The size is read before the name is appended, so the names are numbered 0, 1, 2 and so on.
  // This agrees with TweenType only as long as kTweenTypeNames keeps the enum's order.
  for (std::string_view name : kTweenTypeNames) tweenTypes.emplace_back(name, tweenTypes.size());
  WithScrollerMembers(m.Class<RGUIRecyclingScroller>("RGUIRecyclingScroller"))
      .EnumFrom<TweenType>("TweenType", tweenTypes);

  using Source = RGUIListViewSimpleDelegate;
  // No members are added here, so scripts gain the type itself and nothing to call on it from this
  // line.
  m.Class<RGUIListViewCell>("RGUIListViewCell");
  // CellPrefab is a property because the prefab sits inside cellTemplate, where a plain member
  // pointer cannot reach it. GetCellViewSize goes through a lambda that fixes its arguments to an
  // entity scroller and an index.
  m.Class<Source>("RGUIListViewSimpleDelegate")
      .Field("NumberOfCellsDel", &Source::numberOfCellsDel)
      .Field("CellSizeDel", &Source::cellSizeDel)
      .Field("CellRefreshDel", &Source::cellRefreshDel)
      .Property(
          "CellPrefab", [](Source& self) { return self.cellTemplate.prefab; },
          [](Source& self, SceneObject* prefab) { self.cellTemplate.prefab = prefab; })
      .Method("GetCellViewSize", [](Source& self, RGUIRecyclingScroller& scroller,
                                    int dataIndex) { return self.GetCellViewSize(scroller, dataIndex); })
      .Delegates({"NumberOfCellsDelegate", "CellSizeDelegate", "CellRefreshDelegate"});
}

void BindPageScroll(ScriptModule& m) {
  using Pages = RGUIListViewPageScroll;
  // The drag handlers are bound too, so a script can pass on drags that it receives itself.
  m.Class<Pages>("RGUIListViewPageScroll")
      .Method("JumpToPage", &Pages::JumpToPage)
      .Method("JumpToPageImmidate", &Pages::JumpToPageImmidate)
      .Method("GetNowPage", &Pages::GetNowPage)
      .Method("SetPageCount", &Pages::SetPageCount)
      .Method("OnBeginDrag", &Pages::OnBeginDrag)
      .Method("OnEndDrag", &Pages::OnEndDrag)
      .Method("Release", &Pages::Release)
      .Field("JumpToPageEvent", &Pages::JumpToPageEvent);
}

void BindLoopScrollView(ScriptModule& m) {
  using Loop = RGUILoopScrollView;
  // The helper hands back the class it has filled, which lets the chain go on with the two methods
  // added here.
  WithLoopScrollMembers(m.Class<Loop>("RGUILoopScrollView"))
      .Method("OnUpdate", &Loop::OnUpdate)
      .Method("Release", &Loop::Release);
}

void BindPageView(ScriptModule& m) {
  using View = RGUIListView;
  using SizeDelegate = ListViewDelegates::GetCellSizeDelegate;
  // The list proper sits behind List(), so most entries are lambdas that forward to it. OnUpdate
  // and Release are bound on the view itself and must not be redirected to the list, or the view's
  // own part would be skipped.
  m.Class<View>("RGUIListView")
      .Method("Reload",
              [](View& self, std::optional<std::function<void()>> callback) {
                // A script may leave the callback out. It then arrives as an empty optional, and
                // Reload is given an empty function.
                self.List().Reload(callback.value_or(nullptr));
              })
      .Method("JumpToIndex",
              [](View& self, int index, float offset, float speed) { self.List().JumpToIndex(index, offset, speed); })
      .Method("OnBeginDrag", [](View& self, PointerEvent& event) { self.List().OnBeginDrag(event); })
      .Method("OnEndDrag", [](View& self, PointerEvent& event) { self.List().OnEndDrag(event); })
      .Method("OnUpdate", &View::OnUpdate)
      .Method("Release", &View::Release)
      .Property("IsJumping", [](View& self) { return self.List().IsJumping(); })
      .Property(
          "GetCellSizeDel", [](View& self) { return self.List().GetCellSizeDel; },
          [](View& self, SizeDelegate size) { self.List().GetCellSizeDel = std::move(size); })
      .Delegates({"GetCellDelegate", "CellCountDelegate", "GetCellSizeDelegate", "RecycleCellDelegate"});

  // The fields are bound directly, so a script's write runs no setter and shows when the view next
  // reads the value. ActiveCellsMiddleIndex is given a getter alone.
  m.Class<RGUIPageView>("RGUIPageView")
      .Field("pageDirection", &RGUIPageView::pageDirection)
      .Field("pageSize", &RGUIPageView::pageSize)
      .Field("spacing", &RGUIPageView::spacing)
      .Field("pageScale", &RGUIPageView::pageScale)
      .Field("scaleRange", &RGUIPageView::scaleRange)
      .Field("snapSpeed", &RGUIPageView::snapSpeed)
      .Property("ActiveCellsMiddleIndex", &RGUIPageView::ActiveCellsMiddleIndex)
      .Enum<PageDirectionEnum>("PageDirectionEnum", {{"Horizontal", PageDirectionEnum::Horizontal},
                                                     {"Vertical", PageDirectionEnum::Vertical}});

  using Source = RGUIPageViewSimpleDelegate;
  // The three slots are plain fields: assigning one replaces the callback that was there.
  m.Class<Source>("RGUIPageViewSimpleDelegate")
      .Field("NumberOfCellsDel", &Source::NumberOfCellsDel)
      .Field("CellRefreshDel", &Source::CellRefreshDel)
      .Field("CellRecycleDel", &Source::CellRecycleDel)
      .Delegates({"NumberOfCellsDelegate", "CellRefreshDelegate", "CellRecycleDelegate"});
}

}  // namespace

void RegisterScrollKinds() {
  // Just the classic components are stored as such. The entity ones are registered below and take
  // their data from pooled records.
  StoredTypes::Add<ScrollRect, Engine::LoopScrollView, RecyclingScroller, ListViewCell, ListViewSimpleDelegate>();
  // The second type must be the one that the component's ReadInPool asks for: RGUIScrollRect reads
  // an RGUIScrollRectItem, and the recycling scroller a RecyclingScrollerItem.
  ComKinds::Add<RGUIScrollRect, RGUIScrollRectItem>(ComType::ScrollRect);
  ComKinds::Add<RGUIRecyclingScroller, RecyclingScrollerItem>(ComType::RecyclingScroller);
  ComKinds::Add<RGUIListViewSimpleDelegate, ListViewSimpleDelegateItem>(ComType::ListViewSimpleDelegate);
  // Registered without a record type, as a cell has none to read. The scroller's CreateCell looks
  // cells up under this same ComType.
  ComKinds::Add<RGUIListViewCell>(ComType::ListViewCell);
  ComKinds::Add<RGUIListViewPageScroll, ListViewPageScrollItem>(ComType::ListViewPageScroll);
  ComKinds::Add<RGUILoopScrollView, LoopScrollViewItem>(ComType::LoopScrollView);
  ComKinds::Add<RGUIPageView, RGUIPageViewItem>(ComType::PageView);
  ComKinds::Add<RGUIPageViewSimpleDelegate, PageViewSimpleDelegateItem>(ComType::PageViewSimpleDelegate);
}

void BindScrolling(ScriptModule& globals) {
  BindScrollRect(globals);
  // The entity scroll rect is filled by a helper on the class made here, while BindScrollRect
  // above takes the whole module.
  WithScrollRectMembers(globals.Class<RGUIScrollRect>("RGUIScrollRect"));
  BindScroller(globals);
  BindPageScroll(globals);
  BindLoopScrollView(globals);
  BindPageView(globals);
}

}  // namespace Quorvel
