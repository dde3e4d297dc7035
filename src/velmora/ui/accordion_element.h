#pragma once

#include "widgets/controls/logic/values/accordion_logic.h"
#include "widgets/controls/toggle.h"

namespace Engine {
class DirectionLayoutGroup;
class LayoutElement;
class ScrollRect;
}  // namespace Engine

namespace Velmora {

/// Says how the accordion elements below it open and close.
class Accordion : public Component {
  ENGINE_OBJECT(Accordion, Component);

 public:
  using Transition = AccordionSettings::Transition;

  Transition TransitionType() const { return settings.transitionType; }
  void SetTransitionType(Transition type) { settings.transitionType = type; }
  float TransitionDuration() const { return settings.transitionDuration; }
  void SetTransitionDuration(float seconds) { settings.transitionDuration = seconds; }

  void Describe(Fields& f) override;

  AccordionSettings settings{.transitionDuration = 0.3f};
};

/// A toggle that opens and closes the block below it in a vertical list, and scrolls an opened block into view. The
/// block needs a layout element, and a direction layout group for its inner spacing.
class AccordionElement : public Toggle, public AccordionLogic {
  ENGINE_OBJECT(AccordionElement, Toggle);

 public:
  /// Applies the present state again.
  void Refresh() { RefreshSection(GetIsOn()); }
  void SetHeight(float height) override;

  void Describe(Fields& f) override;

  Ref<LayoutElement> content;

 protected:
  void OnCreate() override;
  void OnUpdate() override { UpdateSection(*this); }

 private:
  SceneObject& HeaderObject() const override { return GetObject(); }
  SceneObject* ContentObject() const override;
  AccordionSettings Settings() const override;
  float GetHeight() const override;
  void SetContentSpacing(float spacing) override;
  float PreferredHeightOf(SceneObject& object) const override;
  std::optional<ScrollView> GetScrollView() const override;
  void SetScrollPosition(float position) override;

  Ref<DirectionLayoutGroup> contentLayout_;
  Ref<Accordion> accordion_;
  Ref<ScrollRect> scrollRect_;
};

}  // namespace Velmora
