/*
 * Ties the shared toggle logic to the engine's events. Clicks and submits flip the state through
 * SetIsOn, while enabling and disabling join and leave the group. OnStateSet shows the state
 * through the check mark's alpha.
 */
#include "widgets/controls/toggle.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/loop/player_loop.h"
#include "widgets/graphics/graphic.h"

namespace Engine {

void ToggleGroup::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("allowSwitchOff", allowSwitchOff);
  f.Field("needDefaultSelectNotify", needDefaultSelectNotify);
}

void ToggleGroup::OnEnable() {
  // Its toggles are enabled after it, so the check has to wait for them.
  const auto check = [this] {
    // Taking itself off the phase first makes the check run once for each enabling.
    PlayerLoop::On(Phase::PostLateUpdate).RemoveOwner(this);
    EnsureValidState();
  };
  PlayerLoop::On(Phase::PostLateUpdate).Add(check, this);
}

// A group disabled before that phase must drop its pending check, which holds a bare `this`.
void ToggleGroup::OnDisable() { PlayerLoop::On(Phase::PostLateUpdate).RemoveOwner(this); }
bool ToggleGroup::IsGroupLive() const { return IsActiveAndEnabled(); }

void Toggle::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("isOn", isOn_);
  f.Field("graphic", graphic_);
  // The field needs a typed reference, so a local one stands in and is assigned back in case Field
  // changed it.
  Ref<ToggleGroup> group = Group();
  f.Field("group", group);
  group_ = group.Get();
}

Graphic* Toggle::CheckMark() const { return graphic_.Get(); }

void Toggle::SetCheckMark(Graphic* graphic) {
  graphic_ = graphic;
  if (IsActiveAndEnabled()) OnStateSet();
}

void Toggle::OnPointerClick(PointerEvent& event) {
  if (MayReactTo(event)) SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEvent&) {
  if (MayReact()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Super::OnEnable();
  JoinGroup();
  OnStateSet();
}

void Toggle::OnDisable() {
  LeaveGroup();
  Super::OnDisable();
}

bool Toggle::IsToggleLive() const { return IsActiveAndEnabled(); }

void Toggle::OnStateSet() {
  // A template's graphic is left untouched.
  if (graphic_ && !GetObject().IsTemplate()) graphic_->SetCanvasRendererAlpha(isOn_ ? 1 : 0);
}

}  // namespace Engine
