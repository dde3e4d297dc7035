#pragma once

#include "platform/objects/behaviour.h"
#include "widgets/controls/logic/pointer/joystick_logic.h"

namespace Engine {

class Canvas;

/// The classic on-screen movement stick, fed by the host page's touches or by the gestures. From its awakening to its
/// destruction it follows touches; disabling stops only the drag updates and the thumb's return.
class UIJoystick : public Behaviour, public JoystickLogic {
  ENGINE_OBJECT(UIJoystick, Behaviour);

 public:
  UIJoystick() { settings = {.radius = 80, .eventInterval = 0.1f, .dynamicRange = 380, .dynamicRangeY = 380}; }

  /// The scripts' own flag; the stick does not read it.
  bool dontStopRaycast = false;

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;
  void OnStart() override { RememberRestPlace(); }
  void OnDestroy() override;
  void OnUpdate() override;
  void OnLateUpdate() override { LateUpdateStick(); }

 private:
  Camera* StickCamera() const override;

  Ref<Canvas> canvas_;
};

}  // namespace Engine
