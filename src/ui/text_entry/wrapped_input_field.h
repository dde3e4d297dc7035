/*
 * Adapts an RGUIInputField to IInputField, so that the page's text entry can work without knowing
 * about entity fields. Text, selection and focus are read from the field at each call; the wrapper
 * itself adds only the checker that Rebuild consults and one flag.
 */
#pragma once

#include "platform/objects/object.h"
#include "widgets/text_entry/i_input_field.h"

namespace Quorvel {

class RGUIInputField;

/// Presents an entity input field to the host page's text entry. Without a field, every read gives the default.
class WrappedInputField final : public IInputField {
 public:
  explicit WrappedInputField(RGUIInputField* input);

  ContentType contentType() const override;
  LineType lineType() const override;
  int fontSize() const override;
  std::string text() const override;
  void text(std::string_view value) override;
  std::string placeholder() const override;
  int characterLimit() const override;
  int caretPosition() const override;
  bool isFocused() const override;
  int selectionFocusPosition() const override;
  void selectionFocusPosition(int position) override;
  int selectionAnchorPosition() const override;
  void selectionAnchorPosition(int position) override;
  /// Entity fields have no read-only switch.
  bool ReadOnly() const override { return false; }
  bool isPointerDown() const override;
  bool isUseHtml5InputSelect() const override { return _isUseHtml5InputSelect; }
  void isUseHtml5InputSelect(bool value) override { _isUseHtml5InputSelect = value; }
  Engine::RectTransform* RectTransform() const override;
  void ActivateInputField() override;
  void DeactivateInputField() override;
  void Rebuild() override;

  Engine::Ref<RGUIInputField> input;
  // Members are built in the order they are declared, so input is already set when the checker
  // receives *this, but _isUseHtml5InputSelect is not.
  RebuildChecker checker{*this};

 private:
  // Kept here and not on the field, so a new wrapper for the same field starts at false.
  bool _isUseHtml5InputSelect = false;
};

}  // namespace Quorvel
