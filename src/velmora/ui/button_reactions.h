#pragma once

#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"
#include "widgets/controls/button.h"

namespace Engine {
class Toggle;
class UIGrayscale;
}  // namespace Engine

namespace Velmora {

/// Switches each of its objects to the opposite of its own state at a click of the button on its object, or, without
/// one, whenever the toggle there turns on.
class ButtonActivator : public Behaviour {
  ENGINE_OBJECT(ButtonActivator, Behaviour);

 public:
  void Describe(Fields& f) override;

  std::vector<Ref<SceneObject>> objects;

 protected:
  void OnCreate() override;

 private:
  void Flip();

  Ref<Button> button_;
  Ref<Toggle> toggle_;
};

/// A button that tells when it comes to look normal, highlighted, pressed or disabled.
class ButtonEx : public Button {
  ENGINE_OBJECT(ButtonEx, Button);

 public:
  Listeners<> ToNormalEvent;
  Listeners<> ToHighlightedEvent;
  Listeners<> ToPressedEvent;
  Listeners<> ToDisabledEvent;

 protected:
  void DoStateTransition(State state, bool instant) override;
};

/// Greys the button on its object by the look that the button comes to: each state has its grey level.
class ButtonTransition : public Behaviour {
  ENGINE_OBJECT(ButtonTransition, Behaviour);

 public:
  void Describe(Fields& f) override;

  Ref<UIGrayscale> gryascale;
  int32_t normalGray = 255;
  int32_t highlightedGray = 255;
  int32_t pressedGray = 255;
  int32_t disabledGray = 0;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Show(int32_t gray);

  Ref<ButtonEx> button_;
};

}  // namespace Velmora
