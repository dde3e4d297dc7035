#include "platform/script/script_module.h"
#include "scene_components/actors/animation/actor_anim_bindings.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"

namespace Quorvel {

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
      .Method("Release", &C::Release)
      .Method("OnUpdate", &C::OnUpdate)
      .Property("animator", &C::GetAnimator, &C::SetAnimator)
      .Property("setting", &C::GetSetting, &C::SetSetting);
}

}  // namespace Quorvel
