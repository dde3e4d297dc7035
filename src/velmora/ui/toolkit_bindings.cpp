/*
 * Makes the toolkit's classes known in two separate ways: BindToolkit offers members to scripts by
 * name, and RegisterToolkitTypes lists the types that archives may hold. Neither implies the
 * other: CircleRawImage is stored but not bound here, and ListView is bound but not in the stored
 * list. The quoted names are what scripts use, so a native member that is renamed must keep its
 * old string.
 */
#include "velmora/ui/toolkit_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/input/input_bindings.h"
#include "velmora/ui/accordion_element.h"
#include "velmora/ui/button_reactions.h"
#include "velmora/ui/circle_image.h"
#include "velmora/ui/list_views.h"
#include "velmora/ui/load_raw_image_url.h"
#include "velmora/ui/pass_events.h"
#include "velmora/ui/rich_text_group.h"
#include "velmora/ui/small_buttons.h"
#include "velmora/ui/toggle_reactions.h"
#include "widgets/scrolling/recycling_scroller.h"

namespace Velmora {

namespace {

// ListView goes into the Velmora module and the other list classes into the globals, so moving a
// class from one to the other changes where scripts find it.
void BindListViews(ScriptModule& globals, ScriptModule& velmora) {
  using SizeDelegate = ListViewDelegates::GetCellSizeDelegate;
  // The members forward to List(). IsJumping has a getter only, while GetCellSizeDel can also be
  // assigned; reading it returns a copy of the function.
  velmora.Class<ListView>("ListView")
      .Method("Reload",
              [](ListView& self, std::optional<std::function<void()>> callback) {
                // A script may leave the callback out, which passes an empty function on.
                self.List().Reload(callback.value_or(nullptr));
              })
      .Method("JumpToIndex", [](ListView& self, int index, float offset,
                                float speed) { self.List().JumpToIndex(index, offset, speed); })
      .Method("OnBeginDrag", [](ListView& self, PointerEvent& event) { self.List().OnBeginDrag(event); })
      .Method("OnEndDrag", [](ListView& self, PointerEvent& event) { self.List().OnEndDrag(event); })
      .Property("IsJumping", [](ListView& self) { return self.List().IsJumping(); })
      .Property(
          "GetCellSizeDel", [](ListView& self) { return self.List().GetCellSizeDel; },
          [](ListView& self, SizeDelegate size) { self.List().GetCellSizeDel = std::move(size); })
      .Delegates({"GetCellDelegate", "CellCountDelegate", "GetCellSizeDelegate", "RecycleCellDelegate"});
  globals.Class<PageView>("PageView").Property("ActiveCellsMiddleIndex", &PageView::ActiveCellsMiddleIndex);

  // A data source that answers with script functions; its cell function is set from native code only.
  globals.Class<ListViewDelegate>("ListViewDelegate")
      .Method("GetNumberOfCells",
              [](ListViewDelegate& self, RecyclingScroller& scroller) { return self.GetNumberOfCells(scroller); })
      .Method("GetCellViewSize", [](ListViewDelegate& self, RecyclingScroller& scroller,
                                    int dataIndex) { return self.GetCellViewSize(scroller, dataIndex); })
      .Delegates({"NumberOfCellsDelegate", "CellViewSizeDelegate", "CellViewDelegate"});

  using Source = PageViewSimpleDelegate;
  // Both functions are fields, so they are reached directly and not through a method.
  // CellRecycleDelegate is offered as a callback type, with no field bound for it.
  globals.Class<Source>("PageViewSimpleDelegate")
      .Field("NumberOfCellsDel", &Source::NumberOfCellsDel)
      .Field("CellRefreshDel", &Source::CellRefreshDel)
      .Delegates({"NumberOfCellsDelegate", "CellRefreshDelegate", "CellRecycleDelegate"});
  using Pages = ListViewPageScroll;
  // The spelling of `JumpToPageImmidate` is part of what scripts call, so it has to stay.
  // JumpToPageEvent is bound as a field, the rest as methods.
  globals.Class<Pages>("ListViewPageScroll")
      .Method("GetNowPage", &Pages::GetNowPage)
      .Method("JumpToPage", &Pages::JumpToPage)
      .Method("JumpToPageImmidate", &Pages::JumpToPageImmidate)
      .Method("OnBeginDrag", &Pages::OnBeginDrag)
      .Method("OnEndDrag", &Pages::OnEndDrag)
      .Method("SetPageCount", &Pages::SetPageCount)
      .Field("JumpToPageEvent", &Pages::JumpToPageEvent);
  // Scripts get the pair that adds and removes an enable callback, and nothing else of this class.
  globals.Class<BaseCellNodeList>("BaseCellNodeList")
      .Method("RegisterEnableCallback", &BaseCellNodeList::RegisterEnableCallback)
      .Method("UnRegisterEnableCallback", &BaseCellNodeList::UnRegisterEnableCallback);
}

}  // namespace

void BindToolkit(ScriptModule& globals) {
  ScriptModule velmora = globals.Module("Velmora");
  BindListViews(globals, velmora);
  velmora.Class<AccordionElement>("AccordionElement").Method("Refresh", &AccordionElement::Refresh);
  velmora.Class<CircleImage>("CircleImage").Property("FillPercent", &CircleImage::FillPercent);

  // The dropdown's own members serve; the class only has to be known by its name.
  globals.Class<DropdownEx>("DropdownEx");
  // Only the callback type that its click takes is known to the scripts; the handler itself is not offered.
  velmora.Module("ToggleClickHandler").Delegates({"PointerEventDelegate"});
}

void RegisterToolkitTypes() {
  StoredTypes::Add<Accordion, AccordionElement, CircleImage, CircleRawImage, LoadRawImageURL>();
  StoredTypes::Add<PassPointerClickEvent, PassPointerDownEvent, PassPointerUpEvent, PassDragEvent, UIBlock,
                   UIBlockPolygon>();
  StoredTypes::Add<ButtonClickScale, DelaySetDisactive, DropdownEx, ToggleClickHandler>();
  StoredTypes::Add<RichTextGroup2, UIClipModifier>();
  // ListViewPageScroll2 is listed for archives although BindListViews gives it no script class.
  StoredTypes::Add<GridView, LinearView, PageView, PageViewSimpleDelegate, BaseCellNodeList, ListViewPageScroll,
                   ListViewPageScroll2>();
  // ToggleReaction, the base of the toggle classes, has no entry: it is abstract, so no object of
  // exactly that type can exist.
  StoredTypes::Add<ButtonActivator, ButtonEx, ButtonTransition, ToggleActivator, ToggleAnimator, ToggleColor,
                   ToggleInteractable, ToggleSprite, UIToggleSprite>();
}

}  // namespace Velmora
