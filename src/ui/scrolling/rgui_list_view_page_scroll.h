/*
 * Declares the record of a paged list and the component that feeds its settings and toggles to the
 * shared page logic.
 */
#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/scrolling/page_scroll_logic.h"

namespace Quorvel {

struct ListViewPageScrollItem {
  PageScrollSettings settings{.pageCellNumber = 5, .touchDelta = 75, .touchSpeed = 150, .duration = 0.2f};
  std::vector<LinkId> toggles;

  void Describe(RecordFields& f);
};

/// Pages the scroller on its node.
class RGUIListViewPageScroll : public RGUICom, public PageScrollLogic {
  ENGINE_OBJECT(RGUIListViewPageScroll, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;

 private:
  // A view into the record's vector, not a copy, so it is valid only while that vector lives and
  // is not resized.
  std::span<const LinkId> toggleLinkIds_;
};

}  // namespace Quorvel
