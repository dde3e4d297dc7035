/*
 * Collects device events in a queue and replays them at the start of a frame into the mouse, touch
 * and key state that the Input getters read. Each Take applies one event or refuses it; a refusal
 * stops the replay, so that event and those behind it wait in order for the next frame. This
 * spreads a quick press and release over two frames. Mouse and touch feed each other: a left press
 * creates an indirect touch, and the first finger down drives the mouse.
 */
#include "platform/input/devices/input.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "platform/canvas/text/utf16.h"
#include "platform/input/devices/input_frame.h"

namespace Engine {
namespace {

// A real finger may carry the same id; the touch type tells the two apart.
constexpr int kMouseFinger = 0;

// Held state plus the changes of the current frame, for buttons and keys alike. Indices out of
// range read as false and are ignored by Set.
template <size_t Count>
class Switches {
 public:
  void BeginFrame() {
    pressed_.reset();
    released_.reset();
  }

  // Repeating the present state changes nothing. Down and up within one frame leave the switch not
  // held, with both pressed and released set.
  void Set(size_t index, bool down) {
    if (index >= Count || held_[index] == down) return;
    held_[index] = down;
    (down ? pressed_ : released_)[index] = true;
  }

  bool Held(size_t index) const { return index < Count && held_[index]; }
  bool Pressed(size_t index) const { return index < Count && pressed_[index]; }
  bool Released(size_t index) const { return index < Count && released_[index]; }
  bool AnyChanged() const { return pressed_.any() || released_.any(); }

 private:
  std::bitset<Count> held_, pressed_, released_;
};

/// Each `Take` applies one event, or answers false when the event has to wait for the next frame.
struct Devices {
  std::vector<DeviceEvent> queue;
  Vector2 mousePosition{};
  Vector2 wheel{};
  bool mouseInUse = false;
  bool interrupted = false;
  Switches<kMouseButtonCount> buttons;
  Switches<kKeyCodeCount> keys;
  std::vector<Touch> touches;
  // The finger that currently moves the mouse. While it is set, real mouse moves and buttons are
  // dropped.
  std::optional<int> mouseDrivingFinger;
  std::vector<KeyEvent> keyEvents;
  size_t keyEventsRead = 0;
  std::string composition;
  float deltaTime = 0;

  void BeginFrame(float unscaledDeltaTime) {
    deltaTime = unscaledDeltaTime;
    wheel = {};
    interrupted = false;
    buttons.BeginFrame();
    keys.BeginFrame();
    keyEvents.clear();
    keyEventsRead = 0;
    // Touches that ended stay visible for the frame in which they ended and are removed here,
    // before new events are applied.
    std::erase_if(touches, [](const Touch& touch) { return touch.IsOver(); });
    for (Touch& touch : touches) {
      touch.phase = TouchPhase::Stationary;
      touch.deltaPosition = {};
      touch.deltaTime = deltaTime;
    }
    // With a button press and its release both queued, the press is taken now, the release
    // refuses, and the erase below removes just the press.
    auto next = queue.begin();
    while (next != queue.end() && std::visit([this](const auto& event) { return Take(event); }, *next)) ++next;
    queue.erase(queue.begin(), next);
  }

  // The pointer goes stale as soon as touches grows or is erased from.
  Touch* FindTouch(int finger) {
    const auto found = std::ranges::find(touches, finger, &Touch::fingerId);
    return found == touches.end() ? nullptr : &*found;
  }

  Touch* MouseTouch() {
    Touch* touch = FindTouch(kMouseFinger);
    return touch && touch->type == TouchType::Indirect ? touch : nullptr;
  }

  void BeginTouch(int finger, Vector2 position, TouchType type) {
    touches.push_back({.fingerId = finger,
                       .position = position,
                       .rawPosition = position,
                       .deltaTime = deltaTime,
                       .tapCount = 1,
                       .type = type,
                       .pressure = 1,
                       .maximumPossiblePressure = 1});
  }

