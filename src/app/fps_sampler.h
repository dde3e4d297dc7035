#pragma once

#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/loop/time.h"
#include "widgets/controls/logic/frame_rate_meter.h"

namespace Quorvel {

/// Reports the frame rate once per period. The root has one from the moment the scripts ask for it.
class FPSSampler : public Behaviour {
  ENGINE_OBJECT(FPSSampler, Behaviour);

 public:
  FrameRateMeter meter;
  Listeners<int> FPSEvent;

 private:
  void OnCreate() override { meter.Restart(); }
  void OnUpdate() override {
    if (const auto rate = meter.AddFrame(Time::UnscaledDeltaTime())) FPSEvent.InvokeGuarded(*rate);
  }
};

}  // namespace Quorvel
