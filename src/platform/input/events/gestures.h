#pragma once

#include "platform/math/vector.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {

enum class GestureType { None, TouchStart, TouchDown, TouchUp, Cancel, SimpleTap, Swipe, Pinch };

/// What one finger, or a pinching pair, did in this frame. Positions are screen pixels.
struct Gesture {
  GestureType type = GestureType::None;
  int fingerIndex = 0;
  /// How many fingers are on the screen.
  int touchCount = 0;
  Vector2 startPosition;
  Vector2 position;
  Vector2 deltaPosition;
  /// A swipe's movement in this frame.
  Vector2 swipeVector;
  /// How much further apart a pinch's fingers are than in the last frame.
  float deltaPinch = 0;
  /// Seconds since the finger came down.
  float actionTime = 0;
  /// The finger came down on the interface.
  bool isOverInterface = false;
};

/// Recognises gestures in `Input`'s touches; the left mouse button is finger 0. Main thread only.
///
/// Every finger reports its start, a `TouchDown` in each later frame, and then its up or cancel. Taps, swipes and
/// pinches come only from fingers that did not start on the interface, so that a button never also clicks the ground.
class Gestures {
 public:
  using Event = Listeners<const Gesture&>;

  static Event& On(GestureType type);
  /// The last gesture of this frame; null when no finger is down.
  static const Gesture* Current();

  /// Call once per frame, after `Input::BeginFrame`.
  static void Update(float unscaledDeltaTime);
  /// Forgets every finger and listener.
  static void Reset();
};

}  // namespace Engine
