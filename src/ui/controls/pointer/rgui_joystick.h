#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/controls/logic/pointer/joystick_logic.h"

namespace Quorvel {

struct UIJoystickItem {
  LinkId visibleRoot = kNoLink;
  LinkId thumb = kNoLink;
  LinkId bg = kNoLink;
  JoystickSettings settings{.radius = 80, .eventInterval = 0.1f, .dynamicRange = 380, .dynamicRangeY = 380};

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The on-screen movement stick, fed by the bridge's touch events. From its awakening to its destruction it follows
/// touches, disabled or not; disabling stops only the drag updates and the thumb's return.
class RGUIUIJoystick : public RGUICom, public JoystickLogic {
  ENGINE_OBJECT(RGUIUIJoystick, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void OnLateUpdate() override { LateUpdateStick(); }

 private:
  Camera* StickCamera() const override;

  const UIJoystickItem* item_ = nullptr;
};

}  // namespace Quorvel
