#pragma once

#include <string>

#include "platform/math/vector.h"

namespace Engine {

/// The system clipboard, in UTF-8. Without a window the text is kept inside the process.
class Clipboard {
 public:
  static std::string GetText();
  static void SetText(const std::string& text);
};

/// `Auto` leaves the input method off until a field switches it on.
enum class CompositionMode { Auto, On, Off };

/// Control of the system's input method. Its pending text is `Input::CompositionString`.
class InputMethod {
 public:
  static CompositionMode Mode();
  static void SetMode(CompositionMode mode);
  /// The screen point beside which the candidate list appears.
  static Vector2 CursorPosition();
  static void SetCursorPosition(Vector2 position);
};

}  // namespace Engine
