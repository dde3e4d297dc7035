/*
 * Lets objects respond to buttons and toggles through listeners. ButtonActivator flips its objects
 * on a click or when a toggle turns on. ButtonEx turns the state changes of its base class into
 * events, and ButtonTransition subscribes to these to set a grey level for each look. Listeners
 * are added in OnCreate with the component as owner, and they test a Ref to it before acting.
 */
#include "velmora/ui/button_reactions.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/effect_materials.h"

namespace Velmora {

void ButtonActivator::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("objects", objects);
}

void ButtonActivator::OnCreate() {
  button_ = GetObject().GetComponent<Button>();
  toggle_ = GetObject().GetComponent<Toggle>();
  const Ref<ButtonActivator> self = this;
  // The button takes precedence: where both are present, the toggle gets no listener.
  if (button_) {
    button_->onClick.Add(
        [self] {
          if (self) self->Flip();
        },
        this);
  } else if (toggle_) {
    // Turning the toggle off leaves the objects as they are.
    toggle_->OnValueChanged().Add(
        [self](bool isOn) {
          if (self && isOn) self->Flip();
        },
        this);
  }
}

void ButtonActivator::Flip() {
  for (const Ref<SceneObject>& object : objects) {
    // Each object is flipped by its own flag, so a pair that is on and off becomes off and on. An
    // object listed twice ends as it began.
    if (object) object->SetActive(!object->ActiveSelf());
  }
}

void ButtonEx::DoStateTransition(State state, bool instant) {
  // The base transition goes first, so the listeners run after the button's own change of look has
  // been started.
  Super::DoStateTransition(state, instant);
  switch (state) {
    case State::Normal: return ToNormalEvent.InvokeGuarded();
    case State::Highlighted: return ToHighlightedEvent.InvokeGuarded();
    case State::Pressed: return ToPressedEvent.InvokeGuarded();
    case State::Disabled: return ToDisabledEvent.InvokeGuarded();
    // No event is raised for Selected, so a ButtonTransition keeps the grey level it showed last.
    case State::Selected: return;
  }
}

void ButtonTransition::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("gryascale", gryascale);
  f.Field("normalGray", normalGray);
  f.Field("highlightedGray", highlightedGray);
  f.Field("pressedGray", pressedGray);
  f.Field("disabledGray", disabledGray);
}

void ButtonTransition::OnCreate() {
  button_ = GetObject().GetComponent<ButtonEx>();
  if (!button_) return;
  const Ref<ButtonTransition> self = this;
  // Takes a pointer to the member, not its value, so the level is read when the event comes. A
  // pressedGray changed after OnCreate therefore counts at the next press.
  const auto show = [self](int32_t ButtonTransition::*gray) {
    return [self, gray] {
      if (self) self->Show(self.Get()->*gray);
    };
  };
  button_->ToNormalEvent.Add(show(&ButtonTransition::normalGray), this);
  button_->ToHighlightedEvent.Add(show(&ButtonTransition::highlightedGray), this);
  button_->ToPressedEvent.Add(show(&ButtonTransition::pressedGray), this);
  button_->ToDisabledEvent.Add(show(&ButtonTransition::disabledGray), this);
}

void ButtonTransition::OnEnable() {
  // Events raised earlier are not repeated, so the level is set from the button's present state.
  // Only normal and disabled are told apart here; highlighted and pressed wait for their next
  // event.
  if (button_) Show(button_->IsInteractable() ? normalGray : disabledGray);
}

void ButtonTransition::OnDestroy() {
  if (!button_) return;
  for (Listeners<>* event :
       {&button_->ToNormalEvent, &button_->ToHighlightedEvent, &button_->ToPressedEvent, &button_->ToDisabledEvent}) {
    // Matches the owner given to Add in OnCreate, so listeners that others put on the same events
    // remain.
    event->RemoveOwner(this);
  }
}

void ButtonTransition::Show(int32_t gray) {
  // The grey component refreshes its material only for a new level.
  if (gryascale && gryascale->GrayScale() != gray) gryascale->SetGrayScale(gray);
}

}  // namespace Velmora
