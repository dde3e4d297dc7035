#pragma once

#include <array>
#include <string_view>

#include "platform/math/vector.h"

namespace Engine {
class Canvas;
}

namespace Quorvel {

/// What both runtimes' click effects share: when a press calls for one, which one, and where it goes.
namespace ClickEffects {

inline constexpr std::string_view kBundle = "misc/clickeffect";
/// Taken in turn.
inline constexpr std::array<std::string_view, 3> kNames = {"clickeffect1.prefab", "clickeffect2.prefab",
                                                           "clickeffect3.prefab"};

/// The left button or the first touch went down this frame, over an interface element.
bool PressBeganOverInterface();
/// The mouse position in the local space of the canvas's rectangle, at depth 0.
Engine::Vector3 PointerIn(const Engine::Canvas& canvas);

}  // namespace ClickEffects
}  // namespace Quorvel
