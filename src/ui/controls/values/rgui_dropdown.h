#pragma once

#include "ui/controls/rgui_selectable.h"
#include "widgets/controls/logic/values/dropdown_logic.h"

namespace Quorvel {

class RGUIImage;
class RGUIText;
class RGUIToggle;

struct DropDownRecord {
  bool interactable = true;
  LinkId templateNode = kNoLink;
  LinkId captionText = kNoLink;
  LinkId captionImage = kNoLink;
  LinkId itemText = kNoLink;
  LinkId itemImage = kNoLink;
  int32_t value = 0;
  float alphaFadeSpeed = DropdownLogic::kDefaultFadeSeconds;
  std::vector<std::string_view> options;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// The fade and the options, for either dropdown. The value and the links each side takes its own way.
  void ApplyTo(DropdownLogic& dropdown) const;
};

/// The dropdown of entity windows. An item shows its option in its first text.
class RGUIDropdown : public RGUISelectable, public DropdownLogic {
  ENGINE_OBJECT(RGUIDropdown, RGUISelectable);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override { Read(Record<DropDownRecord>(index)); }
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override { CloseAtOnce(); }

  EventKinds HandledEvents() const override { return kEvents; }
  void OnPointerClick(PointerEvent&) override { Show(); }
  void OnSubmit(BaseEvent&) override { Show(); }
  void OnCancel(BaseEvent&) override { Hide(); }

 protected:
  /// The record must last until `Release`.
  void Read(const DropDownRecord& record);

  SceneObject* CreateDropdownList(SceneObject& listTemplate) override;
  void DestroyDropdownList(SceneObject& list) override;
  Item CreateItem(SceneObject& itemTemplate, const OptionData& option) override;
  void DestroyItem(SceneObject& item) override;
  SceneObject* CreateBlocker(Canvas& rootCanvas) override;
  void DestroyBlocker(SceneObject& blocker) override;
  void OverrideOrder(Canvas& canvas, int order) override;

 private:
  SceneObject& DropdownObject() const override { return *GetGameObject(); }
  bool IsDropdownLive() const override { return IsActiveAndEnabled(); }
  bool MayOpen() const override { return MayReact(); }
  void ShowCaption(const OptionData& option) override;
  SceneObject* FindItem(SceneObject& root, bool includeInactive) const override;
  std::array<SceneObject*, 2> ItemParts() const override;

  /// The list and the blocker can be hit unless the canvas around the template cannot.
  void AddRaycaster(RGUINode& to) const;
  RGUIText* LinkedText(LinkId link) const;

  const DropDownRecord* record_ = nullptr;
  Ref<RGUIText> captionTextComp_;
  Ref<RGUIImage> captionImageComp_;
  Ref<RGUIText> itemTextComp_;
  Ref<RGUIImage> itemImageComp_;
};

struct DropDownExRecord : DropDownRecord {
  std::vector<LinkId> actives;
  std::vector<LinkId> inactives;

  void Describe(RecordFields& f);
};

/// A dropdown that shows some nodes and hides others for as long as its list exists.
class RGUIDropdownEx : public RGUIDropdown {
  ENGINE_OBJECT(RGUIDropdownEx, RGUIDropdown);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void SetShowStatus(bool isShown);

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;

 protected:
  SceneObject* CreateDropdownList(SceneObject& listTemplate) override;
  void DestroyDropdownList(SceneObject& list) override;

 private:
  const DropDownExRecord* exRecord_ = nullptr;
  std::vector<Ref<RGUINode>> activeNodes_;
  std::vector<Ref<RGUINode>> inactiveNodes_;
  bool listShowStatus_ = false;
};

/// Marks an item of an open list, and knows its caption and toggle. The pointer selects it, and a cancel on it closes
/// the list.
class RGUIDropdownItem : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUIDropdownItem, RGUICom);

 public:
  void Release() override;
  EventKinds HandledEvents() const override { return {EventKind::PointerEnter, EventKind::Cancel}; }
  void OnPointerEnter(PointerEvent& event) override;
  void OnCancel(BaseEvent& event) override;

  void SetText(RGUIText* value);
  RGUIText* GetText() const;
  /// No list sets it: an item shows its option's text only.
  RGUIImage* GetImage() const;
  void SetToggle(RGUIToggle* value);
  RGUIToggle* GetToggle() const;

  Ref<RGUIText> text;
  Ref<RGUIImage> image;
  Ref<RGUIToggle> toggle;
};

}  // namespace Quorvel
