#pragma once

#include <functional>

#include "velmora/core/asset_id.h"
#include "widgets/controls/event_trigger.h"

namespace Velmora {

/// Hands its object's events to callbacks that are subscribed by kind of event.
class EventTriggerListener : public EventTrigger, public EventChains {
  ENGINE_OBJECT(EventTriggerListener, EventTrigger);

 private:
  void Raise(EventKind kind, BaseEvent& event) override { RaiseChain(*this, kind, event); }
};

/// Asks for a sound when its object is clicked.
class ClickSound : public Behaviour, public EventHandler {
  ENGINE_OBJECT(ClickSound, Behaviour);

 public:
  using ClickDelegate = std::function<void(const std::string& bundleName, const std::string& assetName)>;

  /// Plays the sound. The root sets it once the scripts run, unless the entity runtime is on.
  static inline ClickDelegate OnClick;

  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override;
  void Describe(Fields& f) override;

  AssetID audioAsset;
};

}  // namespace Velmora
