#pragma once

#include "platform/input/events/events.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

class UIDataAttach;

/// Plays a sound from its window's strings through the host's audio on every click of its object, when content comes
/// from bundles.
class ButtonClickSound : public Behaviour, public EventHandler {
  ENGINE_OBJECT(ButtonClickSound, Behaviour);

 public:
  int16_t GetPathStrId() const { return pathStrId; }

  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent&) override;

  void Describe(Fields& f) override;

  Ref<UIDataAttach> dataAttach;
  int16_t pathStrId = 0;
};

}  // namespace Quorvel
