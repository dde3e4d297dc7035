#pragma once

#include <optional>

#include "platform/math/vector.h"

namespace Quorvel {

/// The resolution adapters of both kinds.

/// A screen wider than the reference resolution scales the interface by its height (1), any other by its width (0).
float MatchWidthOrHeightFor(Engine::Vector2 screen, Engine::Vector2 reference);

/// The uniform scale at which a picture of `size` covers `room` with its aspect kept. Unless it may shrink, it is never
/// below 1, so the picture is not shown smaller than itself. Nothing while either has no area.
std::optional<float> CoverScale(Engine::Vector2 room, Engine::Vector2 size, bool mayShrink);

}  // namespace Quorvel
