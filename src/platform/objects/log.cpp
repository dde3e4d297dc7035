/*
 * Filters each line, writes it to standard error if the console is on, then hands it to the
 * listeners.
 */
#include "platform/objects/log.h"

#include <cstdio>

#include "platform/objects/callbacks/listeners.h"

namespace Engine {
namespace {

LogType filter = LogType::Log;
bool consoleEnabled = true;
bool notifying = false;

std::string_view Label(LogType type) {
  switch (type) {
    case LogType::Log: return "info";
    case LogType::Warning: return "warning";
    default: return "error";
  }
}

}  // namespace

void Log::Write(LogType type, std::string_view text) {
  if (!Passes(type)) return;
  if (consoleEnabled) {
    const std::string line = fmt::format("{}: {}\n", Label(type), text);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  // A listener that logs comes back here with the flag set: its line has reached the console, and
  // stopping now prevents endless recursion.
  if (std::exchange(notifying, true)) return;
  OnMessage().InvokeGuarded(type, text);
  notifying = false;
}

void Log::WriteFormatted(LogType type, fmt::string_view format, fmt::format_args args) {
  // Tested before formatting, so a dropped line costs no formatting.
  if (Passes(type)) Write(type, fmt::vformat(format, args));
}

void Log::SetFilter(LogType leastGrave) { filter = leastGrave; }

// Smaller values are graver, but Exception has the largest, hence its own test.
bool Log::Passes(LogType type) { return type <= filter || type == LogType::Exception; }

void Log::SetConsoleEnabled(bool enabled) { consoleEnabled = enabled; }

Listeners<LogType, std::string_view>& Log::OnMessage() {
  static auto* listeners = new Listeners<LogType, std::string_view>;  // Static destructors may still log.
  return *listeners;
}

}  // namespace Engine
