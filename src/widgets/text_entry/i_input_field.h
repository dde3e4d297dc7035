#pragma once

#include <string>
#include <string_view>

#include "widgets/text_entry/input_field_logic.h"

namespace Quorvel {

using Engine::RectTransform;

/// What the host page's text entry reads and drives of an input field, of either kind. Members are named as the page's
/// side of the game names them. An adapter whose field is gone answers the defaults and does nothing.
class IInputField {
 public:
  using ContentType = Engine::InputFieldSettings::ContentType;
  using LineType = Engine::InputFieldSettings::LineType;

  virtual ~IInputField() = default;

  virtual ContentType contentType() const = 0;
  virtual LineType lineType() const = 0;
  virtual int fontSize() const = 0;
  virtual std::string text() const = 0;
  /// With the field's own change handling.
  virtual void text(std::string_view value) = 0;
  virtual std::string placeholder() const = 0;
  virtual int characterLimit() const = 0;
  virtual int caretPosition() const = 0;
  virtual bool isFocused() const = 0;
  virtual int selectionFocusPosition() const = 0;
  virtual void selectionFocusPosition(int position) = 0;
  virtual int selectionAnchorPosition() const = 0;
  virtual void selectionAnchorPosition(int position) = 0;
  virtual bool ReadOnly() const = 0;
  virtual bool isPointerDown() const = 0;
  /// Set while the page's selection is the newer one.
  virtual bool isUseHtml5InputSelect() const = 0;
  virtual void isUseHtml5InputSelect(bool value) = 0;
  virtual Engine::RectTransform* RectTransform() const = 0;
  virtual void ActivateInputField() = 0;
  /// Not while a pointer is pressed on the field.
  virtual void DeactivateInputField() = 0;
  /// Redraws the text when it, the caret or the selection changed since the last call.
  virtual void Rebuild() = 0;
};

/// Tells whether a field's text, caret or selection changed since it last asked.
class RebuildChecker {
 public:
  explicit RebuildChecker(const IInputField& input) : input(input) {}

  /// Remembers the present values. With `debug`, logs each one that changed.
  bool NeedRebuild(bool debug);

  const IInputField& input;
  std::optional<std::string> beforeString;
  int beforeCaretPosition = 0;
  int beforeSelectionFocusPosition = 0;
  int beforeSelectionAnchorPosition = 0;
};

}  // namespace Quorvel
