#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace Engine {

/// A key of the keyboard. Keys that print a character have its lower-case ASCII code.
// clang-format off
enum class KeyCode {
  None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
  Quote = '\'', Comma = ',', Minus = '-', Period = '.', Slash = '/',
  Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Semicolon = ';', Equals = '=', LeftBracket = '[', Backslash = '\\', RightBracket = ']', BackQuote = '`',
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  KeypadEnter, UpArrow, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
};
// clang-format on

inline constexpr int kKeyCodeCount = int(KeyCode::RightCommand) + 1;

struct KeyName {
  const char* name;
  KeyCode key;
};

/// Every key under the name that scripts and replay files use.
std::span<const KeyName> KeyNames();
std::optional<KeyCode> FindKey(std::string_view name);

}  // namespace Engine
