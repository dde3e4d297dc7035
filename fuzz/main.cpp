// libFuzzer's entry points. $QUORVEL_FUZZ names the target.

#include <pthread.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "fuzz/targets.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"

namespace {

Quorvel::Fuzz::Runner* runner = nullptr;  // Never ended: libFuzzer exits from inside its own loop.

// libFuzzer's -timeout rests on an alarm signal, which the kernel hands to any thread of the process; its handler acts
// only on the thread that runs the inputs, and the client starts threads of its own, so most alarms go unheard. This
// watchdog keeps the time of each input itself and, once one runs past the timeout, sends the alarm to that thread,
// where libFuzzer reports the timeout, keeps the input and fails. Should even that go unheard, it ends the run.
using Clock = std::chrono::steady_clock;
std::atomic<int64_t> inputStarted{0};  // Clock ticks since its epoch; 0 between inputs.

int TimeoutFromArguments(int argc, char** argv) {
  int seconds = 1200;  // libFuzzer's own default.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    constexpr std::string_view kFlag = "-timeout=";
    if (!argument.starts_with(kFlag)) continue;
    const std::string_view value = argument.substr(kFlag.size());
    std::from_chars(value.data(), value.data() + value.size(), seconds);
  }
  return seconds;
}

void StartWatchdog(int seconds) {
  if (seconds <= 0) return;
  const pthread_t inputs = pthread_self();
  std::thread([inputs, seconds] {
    const auto limit = std::chrono::seconds(seconds);
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      const int64_t started = inputStarted.load();
      if (started == 0) continue;
      const auto ran = Clock::now() - Clock::time_point(Clock::duration(started));
      if (ran <= limit) continue;
      pthread_kill(inputs, SIGALRM);
      if (ran > limit + std::chrono::seconds(10)) {
        fmt::print(stderr, "quorvel-fuzz: an input ran past -timeout={} s\n", seconds);
        std::abort();
      }
    }
  }).detach();
}

// g++ has none of the coverage forms that libFuzzer reads, but it can call a function in every basic block, and
// libFuzzer takes any counters that lie in this section.
__attribute__((section("__libfuzzer_extra_counters"), used)) uint8_t edgeCounts[1 << 16];

}  // namespace

extern "C" __attribute__((no_sanitize("address", "undefined"))) void __wrap___sanitizer_cov_trace_pc() {
  static uint16_t previous = 0;
  const auto block = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__builtin_return_address(0)) * 40503 >> 8);
  ++edgeCounts[block ^ previous];
  previous = block >> 1;
}

// An undefined behaviour ends the run as a crash does, so that libFuzzer keeps the input. Without this the sanitizer
// prints its report and exits on its own, and the input that caused it is lost.
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

// g++ also reports comparisons of floats, for which libFuzzer has no use.
extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartWatchdog(TimeoutFromArguments(*argc, *argv));
  Engine::Log::SetConsoleEnabled(false);
  Engine::Time::SetManualClock(true);
  const char* wanted = std::getenv("QUORVEL_FUZZ");
  for (const Quorvel::Fuzz::Target& target : Quorvel::Fuzz::Targets()) {
    if (wanted && target.name == wanted) runner = new Quorvel::Fuzz::Runner(target.start());
  }
  if (runner) return 0;
  fmt::print(stderr, "quorvel-fuzz: set QUORVEL_FUZZ to the name of a folder in fuzz/corpus\n");
  std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  inputStarted.store(Clock::now().time_since_epoch().count());
  (*runner)({data, size});
  inputStarted.store(0);
  return 0;
}
