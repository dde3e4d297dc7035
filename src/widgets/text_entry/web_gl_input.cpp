/*
 * Connects an InputField component to the page mirroring of WebInputMirror. OnCreate wraps the
 * field in an adapter and hands the mirror a bare pointer to it, while the component keeps the
 * ownership. From then on the mirror reads and writes the field through the adapter alone, and
 * asks EventCamera for the camera that it needs to find the field's place on the screen.
 */
#include "widgets/text_entry/web_gl_input.h"

#include "platform/canvas/canvas.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/text.h"
#include "widgets/text_entry/i_input_field.h"
#include "widgets/text_entry/input_field.h"

namespace Quorvel {
namespace {

using Engine::InputField;
using Engine::Text;

/// A classic input field as the page's text entry sees it. Without a field, every read gives the default.
class ClassicInputFieldWrapper final : public IInputField {
 public:
  explicit ClassicInputFieldWrapper(InputField* input) : input(input) {}

  ContentType contentType() const override { return input ? input->contentType : ContentType::Standard; }
  LineType lineType() const override { return input ? input->lineType : LineType::SingleLine; }
  int fontSize() const override { return input && input->textComponent ? input->textComponent->FontSize() : 0; }
  std::string text() const override { return input ? input->GetText() : std::string(); }
  void text(std::string_view value) override {
    if (input) input->SetText(value);
  }
  std::string placeholder() const override {
    const auto* hint = input && input->placeholder ? input->placeholder->GetObject().GetComponent<Text>() : nullptr;
    return hint ? hint->GetText() : std::string();
  }
  int characterLimit() const override { return input ? input->characterLimit : 0; }
  int caretPosition() const override { return input ? input->SelectionAnchorPosition() : 0; }
  bool isFocused() const override { return input && input->IsFocused(); }
  int selectionFocusPosition() const override { return input ? input->SelectionFocusPosition() : 0; }
  void selectionFocusPosition(int position) override {
    // Each of the two setters keeps the other end as it is, so the mirror can set anchor and focus
    // one after the other.
    if (input) input->SetSelection(input->SelectionAnchorPosition(), position);
  }
  int selectionAnchorPosition() const override { return input ? input->SelectionAnchorPosition() : 0; }
  void selectionAnchorPosition(int position) override {
    if (input) input->SetSelection(position, input->SelectionFocusPosition());
  }
  bool ReadOnly() const override { return false; }
  bool isPointerDown() const override { return input && input->IsPointerDown(); }
  bool isUseHtml5InputSelect() const override { return isUseHtml5InputSelect_; }
  void isUseHtml5InputSelect(bool value) override { isUseHtml5InputSelect_ = value; }
  Engine::RectTransform* RectTransform() const override {
    return input ? input->GetObject().GetRectTransform() : nullptr;
  }
  void ActivateInputField() override {
    if (input) input->ActivateInputField();
  }
  void DeactivateInputField() override {
    // While the pointer is down the request is dropped, not postponed.
    if (input && !input->IsPointerDown()) input->DeactivateInputField();
  }
  void Rebuild() override {
    if (checker_.NeedRebuild(false) && input && input->textComponent) input->textComponent->SetVerticesDirty();
  }

  Ref<InputField> input;

 private:
  RebuildChecker checker_{*this};
  // Kept here and not in the field: the mirror sets it after the page has changed the text, and
  // clears it at the next exchange of selections.
  bool isUseHtml5InputSelect_ = false;
};

}  // namespace

WebGLInput::WebGLInput() = default;
// Defined here because the header only declares IInputField, and the unique_ptr needs the whole
// type to delete it. The adapter is destroyed before the mirror base, whose destructor must
// therefore not use it.
WebGLInput::~WebGLInput() = default;

void WebGLInput::OnCreate() {
  // The adapter is made even if the object has no InputField; it then never reports the focus, so
  // UpdateMirror creates no element.
  input_ = std::make_unique<ClassicInputFieldWrapper>(GetObject().GetComponent<InputField>());
  AwakeMirror(input_.get());
}

const Engine::Camera* WebGLInput::EventCamera() const {
  const auto* canvas = GetObject().GetComponentInParent<Engine::Canvas>();
  return canvas ? canvas->EventCamera() : nullptr;
}

}  // namespace Quorvel
