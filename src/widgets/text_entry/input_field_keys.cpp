/*
 * Turns key events into edits, caret moves and clipboard actions. HandleKeys drains the queue
 * while the field is focused, and KeyPressed picks the action, trying RunShortcut before it types
 * a character. Type and Paste both pass single units to Insert, which applies the line type and
 * the limits. Listeners hear of each edit at once, while the label is refreshed after the whole
 * batch.
 */
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/utf16.h"
#include "platform/input/devices/input.h"
#include "platform/input/devices/screen_keyboard.h"
#include "platform/input/devices/text_input.h"
#include "widgets/text_entry/input_field_logic.h"

namespace Engine {
namespace {

/// A longer text would not fit one mesh.
constexpr int kMaxTypedLength = 16382;
constexpr char32_t kDelete = 127;

bool BreaksLine(char32_t character) { return character == '\n' || character == '\r' || character == '\t'; }

}  // namespace

void InputFieldLogic::HandleKeys(BaseEvent& event) {
  if (!isFocused_) return;
  event.Use();
  bool anyKey = false;
  // Focus is tested before each pop, since a key or a listener may end editing. Later events then
  // stay in the queue.
  for (std::optional<KeyEvent> key; isFocused_ && (key = Input::PopKeyEvent());) {
    anyKey = anyKey || key->type != KeyEvent::Type::KeyUp;
    if (key->type == KeyEvent::Type::Command && key->commandName == "SelectAll") SelectAll();
    if (key->type == KeyEvent::Type::KeyDown && KeyPressed(*key) == EditState::Finish) DeactivateInputField();
  }
  if (anyKey) UpdateLabel();
}

InputFieldLogic::EditState InputFieldLogic::KeyPressed(const KeyEvent& key) {
  switch (key.key) {
    case KeyCode::Backspace:
    case KeyCode::Delete:
      if (buffer_.Erase(key.key == KeyCode::Backspace)) SendOnValueChanged();
      break;
    case KeyCode::Home: buffer_.MoveTo(0, key.shift); break;
    case KeyCode::End: buffer_.MoveTo(buffer_.Length(), key.shift); break;
    case KeyCode::LeftArrow: buffer_.MoveLeft(key.shift, key.control); break;
    case KeyCode::RightArrow: buffer_.MoveRight(key.shift, key.control); break;
    case KeyCode::UpArrow:
    case KeyCode::DownArrow: MoveVertically(key.key == KeyCode::UpArrow, key.shift); break;
    // DeactivateInputField sees the flag and puts back the text from when focus came.
    case KeyCode::Escape: wasCanceled_ = true; return EditState::Finish;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      if (lineType != LineType::MultiLineNewline) return EditState::Finish;
      [[fallthrough]];
    default:
      if (!RunShortcut(key)) Type(key.character);
  }
  return EditState::Continue;
}

bool InputFieldLogic::RunShortcut(const KeyEvent& key) {
  // Goes on only with exactly one of Control and Shift. Shift+A gets past this but matches no
  // branch, so it returns false and is typed.
  if (key.alt || key.control == key.shift) return false;
  if (key.shift ? key.key == KeyCode::Insert : key.key == KeyCode::V) {
    Paste();
  } else if (key.control && key.key == KeyCode::A) {
    SelectAll();
  } else if (key.control && (key.key == KeyCode::C || key.key == KeyCode::Insert || key.key == KeyCode::X)) {
    Clipboard::SetText(ToUtf8(buffer_.Selected()));
    if (key.key != KeyCode::X) return true;
    buffer_.Replace({});
    SendOnValueChanged();
  } else {
    return false;
  }
  return true;
}

void InputFieldLogic::Type(char32_t character) {
  if (character == '\r' || character == kEndOfText) character = '\n';
  const std::optional<Label> label = GetLabel();
  const bool drawable =
      character >= ' ' && character != kDelete && label && label->settings.font->HasCharacter(character);
  // Insert takes one UTF-16 unit. Without the upper bound the cast would cut U+1F600 down to
  // 0xF600, a different character.
  if ((drawable || BreaksLine(character)) && character <= 0xFFFF && Insert(static_cast<char16_t>(character))) {
    SendOnValueChanged();
  }
}

bool InputFieldLogic::Insert(char16_t unit) {
  if (ScreenKeyboard::HasOwnBox()) return false;
  if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || (BreaksLine(unit) && !IsMultiLine())) return false;
  if (buffer_.Length() >= kMaxTypedLength) return false;
  const bool hadSelection = buffer_.HasSelection();
  // The selection goes first, so that the limit applies to what remains: with a limit of 5, five
  // units and two selected, three remain and the new one fits.
  buffer_.Replace({});
  // Nothing was inserted, but a removed selection still changed the text, and the result makes the
  // caller tell the listeners.
  if (characterLimit > 0 && buffer_.Length() >= characterLimit) return hadSelection;
  buffer_.Replace({&unit, 1});
  return true;
}

void InputFieldLogic::Paste() {
  for (char16_t unit : ToUtf16(Clipboard::GetText())) {
    // Listeners run after each accepted unit, so one that ends editing also stops the rest of the
    // paste.
    if (isFocused_ && (unit >= ' ' || BreaksLine(unit)) && Insert(unit)) SendOnValueChanged();
  }
}

void InputFieldLogic::MoveVertically(bool up, bool extend) {
  if (!extend) buffer_.MoveTo(up ? buffer_.Start() : buffer_.End(), false);
  // Used as it is by a single-line field, where up goes to the start and down to the end.
  int target = up ? 0 : buffer_.Length();
  if (IsMultiLine()) UpdateLabel();  // Keys earlier in this frame may have changed the text.
  if (IsMultiLine() && !wholeLayout_.Lines().empty()) {
    const TextGeometry geometry(wholeLayout_);
    target = up ? geometry.LineUp(buffer_.Focus()) : geometry.LineDown(buffer_.Focus(), buffer_.Length());
  }
  buffer_.MoveTo(target, extend);
}

}  // namespace Engine
