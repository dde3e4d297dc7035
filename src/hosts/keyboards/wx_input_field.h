#pragma once

#include "hosts/keyboards/host_keyboard.h"
#include "platform/input/events/events.h"
#include "platform/objects/component.h"

namespace Quorvel {

/// Shows the host's keyboard for the classic input field on the same object when that is clicked. On the plain web host
/// it adds the component that hands the field to the page's own text entry.
class WxInputField : public Component, public EventHandler {
  ENGINE_OBJECT(WxInputField, Component);

 public:
  EventKinds HandledEvents() const override { return {EventKind::PointerClick, EventKind::PointerExit}; }
  void OnPointerClick(PointerEvent&) override;
  void OnPointerExit(PointerEvent&) override;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  HostKeyboard::Field input;
};

}  // namespace Quorvel
