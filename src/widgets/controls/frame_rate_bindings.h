#pragma once

#include "platform/script/script_module.h"

namespace Engine {

/// The members of a component with a FrameRateMeter `meter` and listeners `FPSEvent`.
template <class Sampler>
void BindFrameRateSampler(ScriptClass<Sampler> sampler) {
  sampler
      .Property(
          "SamplePeriod", [](Sampler& self) { return self.meter.samplePeriod; },
          [](Sampler& self, float seconds) { self.meter.samplePeriod = seconds; })
      .Property(
          "ThresholdDeltaTime", [](Sampler& self) { return self.meter.thresholdDeltaTime; },
          [](Sampler& self, float seconds) { self.meter.thresholdDeltaTime = seconds; })
      .Part("FPSEvent", &Sampler::FPSEvent);
}

}  // namespace Engine