  static void MoveTouch(Touch& touch, Vector2 position, TouchPhase phase) {
    // Moves within a frame add up: from 0 to 3 and then to 5 gives a delta of 5.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    touch.phase = phase;
  }

  bool Take(const Device::MouseMove& event) {
    if (mouseDrivingFinger) return true;
    // A move after a button change waits, so that the press or release is seen at the position
    // where it happened.
    if (buttons.AnyChanged()) return false;
    mouseInUse = true;
    mousePosition = event.position;
    if (Touch* touch = MouseTouch()) MoveTouch(*touch, mousePosition, TouchPhase::Moved);
    return true;
  }

  bool Take(const Device::MouseButtonChange& event) {
    if (mouseDrivingFinger) return true;
    // At most one button change is applied per frame, which keeps a fast click from collapsing
    // into a single frame.
    if (buttons.AnyChanged()) return false;
    mouseInUse = true;
    buttons.Set(size_t(event.button), event.down);
    if (event.button != MouseButton::Left) return true;
    // Without this touch, code that reads touches would not notice the mouse. No second one is
    // made if finger 0 is already present.
    if (event.down && !FindTouch(kMouseFinger)) BeginTouch(kMouseFinger, mousePosition, TouchType::Indirect);
    if (Touch* touch = MouseTouch(); touch && !event.down) touch->phase = TouchPhase::Ended;
    return true;
  }

  bool Take(const Device::Wheel& event) {
    wheel += event.delta;
    return true;
  }

  bool Take(const Device::Finger& event) {
    Touch* touch = FindTouch(event.id);
    // The began phase has to last a whole frame, and an id used again has to wait until its
    // finished touch is removed.
    if (touch && (touch->phase == TouchPhase::Began || touch->IsOver())) return false;
    if (touch && touch->type == TouchType::Indirect) return true;
    if (touch) {
      // A second began for a finger already down counts as a move. Moves and ends of an unknown
      // finger fall through and are dropped.
      MoveTouch(*touch, event.position, event.phase == TouchPhase::Began ? TouchPhase::Moved : event.phase);
    } else if (event.phase == TouchPhase::Began) {
      // Only a finger that lands while there are no other touches takes over the mouse.
      if (touches.empty()) mouseDrivingFinger = event.id;
      BeginTouch(event.id, event.position, TouchType::Direct);
      // Points to the new element, since the lookup above found none.
      touch = &touches.back();
    }
    if (touch && mouseDrivingFinger == event.id) DriveMouse(*touch);
    return true;
  }

  void DriveMouse(const Touch& touch) {
    mouseInUse = false;
    mousePosition = touch.position;
    // The left button follows the touch: down while it lasts, up once it is over, when the mouse
    // is handed back.
    buttons.Set(size_t(MouseButton::Left), !touch.IsOver());
    if (touch.IsOver()) mouseDrivingFinger.reset();
  }

  KeyEvent WithModifiers(KeyEvent event) const {
    const auto either = [this](KeyCode left, KeyCode right) {
      return keys.Held(size_t(left)) || keys.Held(size_t(right));
    };
    event.shift = either(KeyCode::LeftShift, KeyCode::RightShift);
    event.control = either(KeyCode::LeftControl, KeyCode::RightControl);
    event.alt = either(KeyCode::LeftAlt, KeyCode::RightAlt);
    event.command = either(KeyCode::LeftCommand, KeyCode::RightCommand);
    return event;
  }

  bool Take(const Device::Key& event) {
    // Set comes first so that the entry's modifiers include this very key: pressing Shift reports
    // shift as true. A repeated key-down leaves the switch alone but still adds an entry.
    keys.Set(size_t(event.key), event.down);
    KeyEvent entry;
    entry.type = event.down ? KeyEvent::Type::KeyDown : KeyEvent::Type::KeyUp;
    entry.key = event.key;
    // Windows report no text for these keys, yet a multi-line field has to receive their characters.
    if (event.key == KeyCode::Return || event.key == KeyCode::KeypadEnter) entry.character = U'\n';
    if (event.key == KeyCode::Tab) entry.character = U'\t';
    keyEvents.push_back(WithModifiers(std::move(entry)));
    return true;
  }

