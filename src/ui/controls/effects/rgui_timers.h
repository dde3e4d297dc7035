#pragma once

#include "platform/objects/callbacks/listeners.h"
#include "ui/controls/rgui_updating.h"
#include "widgets/controls/logic/frame_rate_meter.h"

namespace Quorvel {

struct FPSSamplerItem {
  FrameRateMeter meter;

  void Describe(RecordFields& f);
};

/// Reports the frame rate once per period. Disabling it only interrupts the measurement.
class RGUIFPSSampler : public RGUIUpdating {
  ENGINE_OBJECT(RGUIFPSSampler, RGUIUpdating);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override { meter = Record<FPSSamplerItem>(index).meter; }
  void OnAwakeInNodeTree() override { meter.Restart(); }
  void OnUpdate() override;

  FrameRateMeter meter;
  Listeners<int> FPSEvent;
};

struct DelaySetDisactiveItem {
  float delayTime = 5;

  void Describe(RecordFields& f) { f.Field("delayTime", delayTime); }
};

/// Deactivates its node so many seconds of real time after each enabling.
class RGUIDelaySetDisactive : public RGUIUpdating {
  ENGINE_OBJECT(RGUIDelaySetDisactive, RGUIUpdating);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override { item_ = {}; }
  void ReadInPool(int index) override { item_ = Record<DelaySetDisactiveItem>(index); }
  void OnEnableInNodeTree() override;
  void OnUpdate() override;

 private:
  DelaySetDisactiveItem item_;
  double timeStamp_ = 0;
};

}  // namespace Quorvel
