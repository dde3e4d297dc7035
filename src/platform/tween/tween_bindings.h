#pragma once

#include "platform/script/script_module.h"
#include "platform/tween/tween.h"

namespace Engine {

/// Registers the module "Engine.Tweening", and the tweens of transforms, cameras and canvas groups as their members.
void BindTweens(ScriptModule& globals);

/// The entity runtime fills this slot, to end the scripts' tweens together with the nodes that they animate.
inline void (*scriptTweenBinder)(Tween&, Object& animated) = nullptr;

/// Every tween that a script starts on a component passes through here.
inline Tween& BindScriptTween(Tween& tween, Object& animated) {
  if (scriptTweenBinder) scriptTweenBinder(tween, animated);
  return tween;
}

namespace Detail {

template <auto Start, class Owner, class... Args>
constexpr auto ScriptTween(Tween& (*)(Owner&, Args...)) {
  return +[](Owner& owner, Args... args) -> Tween& { return BindScriptTween(Start(owner, args...), owner); };
}

template <auto Start, class Owner, class... Args>
constexpr auto SnappingScriptTween(Tween& (*)(Owner&, Args...)) {
  return +[](Owner& owner, Args... args, std::optional<bool> snapping) -> Tween& {
    return BindScriptTween(Start(owner, args...).SetSnapping(snapping.value_or(false)), owner);
  };
}

}  // namespace Detail

/// The script method for a function `Tween& Start(Component&, ...)`.
template <auto Start>
inline constexpr auto kScriptTween = Detail::ScriptTween<Start>(Start);

/// The same with one more argument, `snapping`, which may be left out.
template <auto Start>
inline constexpr auto kSnappingScriptTween = Detail::SnappingScriptTween<Start>(Start);

}  // namespace Engine