  bool Take(const Device::Text& event) {
    composition.clear();
    const std::u16string text = ToUtf16(event.text);
    for (size_t i = 0; i < text.size(); ++i) {
      // One entry per code point: U+1F600 takes two UTF-16 units, and its low half is skipped
      // because the high half already yielded the whole character.
      if (!IsLowSurrogate(text[i])) keyEvents.push_back(WithModifiers({.character = CodePointAt(text, i)}));
    }
    return true;
  }

  bool Take(const Device::Composition& event) {
    composition = event.text;
    keyEvents.emplace_back();  // A stroke with no character makes a focused field redraw.
    return true;
  }

  bool Take(const Device::FocusLost&) {
    const auto isNew = [](const Touch& touch) { return touch.phase == TouchPhase::Began; };
    // A press or touch that began this frame stays visible before everything is let go.
    if (buttons.AnyChanged() || std::ranges::any_of(touches, isNew)) return false;
    for (size_t button = 0; button < kMouseButtonCount; ++button) buttons.Set(button, false);
    // Releases may not arrive without focus, so all keys are let go here, or they would stay held.
    for (size_t key = 0; key < kKeyCodeCount; ++key) keys.Set(key, false);
    for (Touch& touch : touches)
      if (!touch.IsOver()) touch.phase = TouchPhase::Canceled;
    mouseDrivingFinger.reset();
    interrupted = true;
    return true;
  }
};

// The single state behind all Input functions.
Devices devices;

}  // namespace

void Input::Push(DeviceEvent event) {
  // Nothing changes for readers until BeginFrame applies the queue.
  devices.queue.push_back(std::move(event));
  JoinInputToFrame();
}

void Input::BeginFrame(float unscaledDeltaTime) { devices.BeginFrame(unscaledDeltaTime); }
// Also discards queued events, and reports no releases for what was held.
void Input::Reset() { devices = {}; }

Vector2 Input::MousePosition() { return devices.mousePosition; }
Vector2 Input::MouseScrollDelta() { return devices.wheel; }
bool Input::IsMouseInUse() { return devices.mouseInUse; }
bool Input::WasInterrupted() { return devices.interrupted; }
bool Input::GetMouseButton(MouseButton button) { return devices.buttons.Held(size_t(button)); }
bool Input::GetMouseButtonDown(MouseButton button) { return devices.buttons.Pressed(size_t(button)); }
bool Input::GetMouseButtonUp(MouseButton button) { return devices.buttons.Released(size_t(button)); }

// The span views the live vector, so use it before the next BeginFrame or Reset.
std::span<const Touch> Input::Touches() { return devices.touches; }
int Input::TouchCount() { return int(devices.touches.size()); }
Touch Input::GetTouch(int index) { return index >= 0 && index < TouchCount() ? devices.touches[index] : Touch{}; }

bool Input::GetKey(KeyCode key) { return devices.keys.Held(size_t(key)); }
bool Input::GetKeyDown(KeyCode key) { return devices.keys.Pressed(size_t(key)); }
bool Input::GetKeyUp(KeyCode key) { return devices.keys.Released(size_t(key)); }

std::optional<KeyEvent> Input::PopKeyEvent() {
  if (devices.keyEventsRead == devices.keyEvents.size()) return std::nullopt;
  // Each entry is handed out once, to whoever asks first. Unread ones are discarded by the next
  // BeginFrame.
  return std::move(devices.keyEvents[devices.keyEventsRead++]);
}

// Bypasses the queue, so the entry can be read at once, but it is lost if BeginFrame runs before
// anyone reads it.
void Input::PushKeyEvent(KeyEvent event) { devices.keyEvents.push_back(std::move(event)); }
const std::string& Input::CompositionString() { return devices.composition; }

}  // namespace Engine
