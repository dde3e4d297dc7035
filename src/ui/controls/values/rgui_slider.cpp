#include "ui/controls/values/rgui_slider.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "ui/controls/classic_controls.h"
#include "ui/graphics/images/rgui_image.h"
#include "widgets/controls/slider.h"

namespace Quorvel {

void SliderItem::Describe(RecordFields& f) {
  f.Field("interactable", interactable);
  f.Link("fillRect", fillRect);
  f.Link("handleRect", handleRect);
  f.OpenEnum("direction", settings.direction, kSlideDirectionNames);
  f.Field("minValue", settings.minValue);
  f.Field("maxValue", settings.maxValue);
  f.Field("wholeNumbers", settings.wholeNumbers);
  f.Field("value", value);
}

void SliderItem::ToClassic(ClassicNode& node) const {
  auto& slider = AddClassicControl<Slider>(node, interactable);
  static_cast<SliderSettings&>(slider) = settings;
  slider.SetValue(value);
  LinkClassic(node, fillRect, slider.fillRect);
  LinkClassic(node, handleRect, slider.handleRect);
}

void RGUISlider::Release() {
  ResetSlider();
  fillRectLinkId_ = handleRectLinkId_ = kNoLink;
  fillImage_ = nullptr;
  Super::Release();
}

void RGUISlider::ReadInPool(int index) {
  const auto& item = Record<SliderItem>(index);
  interactable = item.interactable;
  fillRectLinkId_ = item.fillRect;
  handleRectLinkId_ = item.handleRect;
  static_cast<SliderSettings&>(*this) = item.settings;
  value_ = item.value;
}

void RGUISlider::OnLinkInNodeTree() {
  fillRect = LinkedRect(fillRectLinkId_);
  fillImage_ = Linked<RGUIImage>(fillRectLinkId_, ComType::Image);
  handleRect = LinkedRect(handleRectLinkId_);
}

void RGUISlider::OnEnableInNodeTree() { SetValue(value_, false); }

void RGUISlider::OnValueStored() {
  // The layout pass alone would be too late for the fill and handle to be rebuilt in the same frame.
  RGUIRunners::AddUpdate(this);
  RGUINodeTree::SetDirty(node);
}

void RGUISlider::OnUpdate() {
  RGUIRunners::RemoveUpdate(this);
  ExcuteUpdateVirtualsShow();
}

void RGUISlider::OnPointerDown(PointerEvent& event) {
  if (MayReactTo(event)) Grab(event);
}

void RGUISlider::OnDrag(PointerEvent& event) {
  if (MayReactTo(event)) UpdateDrag(event);
}

bool RGUISlider::TryFillImage(float amount) {
  if (!fillImage_ || fillImage_->GetImageType() != ImageType::Filled) return false;
  fillImage_->SetFillAmount(amount);
  return true;
}

void RGUISlider::GetInspectorInfo(InspectorRows& rows) const {
  constexpr std::string_view kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  rows.Toggle("interactable", interactable);
  rows.Enum("direction", EnumName(kDirections, static_cast<int>(direction)));
  const RectTransform* fill = fillRect.Get();
  const RectTransform* handle = handleRect.Get();
  rows.Object("fillRectNode", fill ? &fill->GetObject() : nullptr);
  rows.Object("handleRectNode", handle ? &handle->GetObject() : nullptr);
  rows.Float("minValue", minValue);
  rows.Float("maxValue", maxValue);
  rows.Toggle("wholeNumbers", wholeNumbers);
  rows.Float("value", GetValue());
}

}  // namespace Quorvel
