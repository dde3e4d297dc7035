#include "platform/input/events/gestures.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/graphics/screen.h"
#include "platform/gui/gui.h"
#include "platform/input/devices/input.h"
#include "platform/input/events/raycaster.h"

namespace Engine {
namespace {

/// A finger that stays within this many pixels of its start is tapping, not swiping.
constexpr float kStationaryTolerance = 15;
/// Held for longer than this, in seconds, it is no simple tap.
constexpr float kLongestTap = 1;

struct Finger {
  Gesture gesture;
  bool hasMoved = false;
  /// It has been half of a pinch, so lifting the other finger does not make it a swipe or a tap.
  bool isPaired = false;
  bool isOver = false;
};

std::array<Gestures::Event, size_t(GestureType::Pinch) + 1> events;
std::vector<Finger> fingers;
/// Recognised first and raised afterwards, so that a listener may do anything, even reset the recogniser.
std::vector<Gesture> recognised;
std::optional<Gesture> current;

Gesture& Report(GestureType type, const Finger& finger) {
  Gesture& gesture = recognised.emplace_back(finger.gesture);
  gesture.type = type;
  gesture.touchCount = Input::TouchCount();
  return gesture;
}

void Start(const Touch& touch) {
  Finger& finger = fingers.emplace_back();
  finger.gesture.fingerIndex = touch.fingerId;
  finger.gesture.startPosition = finger.gesture.position = touch.position;
  // The GUI draws over everything, the game's interface included, and measures from the top.
  const bool isUnderGui = Gui::Covers({touch.position.x, static_cast<float>(Screen::Height()) - touch.position.y});
  finger.gesture.isOverInterface = isUnderGui || Raycasters::IsRaycastHitAny(touch.position);
  Report(GestureType::TouchStart, finger);
}

void Follow(Finger& finger, const Touch& touch, float deltaTime) {
  Gesture& gesture = finger.gesture;
  gesture.deltaPosition = touch.position - gesture.position;
  gesture.position = touch.position;
  gesture.actionTime += deltaTime;
  finger.hasMoved |= Distance(gesture.position, gesture.startPosition) > kStationaryTolerance;
  finger.isOver = touch.IsOver();
  if (touch.phase == TouchPhase::Canceled) return (void)Report(GestureType::Cancel, finger);
  if (!finger.isOver) return (void)Report(GestureType::TouchDown, finger);
  if (!gesture.isOverInterface && !finger.hasMoved && !finger.isPaired && gesture.actionTime <= kLongestTap)
    Report(GestureType::SimpleTap, finger);
  Report(GestureType::TouchUp, finger);
}

void RecogniseSwipe(const Finger& finger) {
  if (!finger.hasMoved || finger.isPaired || finger.gesture.deltaPosition == Vector2{}) return;
  Report(GestureType::Swipe, finger).swipeVector = finger.gesture.deltaPosition;
  Raycasters::UseRycastStopOptimizeInGestureSwipe(finger.gesture.fingerIndex);
}

void RecognisePinch(Finger& first, Finger& second) {
  first.isPaired = second.isPaired = true;
  const Gesture& a = first.gesture;
  const Gesture& b = second.gesture;
  const float change =
      Distance(a.position, b.position) - Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
  if (change == 0 || !(first.hasMoved || second.hasMoved)) return;
  Gesture& pinch = Report(GestureType::Pinch, first);
  pinch.position = (a.position + b.position) / 2;
  pinch.deltaPinch = change;
}

/// A thumb on the interface does not count, so the other hand can still swipe.
void RecogniseMovement() {
  Finger* first = nullptr;
  for (Finger& finger : fingers) {
    if (finger.gesture.isOverInterface) continue;
    if (first) return RecognisePinch(*first, finger);
    first = &finger;
  }
  if (first) RecogniseSwipe(*first);
}

}  // namespace

Gestures::Event& Gestures::On(GestureType type) { return events.at(size_t(type)); }
const Gesture* Gestures::Current() { return current ? &*current : nullptr; }

void Gestures::Update(float unscaledDeltaTime) {
  recognised.clear();
  current.reset();
  for (const Touch& touch : Input::Touches()) {
    const auto known = std::ranges::find(fingers, touch.fingerId, [](Finger& f) { return f.gesture.fingerIndex; });
    if (known != fingers.end())
      Follow(*known, touch, unscaledDeltaTime);
    else if (touch.phase == TouchPhase::Began)
      Start(touch);
    if (touch.IsOver()) Raycasters::UnUseRycastStopOptimizeInGestureSwipe(touch.fingerId);
  }
  std::erase_if(fingers, [](const Finger& finger) { return finger.isOver; });
  RecogniseMovement();

  for (size_t i = 0; i < recognised.size(); ++i) {
    const Gesture gesture = recognised[i];
    current = gesture;
    On(gesture.type).InvokeGuarded(gesture);
  }
}

void Gestures::Reset() {
  for (Event& event : events) event.Clear();
  fingers.clear();
  recognised.clear();
  current.reset();
}

}  // namespace Engine
