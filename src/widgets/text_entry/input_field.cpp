/*
 * Connects the shared editing logic to a text component, a placeholder and a caret object made on
 * demand. Two flags collect requests between frames, one for the label and one for the caret.
 * OnLateUpdate runs the logic first, since it may raise either flag, then refreshes the label and
 * last draws the caret.
 */
#include "widgets/text_entry/input_field.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "widgets/graphics/text.h"

namespace Engine {

void InputField::Describe(Fields& f) {
  Super::Describe(f);
  // The buffer holds UTF-16, so the text passes through a UTF-8 local, and only a reading pass
  // puts it back.
  std::string text = GetText();
  f.Field("textComponent", textComponent);
  f.Field("text", text);
  f.Field("characterLimit", characterLimit);
  f.Field("placeholder", placeholder);
  f.Enum("contentType", contentType, kContentTypeNames);
  f.Enum("lineType", lineType, kLineTypeNames);
  if (f.IsReading()) LoadText(text);
}

void InputField::OnEnable() {
  Super::OnEnable();
  isLabelStale_ = true;
  if (textComponent) textComponent->onDirtyVertices.Add([this] { isLabelStale_ = true; }, this);
}

void InputField::OnDisable() {
  // Removed first, so that the label refresh inside DeactivateInputField no longer marks the label
  // stale.
  if (textComponent) textComponent->onDirtyVertices.RemoveOwner(this);
  DeactivateInputField();
  if (caret_) caret_->Clear();
  Super::OnDisable();
}

void InputField::OnDestroy() {
  Destroy(mesh_);
  if (caret_) Destroy(&caret_->GetObject());
}

void InputField::OnLateUpdate() {
  HandleLateUpdate();
  if (isLabelStale_) UpdateLabel();
  // Cleared after UpdateLabel, whose ShowText can raise the flag again through onDirtyVertices.
  // Clearing it earlier would refresh the label every frame.
  isLabelStale_ = false;
  if (std::exchange(isCaretDirty_, false) && textComponent && (caret_ || IsFocused())) DrawCaret();
  if (IsFocused() && textComponent && caret_)
    AssignPositioningIfNeeded(textComponent->GetRectTransform(), *caret_->GetObject().GetRectTransform());
}

void InputField::DrawCaret() {
  if (!caret_) {
    auto* object = New<SceneObject>(Name() + " Input Caret", RectTransform::kType);
    object->SetLayer(GetObject().Layer());
    object->GetTransform().SetParent(&GetTransform(), false);
    object->GetTransform().SetAsFirstSibling();
    caret_ = object->AddComponent<CanvasRenderer>();
  }
  if (!mesh_) mesh_ = New<Mesh>();
  FillCaretMesh(*mesh_, *caret_->GetObject().GetRectTransform());
  caret_->SetMesh(mesh_.Get());
  caret_->SetMaterialCount(1);
  caret_->SetMaterial(textComponent->MaterialForRendering());
  caret_->SetTexture(&Texture2D::White());
}

// The returned label refers to labelLayout_, so the next call also changes the layout that an
// earlier label sees.
std::optional<InputField::Label> InputField::GetLabel() {
  Text* text = textComponent.Get();
  if (!text || !text->GetFont()) return std::nullopt;
  const TextGenerationSettings settings = text->GetGenerationSettings(text->GetRectTransform().Size());
  labelLayout_.Populate(text->GetText(), settings);
  return Label{text->GetRectTransform(), labelLayout_,     settings,
               text->PixelsPerUnit(),    text->GetColor(), text->GetCanvas()};
}

// Needs a text component. UpdateLabel calls it only after GetLabel has found one.
void InputField::ShowText(std::string_view visible) { textComponent->SetText(visible); }

void InputField::ShowPlaceholder(bool shown) {
  if (placeholder) placeholder->SetEnabled(shown);
}

}  // namespace Engine
