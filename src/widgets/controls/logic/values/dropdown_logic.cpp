/*
 * Opens a list of options over the canvas, reports the choice and tears the list down again.
 * Showing checks the template, copies it, fills the copy with items, sizes and places it, fades it
 * in and puts a blocker behind it. Choosing an item stores the value, tells the listeners and then
 * hides the list. Hiding removes the blocker straight away but keeps `list_` until the fade
 * completes, and that reference is what stops a second list from opening meanwhile.
 */
#include "widgets/controls/logic/values/dropdown_logic.h"

#include <algorithm>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/tween/transform_tweens.h"
#include "widgets/controls/logic/pointer/track.h"
#include "widgets/controls/logic/values/toggle_logic.h"

namespace Engine {
namespace {

constexpr int kListSortingOrder = 30000;

/// Mirrors the list on each axis on which it sticks out of the canvas.
void KeepInside(RectTransform& list, const RectTransform& canvas) {
  // Both rectangles are in the canvas's own space, so their edges compare directly. The tolerance
  // keeps a list that lies flush with an edge from being flipped by rounding.
  const Rect area = canvas.GetRect();
  const Rect box = RectTransformUtility::RectIn(list, &canvas);
  const auto isBeyond = [](float low, float high) { return low > high && !Math::Approximately(low, high); };
  for (int axis = 0; axis < 2; ++axis)
    if (isBeyond(area.Min()[axis], box.Min()[axis]) || isBeyond(box.Max()[axis], area.Max()[axis]))
      list.FlipOnAxis(axis, false, false);
}

}  // namespace

void DropdownLogic::Set(int value, bool sendCallback) {
  if (value == selectedValue_ || options.empty()) return;
  // The stored and reported value is the clamped one: with three options, 7 selects 2.
  selectedValue_ = Math::Clamp(value, 0, int(options.size()) - 1);
  RefreshShownValue();
  if (sendCallback) onValueChanged_->InvokeGuarded(selectedValue_);
}

void DropdownLogic::SetOnValueChanged(std::shared_ptr<DropdownEvent> listeners) {
  // The pointer is never left null, because setting a value and resetting both use it without a
  // test.
  onValueChanged_ = listeners ? std::move(listeners) : std::make_shared<DropdownEvent>();
}

void DropdownLogic::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options.push_back({text});
  RefreshShownValue();
}

void DropdownLogic::ClearOptions() {
  options.clear();
  selectedValue_ = 0;
  RefreshShownValue();
}

void DropdownLogic::RefreshShownValue() {
  // `options` can be changed from outside and may have shrunk below the selection. Index 4 with
  // two options shows option 1, while the selection itself stays 4.
  ShowCaption(options.empty() ? OptionData{} : options[Math::Clamp(selectedValue_, 0, int(options.size()) - 1)]);
}

Canvas* DropdownLogic::FindRootCanvas() const {
  Canvas* outermost = nullptr;
  for (Canvas* canvas : DropdownObject().GetComponentsInParent<Canvas>()) {
    // The nearest canvas that is a root or sorts by itself wins; failing that, the last one
    // visited, or null without a canvas.
    if (canvas->IsRootCanvas() || canvas->OverrideSorting()) return canvas;
    outermost = canvas;
  }
  return outermost;
}

const char* DropdownLogic::FindTemplateFault() const {
  // Inactive items are not found here, which is why `SetupTemplate` activates the template first.
  // The toggle must sit below the root, as the item is copied within the list.
  const SceneObject* item = FindItem(templateRect->GetObject(), false);
  if (!item || item == &templateRect->GetObject()) return "it needs a child item with a toggle";
  if (!TrackOf(item->GetRectTransform())) return "the item and its parent need rectangle transforms";
  const auto isOutside = [item](SceneObject* part) {
    // A text or image that is not set passes, since both are optional.
    return part && !part->GetTransform().IsChildOf(item->GetTransform());
  };
  const auto [text, image] = ItemParts();
  if (isOutside(text)) return "the item text must be on the item or below it";
  if (isOutside(image)) return "the item image must be on the item or below it";
  return nullptr;
}

