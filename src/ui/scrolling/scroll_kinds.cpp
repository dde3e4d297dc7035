#include "ui/scrolling/scroll_kinds.h"

#include "entity/data/com_kinds.h"
#include "platform/assets/stored_types.h"
#include "ui/scrolling/rgui_list_view_simple_delegate.h"
#include "ui/scrolling/rgui_scroll_rect.h"
#include "widgets/scrolling/scroll_bindings.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Quorvel {
namespace {

void BindScroller(ScriptModule& m) {
  std::vector<std::pair<std::string_view, int>> tweenTypes;
  for (std::string_view name : kTweenTypeNames) tweenTypes.emplace_back(name, tweenTypes.size());
  WithScrollerMembers(m.Class<RGUIRecyclingScroller>("RGUIRecyclingScroller"))
      .EnumFrom<TweenType>("TweenType", tweenTypes);

  using Source = RGUIListViewSimpleDelegate;
  m.Class<RGUIListViewCell>("RGUIListViewCell");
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

}  // namespace

void RegisterScrollKinds() {
  StoredTypes::Add<ScrollRect>();
  ComKinds::Add<RGUIScrollRect, RGUIScrollRectItem>(ComType::ScrollRect);
  ComKinds::Add<RGUIRecyclingScroller, RecyclingScrollerItem>(ComType::RecyclingScroller);
  ComKinds::Add<RGUIListViewSimpleDelegate, ListViewSimpleDelegateItem>(ComType::ListViewSimpleDelegate);
  ComKinds::Add<RGUIListViewCell>(ComType::ListViewCell);
}

void BindScrolling(ScriptModule& globals) {
  BindScrollRect(globals);
  WithScrollRectMembers(globals.Class<RGUIScrollRect>("RGUIScrollRect"));
  BindScroller(globals);
}

}  // namespace Quorvel
