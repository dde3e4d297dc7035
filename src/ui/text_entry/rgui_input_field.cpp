/*
 * Connects the shared text-editing logic to entity text nodes. The record supplies settings and
 * text, linking finds the label and placeholder, and enabling listens to the label so that changes
 * to it reach the field. The late update handles the editing, and marking the caret dirty leads to
 * OnRender, which draws it on a node of its own. That node and its pooled mesh are made on demand.
 */
#include "ui/text_entry/rgui_input_field.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/rgui_core.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_pools.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/mesh.h"
#include "ui/controls/classic_controls.h"
#include "ui/graphics/text/rgui_text.h"
#include "widgets/graphics/text.h"
#include "widgets/text_entry/input_field.h"
#include "widgets/text_entry/text_input_limit.h"

namespace Quorvel {
namespace {

constexpr int kLateUpdatePriority = 1;

// Null when the node is not linked or its text is of another kind, so callers need to test only
// the result.
RGUIText* TextOn(const RGUINode* node) { return node ? Cast<RGUIText>(node->comBlock->TryGetTextCom()) : nullptr; }

}  // namespace

void InputFieldItem::Describe(RecordFields& f) {
  f.Link("textComponent", textComponent);
  f.StringId("text", text);
  // Stored in 16 bits, so 32767 is the largest limit a record can carry.
  f.As<int16_t>("characterLimit", settings.characterLimit);
  f.Link("placeholder", placeholder);
  f.Enum("contentType", settings.contentType, InputFieldLogic::kContentTypeNames);
  f.Enum("lineType", settings.lineType, InputFieldLogic::kLineTypeNames);
}

void InputFieldItem::ToClassic(ClassicNode& node) const {
  auto& field = AddClassicControl<InputField>(node, true);
  // The settings go in before the text, so that they are already in force when SetText runs.
  static_cast<InputFieldSettings&>(field) = settings;
  field.SetText(text);
  LinkClassic(node, textComponent, field.textComponent);
  LinkClassic(node, placeholder, field.placeholder);
}

RGUIText* RGUIInputField::TextComponent() const { return text_.Get(); }
RGUIText* RGUIInputField::Placeholder() const { return placeholder_.Get(); }

void RGUIInputField::Release() {
  ResetField();
  item_ = nullptr;
  text_ = placeholder_ = nullptr;
  caret_ = nullptr;
  Super::Release();
}

void RGUIInputField::ReadInPool(int index) {
  item_ = &Record<InputFieldItem>(index);
  static_cast<InputFieldSettings&>(*this) = item_->settings;
  LoadText(item_->text);
}

void RGUIInputField::OnLinkInNodeTree() {
  // A field without a record keeps whatever label and placeholder it has.
  if (!item_) return;
  text_ = TextOn(Linked(item_->textComponent));
  placeholder_ = TextOn(Linked(item_->placeholder));
}

void RGUIInputField::OnEnableInNodeTree() {
  RGUIRunners::AddLateUpdate(this, kLateUpdatePriority);
  if (!text_) return;
  // Passing this as the owner is what lets OnDisableInNodeTree remove both callbacks, as the
  // lambdas themselves cannot be compared.
  text_->onDirtyVertsCallback.Add([this] { UpdateLabel(); }, this);
  text_->onDirtyMaterialCallback.Add([this] { SetCaretDirty(); }, this);
  // Catches up with changes made to the label while the callbacks were off.
  UpdateLabel();
}

void RGUIInputField::OnDisableInNodeTree() {
  RGUIRunners::RemoveLateUpdate(this);
  if (text_) {
    text_->onDirtyVertsCallback.RemoveOwner(this);
    text_->onDirtyMaterialCallback.RemoveOwner(this);
  }
  // Only the drawing is cleared; the node stays for the next time the field is enabled.
  if (caret_) caret_->canvasRenderer->Clear();
  DeactivateInputField();
}

void RGUIInputField::OnDestroyInNodeTree() {
  // The exchange leaves mesh_ null, so the same mesh cannot go back to the pool twice.
  if (mesh_) RGUIPools::ReleaseMesh(std::exchange(mesh_, nullptr).Get());
}

void RGUIInputField::OnLateUpdate() {
  HandleLateUpdate();
  // The caret is missing until the first OnRender has made it.
  if (IsFocused() && text_ && text_->node->rectTransform && caret_)
    AssignPositioningIfNeeded(*text_->node->rectTransform, *caret_->rectTransform);
}

void RGUIInputField::CreateCaretNode() {
  caret_ = RGUIGameObjects::CreateCanvasRendererNode(Name() + " Input Caret", node->transform.Get(), false);
  // Canvas children are drawn in sibling order, so the first place puts the caret's mesh behind
  // the field's other children.
  caret_->SetTransformSiblingIndex(0);
  caret_->GetGameObject()->SetLayer(GetGameObject()->Layer());
  // Release drops the caret but not the mesh, so one that is still held is used again.
  if (!mesh_) mesh_ = RGUIPools::GetMesh();
}

void RGUIInputField::OnRender() {
  if (!text_) return;
  // Made at the first render, focused or not, so that the field's children keep their places from then on.
  if (!caret_) CreateCaretNode();
  FillCaretMesh(*mesh_, *caret_->rectTransform);
  CanvasRenderer& renderer = *caret_->canvasRenderer;
  renderer.SetMesh(mesh_.Get());
  renderer.SetMaterialCount(1);
  // Borrowed from the label, which is why a change of the label's material marks the caret dirty.
  renderer.SetMaterial(text_->node->canvasRenderer->GetMaterial());
  renderer.SetTexture(&RGUICore::DefaultWhiteTexture());
}

// An empty answer means there is nothing to lay out: no label, no font or no rect. The canvas is
// not tested and may be null in the result.
std::optional<RGUIInputField::Label> RGUIInputField::GetLabel() {
  RGUIText* text = text_.Get();
  if (!text || !text->GetFont() || !text->node->rectTransform) return std::nullopt;
  return Label{*text->node->rectTransform, text->GetTextGenerator(), text->GetGenerationSettings(),
               text->GetPixelsPerUnit(),   text->GetColor(),         text->node->canvas.Get()};
}

// Needs a linked label, as it does not test for one; ShowPlaceholder does, since a placeholder is
// optional.
void RGUIInputField::ShowText(std::string_view visible) { text_->SetText(visible); }

void RGUIInputField::ShowPlaceholder(bool shown) {
  if (placeholder_) placeholder_->SetIsEnabled(shown);
}

void RGUIInputField::SetCaretDirty() { RGUINodeTree::SetDirty(node); }

void TextInputLimitCharItem::ToClassic(ClassicNode& node) const {
  node.Add<TextInputLimitChar>().maxCharacters = maxCharacters;
}

void RGUITextInputLimitChar::OnAwakeInNodeTree() {
  auto* field = GetCom<RGUIInputField>(ComType::InputField);
  if (!field) return;
  // Typing may go up to twice the maximum, and the trim at the end of editing cuts by weight. With
  // maxCharacters at 10, the field takes 20 characters and is then trimmed to a weight of 10.
  field->characterLimit = 2 * item_.maxCharacters;
  // The limit is captured by value, so the callback does not depend on this component. The field
  // pointer is held by the field's own event.
  field->onEndEdit.Add(
      [field, limit = item_.maxCharacters](std::string_view) { TrimByWeight(*field, static_cast<float>(limit)); });
}

void RGUIInputField::GetInspectorInfo(InspectorRows& rows) const {
  const RGUIText* text = TextComponent();
  const RGUIText* placeholder = Placeholder();
  rows.Node("textNode", text ? text->GetNode() : nullptr);
  rows.Node("placeholderNode", placeholder ? placeholder->GetNode() : nullptr);
  rows.Text("text", GetText());
  rows.Int("characterLimit", characterLimit);
}

void RGUITextInputLimitChar::GetInspectorInfo(InspectorRows& rows) const {
  rows.Int("maxCharacters", item_.maxCharacters);
}

}  // namespace Quorvel
