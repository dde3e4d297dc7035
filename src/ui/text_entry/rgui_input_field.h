#pragma once

#include "ui/controls/rgui_selectable.h"
#include "widgets/text_entry/input_field_logic.h"

namespace Quorvel {

class ClassicNode;
class RGUIText;

struct InputFieldItem {
  LinkId textComponent = kNoLink;
  std::string_view text;
  LinkId placeholder = kNoLink;
  InputFieldSettings settings;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The input field of entity windows. Its text component is on a child node; the caret gets a node beside that.
class RGUIInputField : public InputFieldShell<RGUISelectable> {
  ENGINE_OBJECT(RGUIInputField, RGUISelectable);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  RGUIText* TextComponent() const;
  RGUIText* Placeholder() const;

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnLateUpdate() override;
  void OnRender() override;
  LayoutRequest GetLayoutElementSize(int axis) override { return {0, PreferredSize(axis), -1}; }

 private:
  void CreateCaretNode();

  std::optional<Label> GetLabel() override;
  void ShowText(std::string_view visible) override;
  void ShowPlaceholder(bool shown) override;
  void SetCaretDirty() override;
  SceneObject* FieldObject() const override { return GetGameObject(); }
  bool MayEdit() const override { return MayReact() && text_; }
  bool HasTextComponent() const override { return static_cast<bool>(text_); }

  const InputFieldItem* item_ = nullptr;
  Ref<RGUIText> text_;
  Ref<RGUIText> placeholder_;
  Ref<RGUINode> caret_;
  Ref<Mesh> mesh_;
};

struct TextInputLimitCharItem {
  uint8_t maxCharacters = 6;

  void Describe(RecordFields& f) { f.Field("maxCharacters", maxCharacters); }
  void ToClassic(ClassicNode& node) const;
};

/// Cuts the text of its node's input field, whenever editing ends, to a length in which an ASCII character counts 0.65
/// and any other unit 1.
class RGUITextInputLimitChar : public RGUICom {
  ENGINE_OBJECT(RGUITextInputLimitChar, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override { item_ = {}; }
  void ReadInPool(int index) override { item_ = Record<TextInputLimitCharItem>(index); }
  void OnAwakeInNodeTree() override;

 private:
  TextInputLimitCharItem item_;
};

}  // namespace Quorvel
