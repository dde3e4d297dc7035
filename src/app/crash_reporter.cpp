#include "app/crash_reporter.h"

#include <execinfo.h>
#include <fmt/format.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace Quorvel {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;

std::string build;
std::string user;
int scene = 0;

// Made ready beforehand: a signal handler may not allocate.
char report[512];
size_t reportLength = 0;

void PrepareReport() {
  reportLength =
      fmt::format_to_n(report, sizeof(report), "[Crash] {} user={} scene={}\n", build, user, scene).out - report;
}

void WriteCallStack() {
  void* frames[kMaxFrames];
  backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), STDERR_FILENO);
}

void OnFatalSignal(int signal) {
  if (write(STDERR_FILENO, report, reportLength) > 0) WriteCallStack();
  std::raise(signal);
}

/// Leaves alone a signal that someone else handles, such as a sanitizer.
void Handle(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  if (action.sa_handler != SIG_DFL) return;
  action.sa_handler = &OnFatalSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void CrashReporter::Start(std::string_view appId, std::string_view channel, std::string_view version) {
  build = fmt::format("app={} channel={} version={}", appId, channel, version);
  SetUserId({});

  // The first backtrace loads the unwinder, which must not happen inside the handler.
  void* frame = nullptr;
  backtrace(&frame, 1);
  for (const int signal : kFatalSignals) Handle(signal);
}

void CrashReporter::SetUserId(std::string_view userId) {
  user = userId;
  PrepareReport();
}

void CrashReporter::SetSceneId(int sceneId) {
  scene = sceneId;
  PrepareReport();
}

}  // namespace Quorvel
