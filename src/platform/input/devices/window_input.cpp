/*
 * Carries SDL's events into the `Input` queue and backs the clipboard and the input method. While
 * a `WindowInput` exists, an SDL event watch hands events to `Translate`, which converts key
 * codes, finger ids and coordinates and pushes the result for the next `Input::BeginFrame`. Finger
 * slots, composition state and the local clipboard belong to the file rather than to a
 * `WindowInput`. Without SDL video, the clipboard and input method calls work on that state alone.
 */
#include "platform/input/devices/window_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/graphics/screen.h"
#include "platform/input/devices/input.h"
#include "platform/input/devices/text_input.h"

namespace Engine {
namespace {

// Keys whose SDL codes lie beyond ASCII and so cannot be cast. The back key of a phone acts as
// Escape.
constexpr std::pair<SDL_Keycode, KeyCode> kNamedKeys[] = {
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LGUI, KeyCode::LeftCommand},
    {SDLK_RGUI, KeyCode::RightCommand},
    {SDLK_AC_BACK, KeyCode::Escape},
};

/// SDL's finger ids are arbitrary; a finger's place here is the small number that the engine uses.
std::array<std::optional<std::pair<SDL_TouchID, SDL_FingerID>>, 10> fingerSlots;

std::string localClipboard;
CompositionMode compositionMode = CompositionMode::Auto;
Vector2 compositionCursor;

bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Up to Delete both sides use ASCII, so the number carries over, even for a character without a
// `KeyCode` name such as `!`. The function keys are consecutive on both sides: F3 is F1 plus 2.
KeyCode ToKeyCode(SDL_Keycode key) {
  if (key >= 0 && key <= SDLK_DELETE) return KeyCode(key);
  if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + key - SDLK_F1);
  for (const auto& [sdlKey, code] : kNamedKeys)
    if (sdlKey == key) return code;
  return KeyCode::None;
}

/// On dense displays a window has more pixels than units.
Vector2 PixelsPerUnit(SDL_Window* window) {
  int width = 0, height = 0;
  if (window) SDL_GetWindowSize(window, &width, &height);
  // A screen 1600 pixels wide in a window of 800 units gives 2. A missing window or a zero size
  // gives 1, which avoids a division by zero.
  return width > 0 && height > 0 ? Vector2{Screen::Size().x / width, Screen::Size().y / height} : Vector2::One();
}

void MoveMouse(Uint32 windowId, int x, int y) {
  const Vector2 scale = PixelsPerUnit(SDL_GetWindowFromID(windowId));
  // SDL counts y downwards from the top: at scale 2 on a screen 1200 pixels high, y = 100 becomes
  // 1200 - 200 = 1000.
  Input::Push(Device::MouseMove{{x * scale.x, Screen::Size().y - y * scale.y}});
}

void OnMouseButton(const SDL_MouseButtonEvent& event) {
  // SDL also makes mouse events out of touches, which `OnFinger` already reports. Side buttons
  // have higher numbers and are dropped.
  if (event.which == SDL_TOUCH_MOUSEID || event.button > SDL_BUTTON_RIGHT) return;
  const MouseButton button = event.button == SDL_BUTTON_LEFT    ? MouseButton::Left
                             : event.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                                                : MouseButton::Middle;
  // The position is queued ahead of the button, so the press lands where the click was made.
  MoveMouse(event.windowID, event.x, event.y);
  Input::Push(Device::MouseButtonChange{button, event.type == SDL_MOUSEBUTTONDOWN});
}

void OnFinger(const SDL_TouchFingerEvent& event, TouchPhase phase) {
  if (event.touchId == SDL_MOUSE_TOUCHID) return;
  if (SDL_GetTouchDeviceType(event.touchId) > SDL_TOUCH_DEVICE_DIRECT) return;  // A touch pad moves the mouse.
  const std::pair finger{event.touchId, event.fingerId};
  // A finger keeps its slot until it lifts, and the lowest free one is handed out next: with 0 and
  // 1 down, lifting 0 makes the next finger 0 again. An eleventh finger is ignored, as are moves
  // and ends of a finger without a slot.
  auto slot = std::find(fingerSlots.begin(), fingerSlots.end(), finger);
  if (slot == fingerSlots.end() && phase == TouchPhase::Began)
    slot = std::find(fingerSlots.begin(), fingerSlots.end(), std::nullopt);
  if (slot == fingerSlots.end()) return;
  *slot = phase == TouchPhase::Ended ? std::nullopt : std::optional(finger);
  Input::Push(Device::Finger{int(slot - fingerSlots.begin()), phase, Scale({event.x, 1 - event.y}, Screen::Size())});
}

void Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) MoveMouse(event.motion.windowID, event.motion.x, event.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return OnMouseButton(event.button);
    case SDL_MOUSEWHEEL: return Input::Push(Device::Wheel{{float(event.wheel.x), float(event.wheel.y)}});
    case SDL_FINGERDOWN: return OnFinger(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION: return OnFinger(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP: return OnFinger(event.tfinger, TouchPhase::Ended);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (const KeyCode key = ToKeyCode(event.key.keysym.sym); key != KeyCode::None)
        Input::Push(Device::Key{key, event.type == SDL_KEYDOWN});
      return;
    case SDL_TEXTINPUT: return Input::Push(Device::Text{event.text.text});
    case SDL_TEXTEDITING: return Input::Push(Device::Composition{event.edit.text});
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
      // A finger still down loses its slot, so its later events are ignored until it touches
      // again.
      fingerSlots = {};
      return Input::Push(Device::FocusLost{});
  }
}

// A watch sees events without taking them from SDL's queue, and SDL ignores its result.
int Watch(void*, SDL_Event* event) {
  Translate(*event);
  return 0;
}

}  // namespace

WindowInput::WindowInput() {
  fingerSlots = {};
  SDL_AddEventWatch(Watch, nullptr);
  InputMethod::SetMode(CompositionMode::Auto);
}

// SDL finds the watch by callback and user data, so both must match those given in the
// constructor.
WindowInput::~WindowInput() { SDL_DelEventWatch(Watch, nullptr); }

std::string Clipboard::GetText() {
  if (!HasVideo()) return localClipboard;
  // SDL allocates the text and leaves it to the caller to free with `SDL_free`.
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void Clipboard::SetText(const std::string& text) {
  if (HasVideo())
    SDL_SetClipboardText(text.c_str());
  else
    localClipboard = text;
}

CompositionMode InputMethod::Mode() { return compositionMode; }

void InputMethod::SetMode(CompositionMode mode) {
  compositionMode = mode;
  // Clears pending text at the next `BeginFrame`, so that it does not linger once the input method
  // is off.
  if (mode != CompositionMode::On && !Input::CompositionString().empty()) Input::Push(Device::Composition{});
  if (!HasVideo()) return;
  if (mode == CompositionMode::On)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

Vector2 InputMethod::CursorPosition() { return compositionCursor; }

void InputMethod::SetCursorPosition(Vector2 position) {
  compositionCursor = position;
  if (!HasVideo()) return;
  const Vector2 scale = PixelsPerUnit(SDL_GetKeyboardFocus());
  // The reverse of `MoveMouse`: at scale 2 on a height of 1200, the point (200, 1000) becomes
  // (100, 100) in window units.
  SDL_Rect place{Math::ToInt(position.x / scale.x), Math::ToInt((Screen::Size().y - position.y) / scale.y), 1, 1};
  SDL_SetTextInputRect(&place);
}

}  // namespace Engine
