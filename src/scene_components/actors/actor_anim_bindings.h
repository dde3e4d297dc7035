#pragma once

#include "platform/script/script_function.h"
#include "scene_components/actors/actor_anim_control.h"

namespace Quorvel {

/// A script's callback for a clip wait; none for nil.
inline ActorAnimControl::Callback ActorAnimCallback(const ScriptFunction& function) {
  if (!function) return nullptr;
  return [function] { function.Call(); };
}

}  // namespace Quorvel
