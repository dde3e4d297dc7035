// The field's text and focus, and the on-screen keyboard. Keys are in input_field_keys.cpp, and all that has to do with
// places on the screen is in input_field_display.cpp.

#include "widgets/text_entry/input_field_logic.h"

#include <algorithm>

#include "platform/canvas/text/utf16.h"
#include "platform/input/devices/screen_keyboard.h"
#include "platform/input/devices/text_input.h"
#include "platform/input/events/event_system.h"

namespace Engine {

std::string InputFieldLogic::GetText() const { return ToUtf8(buffer_.Text()); }

void InputFieldLogic::LoadText(std::string_view text) {
  buffer_.SetText(ToUtf16(text));
  drawn_ = {0, buffer_.Length()};
}

void InputFieldLogic::SetText(std::string_view value, bool sendCallback) {
  std::u16string text = ToUtf16(value);
  // An equal text returns without a callback, so a listener that sets the text it was just given
  // does not recurse.
  if (text == buffer_.Text()) return;
  if (!IsMultiLine()) std::erase_if(text, [](char16_t unit) { return unit == '\n' || unit == '\t'; });
  Store(std::move(text));
  if (sendCallback) SendOnValueChanged();
  // Comes after the listeners, so the label shows whatever text they leave behind.
  UpdateLabel();
}

void InputFieldLogic::Store(std::u16string text) {
  // Null units go before the cut, so they do not use up the limit.
  std::erase(text, u'\0');
  if (characterLimit > 0 && std::ssize(text) > characterLimit) text.resize(characterLimit);
  buffer_.SetText(std::move(text));
  // Kept equal to the buffer, or FollowScreenKeyboard would take the difference for an edit by the
  // user.
  if (keyboard_) keyboard_->text = GetText();
}

void InputFieldLogic::SendOnValueChanged() {
  if (keyboard_) keyboard_->text = GetText();
  // The view handed to listeners is of a temporary that ends with this statement, so a listener
  // must copy the text to keep it.
  onValueChanged.InvokeGuarded(GetText());
}

std::u16string InputFieldLogic::Composition() const { return isFocused_ ? ToUtf16(Input::CompositionString()) : u""; }

void InputFieldLogic::SetSelection(int anchor, int focus) {
  if (Composition().empty()) buffer_.Select(anchor, focus);
}

bool InputFieldLogic::MayDrag(const PointerEvent& event) const {
  return event.button == MouseButton::Left && MayEdit() && !ScreenKeyboard::HasOwnBox();
}

void InputFieldLogic::SelectOwnObject() {
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedObject(FieldObject());
}

void InputFieldLogic::ActivateInputField() {
  if (!MayEdit()) return;
  // A keyboard that had gone inactive is woken and given the present text. One still active keeps
  // its own.
  if (keyboard_ && !std::exchange(keyboard_->active, true)) keyboard_->text = GetText();
  shouldActivate_ = true;
}

void InputFieldLogic::ActivateInputFieldInternal() {
  if (!EventSystem::Current()) return;
  SelectOwnObject();
  shouldActivate_ = false;  // Being selected asks once more.
  if (ScreenKeyboard::IsSupported()) {
    keyboard_ = std::make_shared<ScreenKeyboard>(ScreenKeyboard{GetText(), IsMultiLine(), characterLimit});
    ScreenKeyboard::open(keyboard_);
  }
  if (ScreenKeyboard::HasOwnBox()) {
    buffer_.MoveTo(buffer_.Length(), false);
  } else {
    InputMethod::SetMode(CompositionMode::On);
    SelectAll();
  }
  // Has to precede SetCaretVisible, which does nothing for an unfocused field.
  isFocused_ = true;
  wasCanceled_ = false;
  // What DeactivateInputField restores after a cancel.
  textAtFocus_ = buffer_.Text();
  SetCaretVisible();
  UpdateLabel();
}

void InputFieldLogic::DeactivateInputField() {
  // The flag falls before anything else runs, so a nested call, from a listener for example,
  // returns here.
  if (!std::exchange(isFocused_, false)) return;
  // The device is let go before any listener runs, since one may move the focus on, and in every case, so that no
  // keyboard stays open over a field that stopped taking edits.
  if (keyboard_) std::exchange(keyboard_, nullptr)->active = false;
  // A field that stopped taking edits keeps its text and caret, and tells no one.
  const bool edits = IsFieldInteractable();
  if (edits) {
    InputMethod::SetMode(CompositionMode::Auto);
    buffer_.Select(0, 0);
  }
  UpdateLabel();
  if (!edits) return;
  // Restoring goes through SetText, so onValueChanged reports the old text before onEndEdit does.
  if (wasCanceled_) SetText(ToUtf8(textAtFocus_));
  onEndEdit.InvokeGuarded(GetText());
}

void InputFieldLogic::HandleLateUpdate() {
  // The request is used up even when the field is already focused, where it has no effect.
  if (std::exchange(shouldActivate_, false) && !isFocused_) return ActivateInputFieldInternal();
  if (!isFocused_) return;
  if (ScreenKeyboard::HasOwnBox()) return FollowScreenKeyboard();
  // The flag from the last refresh gives one more after a composition ends, which takes its text
  // off the label.
  if (showsComposition_ || !Input::CompositionString().empty()) UpdateLabel();
  MouseDragOutsideRect();
  CaretBlink();
}

void InputFieldLogic::FollowScreenKeyboard() {
  // This copy keeps the keyboard alive while listeners or DeactivateInputField let go of
  // keyboard_.
  const std::shared_ptr<ScreenKeyboard> keyboard = keyboard_;
  if (!keyboard) return DeactivateInputField();
  if (keyboard->status != ScreenKeyboard::Status::Visible) {
    // The keyboard's last text is taken over first. If it was canceled, DeactivateInputField then
    // replaces it with textAtFocus_.
    SetText(std::string(keyboard->text));
    wasCanceled_ = keyboard->status == ScreenKeyboard::Status::Canceled;
    return DeactivateInputField();
  }

  const bool edited = keyboard->text != GetText();
  bool submitted = false;
  if (edited) {
    std::u16string text = ToUtf16(keyboard->text);
    std::ranges::replace_if(
        text, [](char16_t unit) { return unit == '\r' || unit == kEndOfText; }, u'\n');
    // The first line break submits and is dropped with all that follows: "ab\ncd" stores "ab".
    submitted = lineType == LineType::MultiLineSubmit && text.find(u'\n') != text.npos;
    Store(submitted ? text.substr(0, text.find(u'\n')) : text);
    buffer_.MoveTo(buffer_.Length(), false);
  }
  if (submitted) return DeactivateInputField();

  // Taken after an edit has moved the caret, so it detects only a selection reported by the
  // keyboard. A range with start 2 and length 3 gives anchor 2 and focus 5.
  const std::pair before(buffer_.Anchor(), buffer_.Focus());
  if (const auto& range = keyboard->selection) buffer_.Select(range->start, range->start + range->length);
  // Waits for the selection, so that listeners read the final caret position.
  if (edited) SendOnValueChanged();
  if (edited || before != std::pair(buffer_.Anchor(), buffer_.Focus())) UpdateLabel();
}

// Listeners are cleared first and LoadText tells no one, so a reset makes no callback. It leaves
// isFocused_ and keyboard_ alone; DeactivateInputField is what releases those.
void InputFieldLogic::ResetField() {
  onValueChanged.Clear();
  onEndEdit.Clear();
  contentType = ContentType::Standard;
  lineType = LineType::SingleLine;
  characterLimit = 0;
  LoadText({});
  textAtFocus_.clear();
  dragOutside_.reset();
  shouldActivate_ = wasCanceled_ = isPointerDown_ = isDragging_ = isUpdatingLabel_ = false;
}

}  // namespace Engine
