#pragma once

#include <fmt/format.h>

#include <exception>
#include <string_view>

namespace Engine {

template <class... Args>
class Listeners;

enum class LogType { Error, Assert, Warning, Log, Exception };

/// Where every log line ends: standard error, and whoever listens. Main thread only.
class Log {
 public:
  static void Write(LogType type, std::string_view text);

  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    WriteFormatted(LogType::Log, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    WriteFormatted(LogType::Warning, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    WriteFormatted(LogType::Error, format, fmt::make_format_args(args...));
  }

  /// Drops the lines that are less grave than `leastGrave`. Exceptions always pass.
  static void SetFilter(LogType leastGrave);
  static bool Passes(LogType type);

  static void SetConsoleEnabled(bool enabled);
  /// Hears each line that passes the filter, except those that a listener itself writes.
  static Listeners<LogType, std::string_view>& OnMessage();

 private:
  static void WriteFormatted(LogType type, fmt::string_view format, fmt::format_args args);
};

/// Runs `call`. An exception is logged and goes no further.
template <class Call>
void Guarded(Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Log::Write(LogType::Exception, error.what());
  }
}

}  // namespace Engine
