// libFuzzer's entry points. $QUORVEL_FUZZ names the target.

#include <cstdlib>

#include "fuzz/targets.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"

namespace {

Quorvel::Fuzz::Runner* runner = nullptr;  // Never ended: libFuzzer exits from inside its own loop.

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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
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
  (*runner)({data, size});
  return 0;
}