bool DropdownLogic::SetupTemplate() {
  if (!templateRect) {
    Log::Error("[Dropdown] \"{}\" has no template; it needs one with a child item that has a toggle",
               DropdownObject().Name());
    return false;
  }
  templateRect->GetObject().SetActive(true);
  const char* fault = FindTemplateFault();
  if (fault) {
    Log::Error("[Dropdown] The template \"{}\" is not valid: {}", templateRect->Name(), fault);
    templateRect->GetObject().SetActive(false);
  }
  // Success is remembered, so later openings skip the check; after a fault the next opening checks
  // again.
  return validTemplate_ = !fault;
}

void DropdownLogic::Show() {
  if (!MayOpen() || list_) return;
  Canvas* rootCanvas = FindRootCanvas();
  if (!rootCanvas || !((validTemplate_ && templateRect) || SetupTemplate())) return;

  SceneObject& listTemplate = templateRect->GetObject();
  listTemplate.SetActive(true);
  list_ = CreateDropdownList(listTemplate);
  listTemplate.SetActive(false);
  SceneObject* itemTemplate = list_ ? FindItem(*list_, true) : nullptr;
  Canvas* listCanvas = list_ ? list_->GetComponent<Canvas>() : nullptr;
  // The list may be null or half usable here; the cleanup copes with both, and `list_` ends up
  // empty so that a later call can try again.
  if (!itemTemplate || !listCanvas || !TrackOf(itemTemplate->GetRectTransform())) return ImmediateDestroyDropdownList();
  OverrideOrder(*listCanvas, kListSortingOrder);

  itemTemplate->SetActive(true);
  AddItems(*itemTemplate);
  // Placing the items can shorten the list, so this comes before the test against the canvas
  // edges.
  ArrangeItems(*list_->GetRectTransform(), *itemTemplate->GetRectTransform());
  KeepInside(*list_->GetRectTransform(), rootCanvas->GetRectTransform());
  itemTemplate->SetActive(false);
  AlphaFadeList(0, 1);
  OpenBlocker(*rootCanvas, *listCanvas);
}

void DropdownLogic::AddItems(SceneObject& itemTemplate) {
  items_.clear();
  for (int index = 0; index < int(options.size()); ++index) {
    const Item item = CreateItem(itemTemplate, options[index]);
    items_.push_back(item.object);
    if (!item.toggle) continue;
    // Set before the listener is added, so that marking the current choice does not count as a
    // click and close the list.
    item.toggle->SetIsOn(index == selectedValue_);
    item.toggle->OnValueChanged().Add([self = FacetOf(*this), toggle = item.toggle, index](bool) {
      if (self) self->OnSelectItem(*toggle, index);
    });
  }
}

void DropdownLogic::OnSelectItem(ToggleLogic& toggle, int index) {
  // A click on the chosen item turns it off. Turning it on again comes back here.
  if (!toggle.GetIsOn()) return toggle.SetIsOn(true);
  // Listeners called by `Set` may destroy the dropdown, so it is tested again before hiding.
  // Choosing the value already selected calls no listener but still closes the list.
  const Facet self = FacetOf(*this);
  Set(index);
  if (self) Hide();
}

