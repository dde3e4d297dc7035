#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

/// A device's on-screen keyboard while it is open. The device and the field that opened it both change it.
struct ScreenKeyboard {
  enum class Status { Visible, Done, Canceled, LostFocus };

  /// In UTF-16 units.
  struct Selection {
    int start = 0;
    int length = 0;
  };

  /// Set on a device that has such a keyboard, which a desktop has not. It shows the one it is given.
  static inline std::function<void(const std::shared_ptr<ScreenKeyboard>&)> open;
  /// The keyboard sends key events, instead of editing a text box of its own.
  static inline bool editsInPlace = false;

  static bool IsSupported() { return open != nullptr; }
  /// Then a field takes its text from the keyboard alone, and ignores typed keys and pastes.
  static bool HasOwnBox() { return IsSupported() && !editsInPlace; }

  std::string text;
  bool multiLine = false;
  int characterLimit = 0;
  /// The field clears this to close the keyboard.
  bool active = true;
  Status status = Status::Visible;
  /// If the device reports one.
  std::optional<Selection> selection;
};

}  // namespace Engine
