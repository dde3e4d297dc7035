#include "ui/text_entry/rgui_host_input.h"

#include <algorithm>

#include "entity/nodes/rgui_runners.h"
#include "foundation/tables/bridge.h"
#include "foundation/tables/system_infos.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/screen.h"
#include "platform/input/events/event_system.h"
#include "ui/graphics/text/rgui_text.h"
#include "ui/text_entry/rgui_input_field.h"

namespace Quorvel {
namespace {

using Page = WebGLBridge::WebGLInputPlugin;
using LineType = InputFieldLogic::LineType;

constexpr int kMinFontSize = 14;
constexpr int kNoLengthLimit = 524288;

std::unordered_map<int, Ref<RGUIWebGLInput>> instances;
std::vector<Ref<RGUIWebGLInput>> tabOrder;

/// A slot that the host left empty does nothing.
template <class R, class... Params, class... Args>
R Call(const std::function<R(Params...)>& slot, Args&&... args) {
  return slot ? slot(std::forward<Args>(args)...) : R();
}

}  // namespace

void RGUIWXInputField::OnAwakeInNodeTree() {
  if (WebGLBridge::isWeb) GetOrAddCom(ComType::WebGLInput);
}

void RGUIWXInputField::OnEnableInNodeTree() { input_ = GetCom<RGUIInputField>(ComType::InputField); }

void RGUIWXInputField::OnPointerClick(PointerEvent&) {
  if (input_) Call(WebGLBridge::ShowKeyboard, *input_);
}

void RGUIWXInputField::OnPointerExit(PointerEvent&) {
  if (input_ && !input_->IsFocused()) HideKeyboard();
}

void RGUIWXInputField::HideKeyboard() {
  if (input_) Call(WebGLBridge::HideKeyboard, *input_);
}

void RGUIWebGLInput::Release() {
  routines_.StopAll();
  input_ = nullptr;
  blurBlock_ = isUseHtml5InputSelect_ = false;
  sentSelection_ = {-1, -1};
}

void RGUIWebGLInput::OnAwakeInNodeTree() {
  static bool pageIsReady = false;
  if (!std::exchange(pageIsReady, true)) Call(Page::WebGLInputInit);
  input_ = GetCom<RGUIInputField>(ComType::InputField);
  SetIsEnabled(false);
}

void RGUIWebGLInput::OnEnableInNodeTree() {
  RGUIRunners::AddUpdate(this);
  std::erase(tabOrder, nullptr);
  tabOrder.emplace_back(this);
  std::ranges::stable_sort(tabOrder, {}, [](Ref<RGUIWebGLInput> one) {
    const Rect place = one->ScreenRect();
    return std::pair(-place.y, place.x);
  });
}

void RGUIWebGLInput::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  std::erase(tabOrder, this);
}

Rect RGUIWebGLInput::ScreenRect() const {
  if (!node->rectTransform) return {};
  const Camera* camera = node->canvas ? node->canvas->EventCamera() : nullptr;
  std::optional<Rect> box;
  for (const Vector3& corner : node->rectTransform->WorldCorners()) {
    const Rect point = Rect::At(RectTransformUtility::WorldToScreenPoint(camera, corner), {});
    box = Union(box.value_or(point), point);
  }
  return *box;
}

template <auto Handler, class... Args>
void RGUIWebGLInput::FromPage(int id, Args... args) {
  const auto found = instances.find(id);
  if (found != instances.end() && found->second && found->second->input_) (*found->second.*Handler)(args...);
}