void DropdownLogic::ArrangeItems(RectTransform& list, const RectTransform& itemTemplate) {
  RectTransform& content = *TrackOf(&itemTemplate);
  const float itemHeight = itemTemplate.Size().y;
  // These are the gaps from the item's bottom to the content's bottom and from its top to the
  // content's top, the latter negative when the item is inset. An item of 20 centred in a content
  // of 28 gives 4 and -4, so three items need 60 + 4 + 4 = 68.
  const float offsetMin = itemTemplate.GetRect().YMin() - content.GetRect().YMin() + itemTemplate.LocalPosition().y;
  const float offsetMax = itemTemplate.GetRect().YMax() - content.GetRect().YMax() + itemTemplate.LocalPosition().y;
  const int count = int(items_.size());

  content.SetSizeDelta({content.SizeDelta().x, itemHeight * float(count) + offsetMin - offsetMax});
  // The list only shrinks to fit: one of 150 around a content of 68 loses 82, while a longer
  // content leaves it as it is.
  if (const float spare = list.Size().y - content.Size().y; spare > 0)
    list.SetSizeDelta(list.SizeDelta() - Vector2{0, spare});

  for (int i = 0; i < count; ++i) {
    RectTransform* item = items_[i] ? items_[i]->GetRectTransform() : nullptr;
    if (!item) continue;
    RectTransform::Layout layout = item->GetLayout();
    layout.anchorMin.y = layout.anchorMax.y = 0;
    // Counted up from the bottom, so the first option gets the highest place. With three items of
    // 20, a gap of 4 and a pivot of 0.5, the first lies at 54 and the last at 14.
    layout.anchoredPosition.y = offsetMin + itemHeight * (float(count - 1 - i) + layout.pivot.y);
    layout.sizeDelta.y = itemHeight;
    item->SetLayout(layout);
  }
}

void DropdownLogic::OpenBlocker(Canvas& rootCanvas, const Canvas& listCanvas) {
  blocker_ = CreateBlocker(rootCanvas);
  if (!blocker_) return;
  blocker_->GetRectTransform()->SetLayout({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  Canvas& canvas = *blocker_->GetComponent<Canvas>();
  canvas.SetSortingLayer(listCanvas.SortingLayer());
  // One below the list on the same layer, so that clicks on items still reach them: a list at
  // 30000 puts the blocker at 29999.
  OverrideOrder(canvas, listCanvas.SortingOrder() - 1);
}

void DropdownLogic::OverrideOrder(Canvas& canvas, int order) {
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(order);
}

void DropdownLogic::CloseBlocker() {
  // The field is emptied before the call, so closing again from within it finds nothing to
  // destroy.
  if (const Ref<SceneObject> blocker = std::exchange(blocker_, nullptr)) DestroyBlocker(*blocker);
}

Tween& DropdownLogic::AlphaFadeList(float from, float to) {
  // A fade still running would go on writing the same alpha, so it ends before the new one starts.
  if (fade_) fade_->Kill();
  CanvasGroup& group = *list_->GetOrAddComponent<CanvasGroup>();
  group.SetAlpha(from);
  fade_ = &DoAlpha(group, from, to, alphaFadeSpeed).SetEase(Ease::Linear).SetUnscaled();
  return *fade_;
}

void DropdownLogic::Hide() {
  if (list_ && IsDropdownLive()) {
    // Starting from the present alpha lets a list that is still fading in turn back without a
    // jump.
    AlphaFadeList(list_->GetOrAddComponent<CanvasGroup>()->Alpha(), 0).OnComplete([self = FacetOf(*this)] {
      if (self) self->ImmediateDestroyDropdownList();
    });
  }
  CloseBlocker();
}

void DropdownLogic::ImmediateDestroyDropdownList() {
  // The fade works on the list's canvas group, so it must stop before the list goes.
  if (fade_) fade_->Kill();
  for (const Ref<SceneObject> item : std::exchange(items_, {}))
    if (item) DestroyItem(*item);
  if (const Ref<SceneObject> list = std::exchange(list_, nullptr)) DestroyDropdownList(*list);
}

void DropdownLogic::CloseAtOnce() {
  ImmediateDestroyDropdownList();
  CloseBlocker();
}

void DropdownLogic::ResetDropdown() {
  CloseAtOnce();
  options.clear();
  templateRect = nullptr;
  alphaFadeSpeed = kDefaultFadeSeconds;
  selectedValue_ = 0;
  validTemplate_ = false;
  onValueChanged_->Clear();
  // A script that still holds the list must not hear the next life through it.
  if (onValueChanged_.use_count() > 1) SetOnValueChanged(nullptr);
}

}  // namespace Engine
