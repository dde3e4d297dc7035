/*
 * Joins Selectable's states and look to the scrolling logic, and declares which events the
 * scrollbar handles.
 */
#pragma once

#include "widgets/controls/logic/values/scrollbar_logic.h"
#include "widgets/controls/selectable.h"

namespace Engine {

/// The classic scrollbar.
class Scrollbar : public Selectable, public ScrollbarLogic {
  ENGINE_OBJECT(Scrollbar, Selectable);

 public:
  EventKinds HandledEvents() const override { return kEvents; }
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  // Lifts the minimum distance for a drag, so that even a small movement of the pointer moves the
  // handle.
  void OnInitializePotentialDrag(PointerEvent& event) override { event.useDragThreshold = false; }
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnMove(MoveEvent& event) override;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
