#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/controls/logic/pointer/click_helpers.h"

namespace Quorvel {

struct ButtonClickScaleItem {
  float clickUpScale = 1;
  float clickDownScale = 0.9f;

  void Describe(RecordFields& f);
};

/// Shrinks its node while the interactable control on it is pressed. It also makes sure that the node can be hit.
class RGUIButtonClickScale : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUIButtonClickScale, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnDisableInNodeTree() override;

  EventKinds HandledEvents() const override { return {EventKind::PointerDown, EventKind::PointerUp}; }
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent&) override { scale_.Lift(*node->transform); }

 private:
  PressScale scale_;
};

}  // namespace Quorvel
