#pragma once

#include <vector>

#include "platform/objects/callbacks/listeners.h"
#include "widgets/controls/logic/control_logic.h"

namespace Engine {

class ToggleGroupLogic;

/// An on/off state that may be one of a group's alternatives.
class ToggleLogic {
 public:
  bool GetIsOn() const { return isOn_; }
  /// In a group that forbids it, the last toggle that is on stays on, and its listeners hear true.
  void SetIsOn(bool value, bool sendCallback = true);

  ToggleGroupLogic* GetGroup() const { return group_.Get(); }
  /// Leaves the old group. A live toggle joins the new one, and turns the others off if it is on.
  void SetToggleGroup(ToggleGroupLogic* group);

  Listeners<bool>& OnValueChanged() { return valueChangedEvent_; }
  /// Replaces all listeners by one that hears only the turns to on, and none that it causes itself.
  void AddClickListener(std::function<void(bool)> callback);

 protected:
  ~ToggleLogic() = default;

  /// Active and enabled.
  virtual bool IsToggleLive() const = 0;
  /// Brings the look into line with a state that has just been set.
  virtual void OnStateSet() = 0;

  void JoinGroup() { SetToggleGroup(GetGroup()); }
  void LeaveGroup();
  void ResetToggle();

  bool isOn_ = false;
  Facet<ToggleGroupLogic> group_;

 private:
  Listeners<bool> valueChangedEvent_;
};

/// Keeps at most one of its toggles on, and unless `allowSwitchOff` at least one.
class ToggleGroupLogic {
 public:
  void RegisterToggle(ToggleLogic& toggle);
  void UnregisterToggle(ToggleLogic& toggle);
  /// Turns all the others off.
  void OnToggleOn(const ToggleLogic* toggle, bool sendCallback);
  bool AnyTogglesOn() const;
  /// Turns the first toggle on if one must be, or leaves only the first on of several.
  void EnsureValidState();

  bool allowSwitchOff = false;
  /// Whether the listeners hear of the toggle that `EnsureValidState` turns on.
  bool needDefaultSelectNotify = false;

 protected:
  ~ToggleGroupLogic() = default;

  void ResetGroup();

 private:
  friend class ToggleLogic;

  /// Active and enabled.
  virtual bool IsGroupLive() const = 0;
  ToggleLogic* FirstOn() const;

  std::vector<Facet<ToggleLogic>> toggles_;
};

}  // namespace Engine
