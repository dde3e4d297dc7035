/*
 * Declares the classic field, which takes event routing and editing from InputFieldShell and
 * supplies what they call back for: the label, the placeholder and the caret request.
 */
#pragma once

#include "widgets/controls/selectable.h"
#include "widgets/text_entry/input_field_logic.h"

namespace Engine {

class CanvasRenderer;
class Text;

/// The classic input field. Its text component is a child of its object.
class InputField : public InputFieldShell<Selectable> {
  ENGINE_OBJECT(InputField, Selectable);

 public:
  void Describe(Fields& f) override;

  Ref<Text> textComponent;
  /// Shown while the text is empty.
  Ref<Graphic> placeholder;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLateUpdate() override;
  void DrawCaret();

  std::optional<Label> GetLabel() override;
  void ShowText(std::string_view visible) override;
  void ShowPlaceholder(bool shown) override;
  // Several requests before a late update cost one drawing, since DrawCaret runs there and not
  // here.
  void SetCaretDirty() override { isCaretDirty_ = true; }
  SceneObject* FieldObject() const override { return &GetObject(); }
  bool MayEdit() const override { return MayReact() && textComponent; }
  bool HasTextComponent() const override { return static_cast<bool>(textComponent); }

  // Layout of the shown text, refilled by each GetLabel.
  TextGenerator labelLayout_;
  Ref<CanvasRenderer> caret_;
  Ref<Mesh> mesh_;
  bool isCaretDirty_ = false;
  bool isLabelStale_ = false;
};

}  // namespace Engine
