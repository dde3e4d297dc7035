/*
 * Passes the calls of the host page's text entry on to one entity input field. Without a field,
 * reads give Standard, SingleLine, 0, false, empty text or null, and writes do nothing. Font size
 * and hint come from the field's two text components, either of which may be absent by itself.
 * Rebuild turns a change reported by the checker into a dirty mark on the visible text.
 */
#include "ui/text_entry/wrapped_input_field.h"

#include "entity/nodes/rgui_node.h"
#include "ui/graphics/text/rgui_text.h"
#include "ui/text_entry/rgui_input_field.h"

namespace Quorvel {

WrappedInputField::WrappedInputField(RGUIInputField* input) : input(input) {}

IInputField::ContentType WrappedInputField::contentType() const {
  return input ? input->contentType : ContentType::Standard;
}

IInputField::LineType WrappedInputField::lineType() const { return input ? input->lineType : LineType::SingleLine; }

int WrappedInputField::fontSize() const {
  const RGUIText* label = input ? input->TextComponent() : nullptr;
  return label ? label->GetFontSize() : 0;
}

std::string WrappedInputField::text() const { return input ? input->GetText() : std::string(); }

void WrappedInputField::text(std::string_view value) {
  if (input) input->SetText(value);
}

std::string WrappedInputField::placeholder() const {
  const RGUIText* hint = input ? input->Placeholder() : nullptr;
  return hint ? hint->GetText() : std::string();
}

int WrappedInputField::characterLimit() const { return input ? input->characterLimit : 0; }
int WrappedInputField::caretPosition() const { return input ? input->SelectionAnchorPosition() : 0; }
bool WrappedInputField::isFocused() const { return input && input->IsFocused(); }
int WrappedInputField::selectionFocusPosition() const { return input ? input->SelectionFocusPosition() : 0; }
int WrappedInputField::selectionAnchorPosition() const { return input ? input->SelectionAnchorPosition() : 0; }

void WrappedInputField::selectionFocusPosition(int position) {
  // SetSelection takes both ends, so the anchor is passed back as it stands: with anchor 2 and
  // focus 5, a new focus of 7 gives 2 and 7.
  if (input) input->SetSelection(input->SelectionAnchorPosition(), position);
}

void WrappedInputField::selectionAnchorPosition(int position) {
  if (input) input->SetSelection(position, input->SelectionFocusPosition());
}

bool WrappedInputField::isPointerDown() const { return input && input->IsPointerDown(); }

Engine::RectTransform* WrappedInputField::RectTransform() const {
  return input && input->node ? input->node->rectTransform.Get() : nullptr;
}

void WrappedInputField::ActivateInputField() {
  if (input) input->ActivateInputField();
}

void WrappedInputField::DeactivateInputField() {
  // While the pointer is held down the request is dropped, not put off for later.
  if (input && !input->IsPointerDown()) input->DeactivateInputField();
}

void WrappedInputField::Rebuild() {
  RGUIText* label = input ? input->TextComponent() : nullptr;
  // The checker is asked before the label is tested, so it runs even when there is no label to
  // mark.
  if (checker.NeedRebuild(false) && label) label->SetVertexDirty();
}

}  // namespace Quorvel
