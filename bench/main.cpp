#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

constexpr int kBadArguments = 2;

}  // namespace

// Like the library's own main, except that a bad argument gets one line and the status the other programs give it.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);  // Takes the options it knows out of argv, and answers --help itself.
  if (argc > 1) {
    fmt::print(stderr, "quorvel-bench: unknown argument {} (--help lists the options)\n", argv[1]);
    return kBadArguments;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
