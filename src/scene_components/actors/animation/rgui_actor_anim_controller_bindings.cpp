#include "platform/script/script_module.h"
#include "platform/script/script_value.h"
#include "scene_components/actors/animation/actor_anim_bindings.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"

namespace Quorvel {

namespace {

/// The state machine's controller playable, which scripts hand on and the controller has no use for: it asks the
/// animator itself what the layer plays.
using UnusedPlayable = const ScriptValue&;

}  // namespace

void BindActorAnimController(ScriptModule& globals) {
  using C = RGUIActorAnimController;
  auto c = globals.Class<C>("RGUIActorAnimController");
  BindActorAnimControl(c);
  c.Method("Clear", &C::Clear)
      .Method("SetLoadPriority", &C::SetLoadPriority)
      .Method("SetIsMainRole", &C::SetIsMainRole)
      .Method("SetIsInUI", &C::SetIsInUI)
      .Method("SetAnimatorIsAlwaysAnimate", &C::SetAnimatorIsAlwaysAnimate)
      .Method("IsActiveClipsAllLoaded", &C::IsActiveClipsAllLoaded)
      .Method("OnStateChange", [](C& self, int layerIndex, UnusedPlayable) { self.OnStateChange(layerIndex); })
      .Method("Release", &C::Release)
      .Method("OnUpdate", &C::OnUpdate)
      .Property("animator", &C::GetAnimator, &C::SetAnimator)
      .Property("setting", &C::GetSetting, &C::SetSetting);
}

}  // namespace Quorvel
