#pragma once

#include "platform/objects/callbacks/listeners.h"
#include "widgets/controls/selectable.h"

namespace Engine {

/// The classic button: calls its listeners on a left click or a submit.
class Button : public Selectable {
  ENGINE_OBJECT(Button, Selectable);

 public:
  void Press() {
    if (MayReact()) onClick.InvokeGuarded();
  }

  EventKinds HandledEvents() const override { return kClickableEvents; }
  void OnPointerClick(PointerEvent& event) override {
    if (event.button == MouseButton::Left) Press();
  }
  void OnSubmit(BaseEvent&) override { Press(); }

  Listeners<> onClick;
};

}  // namespace Engine
