#pragma once

#include "platform/input/events/events.h"
#include "platform/objects/facet.h"

// The classes of this folder hold what a control does, once. The classic widget and the entity component each derive
// from one, beside their component base, and add their own life cycle, stored form and look.
namespace Engine {

/// What every selectable control handles, whether or not it does anything with it.
inline constexpr EventKinds kSelectableEvents{EventKind::Move,         EventKind::PointerDown, EventKind::PointerUp,
                                              EventKind::PointerEnter, EventKind::PointerExit, EventKind::Select,
                                              EventKind::Deselect};
/// Those of buttons and toggles.
inline constexpr EventKinds kClickableEvents =
    kSelectableEvents | EventKinds{EventKind::PointerClick, EventKind::Submit};

/// A handle to the component that derives from `logic`. Take one before calling a listener, which may destroy it.
template <class Logic>
Facet<Logic> FacetOf(Logic& logic) {
  return {dynamic_cast<Object&>(logic), logic};
}

/// The way in which the value of a slider or scrollbar grows.
enum class SlideDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
inline const std::initializer_list<std::string_view> kSlideDirectionNames{"LeftToRight", "RightToLeft", "BottomToTop",
                                                                          "TopToBottom"};

/// 0 is horizontal, 1 vertical.
constexpr int AxisOf(SlideDirection direction) {
  return direction == SlideDirection::BottomToTop || direction == SlideDirection::TopToBottom;
}

constexpr bool IsReversed(SlideDirection direction) {
  return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
}

}  // namespace Engine
