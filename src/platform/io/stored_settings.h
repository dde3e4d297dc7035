#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// Small values that outlive the process. Main thread only.
///
/// They are kept in one file of the data folder, and follow Folders::SetData; without a data folder they last for
/// the process only. Every change replaces that file atomically, so a kill loses nothing that was set before it.
/// A key holds one value of one type: reading it as another type gives the fallback.
class StoredSettings {
 public:
  static int32_t GetInt(std::string_view key, int32_t fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = {});

  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  /// For this process only: the key reads so until the game sets or deletes it itself, and the file never holds the
  /// value. What is stored under the key stays there, for later runs.
  static void SetIntForRun(std::string_view key, int32_t value);
  static void SetFloatForRun(std::string_view key, float value);
  static void SetStringForRun(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  /// Tries again to write changes that could not be written when they were made.
  static void Save();
  /// Forgets what is in memory, so that the next use reads the file again.
  static void Reload();
};

}  // namespace Engine
