/*
 * Keeps a focused field and a text element of the page in step. Outside the mobile web,
 * UpdateMirror creates the element once the field has the focus, and then passes the selection one
 * way or the other on each update. The page answers through callbacks that carry the element's id;
 * FromPage looks it up in `instances` and forwards to the mirror, which writes the text to the
 * field. LeavePage takes back what CreateElement registered.
 */
#include "widgets/text_entry/web_input_mirror.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "foundation/tables/bridge.h"
#include "foundation/tables/system_infos.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/screen.h"
#include "platform/input/events/event_system.h"
#include "platform/objects/transform.h"
#include "widgets/text_entry/i_input_field.h"

namespace Quorvel {
namespace {

using Page = WebGLBridge::WebGLInputPlugin;
using LineType = IInputField::LineType;

constexpr int kMinFontSize = 14;
constexpr int kNoLengthLimit = 524288;

std::unordered_map<int, WebInputMirror*> instances;
std::vector<WebInputMirror*> tabOrder;

/// A slot that the host left empty does nothing.
template <class R, class... Params, class... Args>
R Call(const std::function<R(Params...)>& slot, Args&&... args) {
  return slot ? slot(std::forward<Args>(args)...) : R();
}

}  // namespace

WebInputMirror::~WebInputMirror() {
  LeavePage();
  std::erase(tabOrder, this);
}

void WebInputMirror::AwakeMirror(IInputField* input) {
  static bool pageIsReady = false;
  if (!std::exchange(pageIsReady, true)) Call(Page::WebGLInputInit);
  input_ = input;
}

void WebInputMirror::EnableMirror() {
  tabOrder.push_back(this);
  // Screen y grows upwards, so negating it puts the higher field first, and x orders fields of
  // equal height from left to right. Places are read only here, so a field that moves keeps its
  // rank until some mirror is enabled.
  std::ranges::stable_sort(tabOrder, {}, [](const WebInputMirror* one) {
    const Rect place = one->ScreenRect();
    return std::pair(-place.y, place.x);
  });
}

void WebInputMirror::DisableMirror() { std::erase(tabOrder, this); }

void WebInputMirror::ResetMirror() {
  // A blur routine that still waits would otherwise end the editing of the next life.
  routines_.StopAll();
  LeavePage();
  std::erase(tabOrder, this);
  input_ = nullptr;
  blurBlock_ = false;
  sentSelection_ = {-1, -1};
}

Rect WebInputMirror::ScreenRect() const {
  const RectTransform* rect = input_ ? input_->RectTransform() : nullptr;
  if (!rect) return {};
  std::optional<Rect> box;
  for (const Vector3& corner : rect->WorldCorners()) {
    const Rect point = Rect::At(RectTransformUtility::WorldToScreenPoint(EventCamera(), corner), {});
    // Starting from the first corner rather than an empty Rect keeps the screen's origin out of
    // the union.
    box = Union(box.value_or(point), point);
  }
  return *box;
}

template <auto Handler, class... Args>
void WebInputMirror::FromPage(int id, Args... args) {
  const auto found = instances.find(id);
  if (found != instances.end() && found->second->input_) (*found->second.*Handler)(args...);
}

void WebInputMirror::CreateElement() {
  // A phone shows the element over the field. Elsewhere it hides along the lower edge, to place the input method.
  const bool shown = WebGLBridge::isMobileWeb;
  // The page counts y from the top: at a screen height of 1080, a field from y 200 to 250 puts the
  // hidden element at 880.
  const Rect place = ScreenRect();
  const int id =
      Call(Page::WebGLInputCreate,
           Page::Element{.canvasId = CanvasId,
                         .x = Math::ToInt(place.x),
                         .y = Math::ToInt(static_cast<float>(Screen::Height()) - (shown ? place.YMax() : place.y)),
                         .width = Math::ToInt(place.width),
                         .height = shown ? Math::ToInt(place.height) : 1,
                         .fontsize = std::max(input_->fontSize(), kMinFontSize),
                         .text = input_->text(),
                         .placeholder = input_->placeholder(),
                         .isMultiLine = input_->lineType() != LineType::SingleLine,
                         .isPassword = input_->contentType() == IInputField::ContentType::Password,
                         .isHidden = !shown,
                         .isMobile = SystemInfos::GetIsMobileDevice()});
  id_ = id;
  // Registered before the callbacks are handed over, so that the first of them already finds this
  // mirror.
  instances[id] = this;

  Call(Page::WebGLInputEnterSubmit, id, input_->lineType() != LineType::MultiLineNewline);
  Call(Page::WebGLInputOnFocus, id, [](int) {});
  Call(Page::WebGLInputOnBlur, id, &FromPage<&WebInputMirror::OnBlur>);
  Call(Page::WebGLInputOnValueChange, id, &FromPage<&WebInputMirror::OnValueChange, const std::string&>);
  Call(Page::WebGLInputOnEditEnd, id, &FromPage<&WebInputMirror::OnEditEnd, const std::string&>);
  Call(Page::WebGLInputTab, id, &FromPage<&WebInputMirror::OnTab, int>);
  const int limit = input_->characterLimit();
  Call(Page::WebGLInputMaxLength, id, limit > 0 ? limit : kNoLengthLimit);
  Call(Page::WebGLInputFocus, id);
  WebGLBridge::OnWindowBlurEvent.Add([this] { blurBlock_ = true; }, this);
}

void WebInputMirror::UpdateMirror() {
  if (!input_ || !input_->isFocused()) {
    const EventSystem* events = EventSystem::Current();
    if (WebGLBridge::isMobileWeb && id_ && !(events && events->SelectedObject())) Call(Page::WebGLInputForceBlur, *id_);
    return;
  }
  if (!id_ || !Call(Page::WebGLInputIsFocus, *id_)) {
    if (WebGLBridge::isMobileWeb) return;
    // An existing element only gets the focus back. After either branch id_ is set, which
    // ExchangeSelection relies on.
    id_ ? Call(Page::WebGLInputFocus, *id_) : CreateElement();
  }
  ExchangeSelection();
}

void WebInputMirror::ExchangeSelection() {
  // The flag from OnValueChange holds for one exchange: after typing, the page's selection goes to
  // the field, and otherwise the field's goes to the page.
  const bool pageLeads = input_->isUseHtml5InputSelect();
  input_->isUseHtml5InputSelect(false);
  if (pageLeads) {
    const int start = Call(Page::WebGLInputSelectionStart, *id_);
    const int end = Call(Page::WebGLInputSelectionEnd, *id_);
    const bool backwards = Call(Page::WebGLInputSelectionDirection, *id_) == -1;
    input_->selectionAnchorPosition(backwards ? end : start);
    input_->selectionFocusPosition(backwards ? start : end);
  }
  // Read back from the field, which may have changed what it was given. Storing the pair even when
  // the page led keeps the next update from taking it for a move and sending it back.
  const auto [anchor, focus] = std::pair(input_->selectionAnchorPosition(), input_->selectionFocusPosition());
  const bool moved = std::exchange(sentSelection_, {anchor, focus}) != std::pair(anchor, focus);
  if (!pageLeads && (moved || input_->isPointerDown())) {
    Call(Page::WebGLInputSetSelectionRange, *id_, std::min(anchor, focus), std::max(anchor, focus));
  }
  if (moved) input_->Rebuild();
}

void WebInputMirror::OnValueChange(const std::string& value) {
  input_->text(value);
  if (!id_) return;
  const int start = Call(Page::WebGLInputSelectionStart, *id_);
  const int end = Call(Page::WebGLInputSelectionEnd, *id_);
  // The field may have cut or cleaned what the page sent; the page's selection moves with the difference.
  const std::string kept = input_->text();
  // Counted in UTF-16 units: if the page sends "abcd" with the caret at 4 and the field keeps
  // "abc", the shift is -1 and the caret goes to 3.
  const auto shift = static_cast<int>(ToUtf16(kept).size()) - static_cast<int>(ToUtf16(value).size());
  Call(Page::WebGLInputText, *id_, kept);
  Call(Page::WebGLInputSetSelectionRange, *id_, start + shift, end + shift);
  input_->isUseHtml5InputSelect(true);
}

void WebInputMirror::OnEditEnd(const std::string& value) { input_->text(value); }

void WebInputMirror::OnBlur() { routines_.Start(EndEditingUnlessBlocked()); }

Routine WebInputMirror::EndEditingUnlessBlocked() {
  // The wait lets a window blur that comes after the element's blur still set the flag. The
  // exchange then clears it, so it excuses a single blur.
  co_await NextFrame{};
  if (!std::exchange(blurBlock_, false)) EndEditing();
}

void WebInputMirror::OnTab(int direction) {
  const auto count = std::ssize(tabOrder);
  if (count < 2) return;
  const auto index = std::find(tabOrder.begin(), tabOrder.end(), this) - tabOrder.begin() + direction;
  // Steps past either end wrap: among three fields, direction 1 from 2 leads to 0, and -1 from 0
  // leads to 2.
  const WebInputMirror* next = tabOrder[index < 0 ? count - 1 : index >= count ? 0 : index];
  if (next->input_) next->input_->ActivateInputField();
}

void WebInputMirror::LeavePage() {
  if (!id_) return;
  // Unlinked before the page deletes the element, so that a blur caused by the removal finds no
  // mirror. id_ is empty by then too, so a nested call returns at once.
  instances.erase(*id_);
  WebGLBridge::OnWindowBlurEvent.RemoveOwner(this);
  Call(Page::WebGLInputDelete, *std::exchange(id_, std::nullopt));
}

void WebInputMirror::EndEditing() {
  if (!id_) return;
  LeavePage();
  if (input_) input_->DeactivateInputField();
}

}  // namespace Quorvel
