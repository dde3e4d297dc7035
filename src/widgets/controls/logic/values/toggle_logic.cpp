/*
 * Stores each toggle's state and keeps a group to one choice. A change enters through SetIsOn,
 * which settles the value with the group, then updates the look, then tells the listeners. The
 * group in turn calls SetIsOn on its other members, so listeners may run in the middle of either
 * class's work.
 */
#include "widgets/controls/logic/values/toggle_logic.h"

#include <algorithm>

namespace Engine {

void ToggleLogic::SetIsOn(bool value, bool sendCallback) {
  if (std::exchange(isOn_, value) == value) return;
  // Listeners that the group sets off may destroy this toggle, so the handle is tested again
  // before each later use.
  const Facet self = FacetOf(*this);
  if (ToggleGroupLogic* group = GetGroup(); group && group->IsGroupLive() && IsToggleLive()) {
    // The new value is already stored, so turning off the last toggle that is on finds none, and
    // the value goes back to true.
    if (!group->allowSwitchOff && !group->AnyTogglesOn()) isOn_ = true;
    if (isOn_) group->OnToggleOn(this, sendCallback);
  }
  if (self) OnStateSet();
  if (self && sendCallback) valueChangedEvent_.InvokeGuarded(isOn_);
}

void ToggleLogic::SetToggleGroup(ToggleGroupLogic* group) {
  LeaveGroup();
  group_ = group ? FacetOf(*group) : Facet<ToggleGroupLogic>{};
  if (!group || !IsToggleLive()) return;
  group->RegisterToggle(*this);
  if (isOn_) group->OnToggleOn(this, true);
}

void ToggleLogic::LeaveGroup() {
  // group_ stays set, so that JoinGroup can register with the same group again.
  if (group_) group_->UnregisterToggle(*this);
}

void ToggleLogic::AddClickListener(std::function<void(bool)> callback) {
  valueChangedEvent_.Clear();
  if (!callback) return;
  valueChangedEvent_.Add([callback = std::move(callback), isRunning = false](bool isOn) mutable {
    // Off is tested first, so that a turn to off leaves isRunning alone.
    if (!isOn || std::exchange(isRunning, true)) return;
    Guarded([&] { callback(true); });
    isRunning = false;
  });
}

void ToggleLogic::ResetToggle() {
  isOn_ = false;
  group_ = {};
  valueChangedEvent_.Clear();
}

void ToggleGroupLogic::RegisterToggle(ToggleLogic& toggle) {
  if (std::ranges::count(toggles_, &toggle, &Facet<ToggleLogic>::Get) == 0) toggles_.push_back(FacetOf(toggle));
}

void ToggleGroupLogic::UnregisterToggle(ToggleLogic& toggle) {
  std::erase_if(toggles_, [&](const Facet<ToggleLogic>& member) { return !member || member.Get() == &toggle; });
}

void ToggleGroupLogic::OnToggleOn(const ToggleLogic* toggle, bool sendCallback) {
  // A listener may turn another toggle on, which then has the last word, or change the members.
  const bool wasOn = toggle && toggle->GetIsOn();
  // Walks a copy, since listeners may register or unregister toggles meanwhile.
  for (const Facet<ToggleLogic>& member : std::vector(toggles_)) {
    if (wasOn && !toggle->GetIsOn()) return;
    if (member && member.Get() != toggle) member->SetIsOn(false, sendCallback);
  }
}

ToggleLogic* ToggleGroupLogic::FirstOn() const {
  for (const Facet<ToggleLogic>& member : toggles_)
    if (member && member->GetIsOn()) return member.Get();
  return nullptr;
}

bool ToggleGroupLogic::AnyTogglesOn() const { return FirstOn() != nullptr; }

void ToggleGroupLogic::EnsureValidState() {
  // With members off, on, on in order of joining, the second stays on and the third goes off.
  if (const ToggleLogic* first = FirstOn())
    OnToggleOn(first, true);
  else if (!allowSwitchOff && !toggles_.empty() && toggles_.front())
    toggles_.front()->SetIsOn(true, needDefaultSelectNotify);
}

void ToggleGroupLogic::ResetGroup() {
  allowSwitchOff = needDefaultSelectNotify = false;
  toggles_.clear();
}

}  // namespace Engine
