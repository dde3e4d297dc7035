/*
 * Holds two components driven by updates: one turns frame times into a rate for its listeners, the
 * other switches its node off once a deadline has passed.
 */
#include "ui/controls/effects/rgui_timers.h"

#include "entity/components/inspector_rows.h"
#include "platform/objects/loop/time.h"

namespace Quorvel {

void FPSSamplerItem::Describe(RecordFields& f) {
  f.Field("samplePeriod", meter.samplePeriod);
  f.Field("thresholdDeltaTime", meter.thresholdDeltaTime);
}

void RGUIFPSSampler::Release() {
  meter = {};
  FPSEvent.Clear();
}

void RGUIFPSSampler::OnUpdate() {
  // AddFrame gives a rate only when one is due, so listeners are not called on other frames.
  // Unscaled time keeps slow motion out of the measurement.
  if (const auto rate = meter.AddFrame(Time::UnscaledDeltaTime())) FPSEvent.InvokeGuarded(*rate);
}

void RGUIDelaySetDisactive::OnEnableInNodeTree() {
  // Set before the base class handles the enabling, so that no update can see an old deadline.
  // Enabled at 12 seconds with a delay of 5, the node goes at 17.
  timeStamp_ = Time::PreciseRealTime() + item_.delayTime;
  Super::OnEnableInNodeTree();
}

void RGUIDelaySetDisactive::OnUpdate() {
  if (Time::PreciseRealTime() >= timeStamp_) node->SetGoActive(false);
}

void RGUIDelaySetDisactive::GetInspectorInfo(InspectorRows& rows) const { rows.Float("delayTime", item_.delayTime); }

void RGUIFPSSampler::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("samplePeriod", meter.samplePeriod);
  rows.Float("thresholdDeltaTime", meter.thresholdDeltaTime);
}

}  // namespace Quorvel
