#pragma once

#include <string_view>

#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/animation/actor_anim_control.h"

namespace Quorvel {

/// A script's callback for a clip wait; none for nil.
inline ActorAnimControl::Callback ActorAnimCallback(const ScriptFunction& function) {
  if (!function) return nullptr;
  return [function] { function.Call(); };
}

/// The script members that both actor animation controllers have.
template <class Shell>
void BindActorAnimControl(ScriptClass<Shell>& c) {
  c.Method("PreActiveClip", [](Shell& self, std::string_view names, bool isForceRenderingOff,
                               const ScriptFunction& callback) {
     self.PreActiveClip(names, isForceRenderingOff, ActorAnimCallback(callback));
   }).Method("GetAnimationClipLength", &Shell::GetAnimationClipLength);
}

}  // namespace Quorvel
