#pragma once

#include <optional>

#include "widgets/controls/logic/control_logic.h"

// The geometry that sliders and scrollbars share: a part that slides along its parent's rectangle.
namespace Engine {

class RectTransform;

/// The rectangle that `part` slides in; null when there is no part or its parent has none.
RectTransform* TrackOf(const RectTransform* part);

/// Stretches `part` over its track from `from` to `to`, which are fractions counted in `direction`.
void SpanTrack(RectTransform& part, SlideDirection direction, float from, float to);

/// Where the press landed in the handle's own space; nothing when it missed the handle.
std::optional<Vector2> GrabPoint(const RectTransform& handle, const PointerEvent& event);

}  // namespace Engine
