/*
 * Connects the shared page logic to an entity node. Settings come from the pooled record, page
 * toggles are resolved when the tree is linked, and the scroller is attached on awake, by which
 * time the toggles are in place.
 */
#include "ui/scrolling/rgui_list_view_page_scroll.h"

#include "entity/components/inspector_rows.h"
#include "ui/controls/values/rgui_toggle.h"
#include "ui/scrolling/rgui_recycling_scroller.h"

namespace Quorvel {

void ListViewPageScrollItem::Describe(RecordFields& f) {
  f.Field("touchDelta", settings.touchDelta);
  f.Field("touchSpeed", settings.touchSpeed);
  f.Field("duration", settings.duration);
  f.As<uint8_t>("pageCellNumber", settings.pageCellNumber);
  f.Links("toggles", toggles);
}

void RGUIListViewPageScroll::Release() {
  ResetPages();
  toggleLinkIds_ = {};
}

void RGUIListViewPageScroll::ReadInPool(int index) {
  const auto& item = Record<ListViewPageScrollItem>(index);
  static_cast<PageScrollSettings&>(*this) = item.settings;
  // Only the link ids are taken here; the toggles are looked up in OnLinkInNodeTree.
  toggleLinkIds_ = item.toggles;
}

void RGUIListViewPageScroll::OnLinkInNodeTree() {
  // Toggles are added in the order of the record.
  for (LinkId link : toggleLinkIds_) AddPageToggle(Linked<RGUIToggle>(link, ComType::Toggle));
}

void RGUIListViewPageScroll::OnAwakeInNodeTree() {
  SetUpPages(GetCom<RGUIRecyclingScroller>(ComType::RecyclingScroller));
}

void RGUIListViewPageScroll::GetInspectorInfo(InspectorRows& rows) const { rows.Int("PageCellNumber", pageCellNumber); }

}  // namespace Quorvel
