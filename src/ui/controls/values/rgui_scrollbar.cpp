#include "ui/controls/values/rgui_scrollbar.h"

#include "entity/components/inspector_rows.h"
#include "ui/controls/classic_controls.h"
#include "widgets/controls/scrollbar.h"

namespace Quorvel {

void ScrollbarItem::Describe(RecordFields& f) {
  f.Field("interactable", interactable);
  f.OpenEnum("direction", settings.direction, kSlideDirectionNames);
  f.Link("handleRect", handleRect);
  f.Field("numberOfSteps", settings.numberOfSteps);
  f.Field("value", value);
  f.Field("size", size);
}

void ScrollbarItem::ToClassic(ClassicNode& node) const {
  auto& scrollbar = AddClassicControl<Scrollbar>(node, interactable);
  static_cast<ScrollbarSettings&>(scrollbar) = settings;
  scrollbar.SetValue(value);
  scrollbar.SetSize(size);
  LinkClassic(node, handleRect, scrollbar.handleRect);
}

void RGUIScrollbar::Release() {
  ResetScrollbar();
  handleRectLinkID_ = kNoLink;
  Super::Release();
}

void RGUIScrollbar::ReadInPool(int index) {
  const auto& item = Record<ScrollbarItem>(index);
  interactable = item.interactable;
  static_cast<ScrollbarSettings&>(*this) = item.settings;
  handleRectLinkID_ = item.handleRect;
  value_ = item.value;
  size_ = item.size;
}

void RGUIScrollbar::OnLinkInNodeTree() { handleRect = LinkedRect(handleRectLinkID_); }

void RGUIScrollbar::OnRender() {
  if (node->HasFlag(RGUINodeFlag::RectTransformDimensionsChange)) UpdateVisuals();
}

void RGUIScrollbar::OnPointerDown(PointerEvent& event) {
  if (MayReactTo(event)) StartPaging(event);
}

void RGUIScrollbar::OnBeginDrag(PointerEvent& event) {
  StopPaging();
  if (MayReactTo(event)) Grab(event);
}

void RGUIScrollbar::OnDrag(PointerEvent& event) {
  if (MayReactTo(event)) UpdateDrag(event);
}

void RGUIScrollbar::OnMove(MoveEvent& event) {
  if (MayReact()) Step(event.moveDir);
}

void RGUIScrollbar::GetInspectorInfo(InspectorRows& rows) const {
  constexpr std::string_view kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  rows.Toggle("interactable", interactable);
  rows.Enum("Direction", EnumName(kDirections, static_cast<int>(direction)));
  const RectTransform* handle = handleRect.Get();
  rows.Object("handleRect", handle ? &handle->GetObject() : nullptr);
  rows.Float("value", GetValue());
  rows.Float("size", GetSize());
  rows.Float("numOfSteps", static_cast<float>(numberOfSteps));
}

}  // namespace Quorvel
