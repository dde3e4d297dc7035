#pragma once

#include <initializer_list>
#include <string_view>

namespace Engine {

/// The shape of a tween's progress over time. The numbers are stored in content.
enum class Ease {
  Unset,
  Linear,
  // clang-format off
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
  // clang-format on
};

// clang-format off
inline const std::initializer_list<std::string_view> kEaseNames{
    "Unset", "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash"};
// clang-format on

/// What `Ease::Unset` and unknown numbers stand for.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The progress at `time`, which runs from 0 to 1. Every curve gives exactly 0 and 1 at the ends; the elastic and back
/// curves overshoot in between, and the flash curves go there, back and there again.
float EvaluateEase(Ease ease, float time);

}  // namespace Engine
