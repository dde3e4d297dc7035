#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel {

/// The stored settings, for code that must not know where they are kept. WebGLPlayerPrefs::Initialize fills the slots.
class SRPPlayerPrefs {
 public:
  using GetIntAction = int32_t (*)(std::string_view key, int32_t defaultValue);
  using SetIntAction = void (*)(std::string_view key, int32_t value);
  using GetStringAction = std::string (*)(std::string_view key, std::string_view defaultValue);
  using SetStringAction = void (*)(std::string_view key, std::string_view value);

  /// The default while the slot is empty.
  static int32_t GetInt(std::string_view key, int32_t defaultValue) {
    return getIntAction ? getIntAction(key, defaultValue) : defaultValue;
  }

  static inline GetIntAction getIntAction = nullptr;
  static inline SetIntAction setIntAction = nullptr;
  static inline GetStringAction getStringAction = nullptr;
  static inline SetStringAction setStringAction = nullptr;
};

}  // namespace Quorvel
