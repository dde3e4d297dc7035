#pragma once

#include "ui/controls/values/rgui_toggle.h"
#include "widgets/controls/logic/values/accordion_logic.h"

namespace Quorvel {

class RGUIDirectionLayoutGroup;
class RGUILayoutElement;
class RGUIScrollRect;

struct AccordionItem : AccordionSettings {
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Says how the accordion elements below it open and close.
class RGUIAccordion : public RGUICom {
  ENGINE_OBJECT(RGUIAccordion, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override { settings = {}; }
  void ReadInPool(int index) override { settings = Record<AccordionItem>(index); }

  AccordionSettings settings;
};

/// A toggle's record without the animator and the two switches, and with the content.
struct AccordionElementItem {
  ToggleItem toggle;
  LinkId content = kNoLink;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The header of an accordion's section. Its content node needs a layout element and a direction layout group.
/// With no accordion above it, it opens and closes at once.
class RGUIAccordionElement : public RGUIToggle, public AccordionLogic {
  ENGINE_OBJECT(RGUIAccordionElement, RGUIToggle);

 public:
  void SetHeight(float height) override;

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override { UpdateSection(*this); }

 private:
  SceneObject& HeaderObject() const override { return *GetGameObject(); }
  SceneObject* ContentObject() const override;
  AccordionSettings Settings() const override { return accordion_ ? accordion_->settings : AccordionSettings{}; }
  float GetHeight() const override;
  void ExtraNodeRows(InspectorRows& rows) const override;
  void SetContentSpacing(float spacing) override;
  float PreferredHeightOf(SceneObject& object) const override;
  std::optional<ScrollView> GetScrollView() const override;
  void SetScrollPosition(float position) override;

  LinkId contentLinkID_ = kNoLink;
  Ref<RGUILayoutElement> content_;
  Ref<RGUIDirectionLayoutGroup> contentLayout_;
  Ref<RGUIAccordion> accordion_;
  Ref<RGUIScrollRect> scrollRect_;
};

}  // namespace Quorvel
