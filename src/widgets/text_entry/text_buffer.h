#pragma once

#include <algorithm>
#include <string>

namespace Engine {

/// A text with a selection, in UTF-16 units. Both ends of the selection always lie within the text.
class TextBuffer {
 public:
  const std::u16string& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }
  void SetText(std::u16string text);

  /// The end of the selection that stays, and the one that moves.
  int Anchor() const { return anchor_; }
  int Focus() const { return focus_; }
  int Start() const { return std::min(anchor_, focus_); }
  int End() const { return std::max(anchor_, focus_); }
  bool HasSelection() const { return anchor_ != focus_; }
  std::u16string_view Selected() const { return std::u16string_view(text_).substr(Start(), End() - Start()); }

  void Select(int anchor, int focus);
  void MoveTo(int position, bool extend) { Select(extend ? anchor_ : position, position); }
  void MoveLeft(bool extend, bool byWord);
  void MoveRight(bool extend, bool byWord);

  /// Puts `units` in the selection's place, and the caret behind them.
  void Replace(std::u16string_view units);
  /// Removes the selection, or else one unit on that side of the caret. False if there was nothing to remove.
  bool Erase(bool backwards);

 private:
  std::u16string text_;
  int anchor_ = 0;
  int focus_ = 0;
};

}  // namespace Engine
