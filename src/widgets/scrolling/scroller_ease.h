#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace Engine {

// clang-format off
/// The curves of a scroller's jumps. The numbers are stored in content.
enum class TweenType : int32_t {
  immediate, linear, spring,
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
};

inline const std::initializer_list<std::string_view> kTweenTypeNames{
    "immediate", "linear", "spring",
    "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine", "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc", "easeInBounce", "easeOutBounce", "easeInOutBounce",
    "easeInBack", "easeOutBack", "easeInOutBack", "easeInElastic", "easeOutElastic", "easeInOutElastic"};
// clang-format on

/// The position at `t`, which runs from 0 to 1. Nothing for `immediate` and for numbers that name no curve.
std::optional<float> EaseBetween(TweenType type, float start, float end, float t);

}  // namespace Engine
