#pragma once

#include <exception>
#include <string_view>

namespace Quorvel {

/// How often an error with the same tag is written.
enum class WebGLLogType {
  Error = 0,       ///< Every time.
  Error_One = 1,   ///< Once.
  Error_More = 2,  ///< The first ten times.
};

/// The log front end: keeps an error that fires every frame from flooding the log. Main thread only.
class WebGLLogs {
 public:
  /// Outside a development build, plain lines and warnings are dropped from here on.
  static void Initialize(bool isDevelopmentBuild);
  /// Forgets every count and switches the script error limits back on.
  static void OnGameStop();

  static void Log(std::string_view log);
  static void LogWarning(std::string_view log);
  /// Without a tag the text is its own tag. The 30th repeat of a limited error writes a notice.
  static void LogError(WebGLLogType logType, std::string_view log, std::string_view tag = {});

  /// Writes a script error three times per tag, then only at a few milestones. After 300 tags it falls silent.
  static void LogLuaError(std::string_view log, std::string_view tag, bool isExceptionLog);
  /// Off, every script error is written and may be raised in detail.
  static void SetIsUseLuaLogLimit(bool value);

  /// Counts the tag as raised and throws.
  [[noreturn]] static void ThrowLuaException(std::exception_ptr exception, std::string_view tag);
  /// Whether a failed script call with this text may still be raised rather than logged: once per text.
  static bool IsCanThrowDetailLuaException(std::string_view tag);
  /// Whether one more native exception may be recorded for that purpose.
  static bool IsCanThrowDetailLuaException();
  static void IncThrowDetailLuaExceptionCount();
};

}  // namespace Quorvel