void RGUIWebGLInput::CreateElement() {
  // A phone shows the element over the field. Elsewhere it hides along the lower edge, to place the input method.
  const bool shown = WebGLBridge::isMobileWeb;
  const Rect place = ScreenRect();
  const RGUIText* label = input_->TextComponent();
  const RGUIText* placeholder = input_->Placeholder();
  const int id =
      Call(Page::WebGLInputCreate,
           Page::Element{.canvasId = CanvasId,
                         .x = Math::ToInt(place.x),
                         .y = Math::ToInt(static_cast<float>(Screen::Height()) - (shown ? place.YMax() : place.y)),
                         .width = Math::ToInt(place.width),
                         .height = shown ? Math::ToInt(place.height) : 1,
                         .fontsize = std::max(label ? label->GetFontSize() : 0, kMinFontSize),
                         .text = input_->GetText(),
                         .placeholder = placeholder ? placeholder->GetText() : "",
                         .isMultiLine = input_->IsMultiLine(),
                         .isPassword = input_->contentType == InputFieldLogic::ContentType::Password,
                         .isHidden = !shown,
                         .isMobile = SystemInfos::GetIsMobileDevice()});
  id_ = id;
  instances[id] = this;

  Call(Page::WebGLInputEnterSubmit, id, input_->lineType != LineType::MultiLineNewline);
  Call(Page::WebGLInputOnFocus, id, [](int) {});
  Call(Page::WebGLInputOnBlur, id, &FromPage<&RGUIWebGLInput::OnBlur>);
  Call(Page::WebGLInputOnValueChange, id, &FromPage<&RGUIWebGLInput::OnValueChange, const std::string&>);
  Call(Page::WebGLInputOnEditEnd, id, &FromPage<&RGUIWebGLInput::OnEditEnd, const std::string&>);
  Call(Page::WebGLInputTab, id, &FromPage<&RGUIWebGLInput::OnTab, int>);
  Call(Page::WebGLInputMaxLength, id, input_->characterLimit > 0 ? input_->characterLimit : kNoLengthLimit);
  Call(Page::WebGLInputFocus, id);
  WebGLBridge::OnWindowBlurEvent.Add([this] { blurBlock_ = true; }, this);
}

void RGUIWebGLInput::OnUpdate() {
  if (!input_ || !input_->IsFocused()) {
    const EventSystem* events = EventSystem::Current();
    if (WebGLBridge::isMobileWeb && id_ && !(events && events->SelectedObject())) Call(Page::WebGLInputForceBlur, *id_);
    return;
  }
  if (!id_ || !Call(Page::WebGLInputIsFocus, *id_)) {
    if (WebGLBridge::isMobileWeb) return;
    id_ ? Call(Page::WebGLInputFocus, *id_) : CreateElement();
  }
  ExchangeSelection();
}

void RGUIWebGLInput::ExchangeSelection() {
  const bool pageLeads = std::exchange(isUseHtml5InputSelect_, false);
  if (pageLeads) {
    const int start = Call(Page::WebGLInputSelectionStart, *id_);
    const int end = Call(Page::WebGLInputSelectionEnd, *id_);
    Call(Page::WebGLInputSelectionDirection, *id_) == -1 ? input_->SetSelection(end, start)
                                                         : input_->SetSelection(start, end);
  }
  const auto [anchor, focus] = std::pair(input_->SelectionAnchorPosition(), input_->SelectionFocusPosition());
  const bool moved = std::exchange(sentSelection_, {anchor, focus}) != std::pair(anchor, focus);
  if (!pageLeads && (moved || input_->IsPointerDown())) {
    Call(Page::WebGLInputSetSelectionRange, *id_, std::min(anchor, focus), std::max(anchor, focus));
  }
  if (moved && input_->TextComponent()) input_->TextComponent()->SetVertexDirty();
}

void RGUIWebGLInput::OnValueChange(const std::string& value) {
  input_->SetText(value);
  if (!id_) return;
  const int start = Call(Page::WebGLInputSelectionStart, *id_);
  const int end = Call(Page::WebGLInputSelectionEnd, *id_);
  const int shift = input_->Buffer().Length() - static_cast<int>(ToUtf16(value).size());
  Call(Page::WebGLInputText, *id_, input_->GetText());
  Call(Page::WebGLInputSetSelectionRange, *id_, start + shift, end + shift);
  isUseHtml5InputSelect_ = true;
}

void RGUIWebGLInput::OnEditEnd(const std::string& value) { input_->SetText(value); }

void RGUIWebGLInput::OnBlur() { routines_.Start(EndEditingUnlessBlocked()); }

Routine RGUIWebGLInput::EndEditingUnlessBlocked() {
  co_await NextFrame{};
  if (!std::exchange(blurBlock_, false)) EndEditing();
}

void RGUIWebGLInput::OnTab(int direction) {
  const auto count = std::ssize(tabOrder);
  if (count < 2) return;
  const auto index = std::find(tabOrder.begin(), tabOrder.end(), this) - tabOrder.begin() + direction;
  const Ref<RGUIWebGLInput> next = tabOrder[index < 0 ? count - 1 : index >= count ? 0 : index];
  if (next && next->input_) next->input_->ActivateInputField();
}

void RGUIWebGLInput::EndEditing() {
  if (!id_) return;
  instances.erase(*id_);
  WebGLBridge::OnWindowBlurEvent.RemoveOwner(this);
  Call(Page::WebGLInputDelete, *std::exchange(id_, std::nullopt));
  if (input_ && !input_->IsPointerDown()) input_->DeactivateInputField();
}

}  // namespace Quorvel
