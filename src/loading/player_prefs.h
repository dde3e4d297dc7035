#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel {

/// A place for small values that outlive the process.
class PrefsStore {
 public:
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual int32_t GetInt(std::string_view key, int32_t fallback) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual float GetFloat(std::string_view key, float fallback) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual bool HasKey(std::string_view key) = 0;

 protected:
  ~PrefsStore() = default;
};

/// The one way to the stored settings: the page's storage on the web host, the engine's own everywhere else.
class WebGLPlayerPrefs {
 public:
  /// `webStore` serves while the host is Web. Without one, the engine's settings serve there too.
  static void Initialize(PrefsStore* webStore);

  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t fallback = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float fallback = 0);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void DeleteKey(std::string_view key);
  static bool HasKey(std::string_view key);
  static void Save();

  /// Calls so far, and what they moved: 4 for a number, and a text's length in UTF-16 units.
  static inline int64_t totalTimes = 0;
  static inline int64_t totalSize = 0;
};

}  // namespace Quorvel
