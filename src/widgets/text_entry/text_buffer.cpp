/*
 * Every caret move and edit ends in Select, which clamps both ends, so callers may pass positions
 * just outside the text.
 */
#include "widgets/text_entry/text_buffer.h"

namespace Engine {
namespace {

constexpr std::u16string_view kSeparators = u" .,\t\r\n";

}  // namespace

void TextBuffer::SetText(std::u16string text) {
  text_ = std::move(text);
  // An anchor beyond the new text collapses the selection at its end: with anchor 5, focus 2 and a
  // new length of 3, both become 3.
  Select(anchor_, anchor_ > Length() ? Length() : focus_);
}

void TextBuffer::Select(int anchor, int focus) {
  anchor_ = std::clamp(anchor, 0, Length());
  focus_ = std::clamp(focus, 0, Length());
}

void TextBuffer::MoveLeft(bool extend, bool byWord) {
  if (HasSelection() && !extend) return MoveTo(Start(), false);
  if (!byWord || focus_ < 2) return MoveTo(focus_ - 1, extend);
  // The search skips the unit just before the caret: in "ab cd" it goes from 5 to 3, and then to
  // 0, since npos + 1 wraps to 0.
  MoveTo(static_cast<int>(text_.find_last_of(kSeparators, focus_ - 2) + 1), extend);
}

void TextBuffer::MoveRight(bool extend, bool byWord) {
  if (HasSelection() && !extend) return MoveTo(End(), false);
  const size_t last = byWord ? std::min(text_.find_first_of(kSeparators, focus_ + 1), text_.size()) : focus_;
  MoveTo(static_cast<int>(last) + 1, extend);
}

void TextBuffer::Replace(std::u16string_view units) {
  text_.replace(Start(), End() - Start(), units);
  MoveTo(Start() + static_cast<int>(units.size()), false);
}

bool TextBuffer::Erase(bool backwards) {
  if (!HasSelection()) MoveTo(focus_ + (backwards ? -1 : 1), true);
  // At either edge of the text the clamp leaves the selection empty.
  if (!HasSelection()) return false;
  Replace({});
  return true;
}

}  // namespace Engine
