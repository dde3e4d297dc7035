#pragma once

#include "widgets/controls/logic/values/slider_logic.h"
#include "widgets/controls/selectable.h"

namespace Engine {

/// The classic slider. It starts with the range 0 to 1.
class Slider : public Selectable, public SliderLogic {
  ENGINE_OBJECT(Slider, Selectable);

 public:
  Slider() { maxValue = 1; }

  /// Clamps the value and places the fill and handle, after a direct change of range, direction or parts.
  void Refresh(bool sendCallback = true);

  EventKinds HandledEvents() const override { return kEvents; }
  void OnPointerDown(PointerEvent& event) override;
  void OnInitializePotentialDrag(PointerEvent& event) override { event.useDragThreshold = false; }
  void OnDrag(PointerEvent& event) override;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;

 private:
  void OnValueStored() override { ExcuteUpdateVirtualsShow(); }
  bool TryFillImage(float amount) override;
};

}  // namespace Engine
