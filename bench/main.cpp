#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/leftovers.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/object.h"

namespace Quorvel {
namespace {

constexpr int kBadArguments = 2;
constexpr int64_t kHeapSlack = 256 << 10;

constexpr std::string_view kUsage = R"(
Options of this program, besides the library's:
  --rounds=N         runs every chosen benchmark N times over, one after another in each round, so that the
                     repetitions of a pair lie side by side in time and see the same machine; between two
                     benchmarks, what the first destroyed is freed and the free memory put in order
  --order=ORDER      forward (as registered), reverse, or alternate (forward, then reverse, round by round)
  --runs_out=FILE    writes one JSON line a run: round, place in the round, name, the one-minute load average,
                     times in ns, iterations, counters
  --leftovers        says on the error stream what each benchmark left in the engine once that is freed
                     (objects by type, bytes in use on the heap)
)";

enum class Order { Forward, Reverse, Alternate };

struct Options {
  int rounds = 1;
  Order order = Order::Forward;
  std::string runsOut;
  bool leftovers = false;
  bool isSequenced = false;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto value = [&](std::string_view name) -> std::optional<std::string_view> {
      if (!argument.starts_with(name) || argument.size() <= name.size() || argument[name.size()] != '=') return {};
      return argument.substr(name.size() + 1);
    };
    if (const auto rounds = value("--rounds")) {
      const auto [end, error] = std::from_chars(rounds->data(), rounds->data() + rounds->size(), options.rounds);
      if (error != std::errc() || end != rounds->data() + rounds->size() || options.rounds < 1) {
        fmt::print(stderr, "quorvel-bench: --rounds takes a whole number from 1, not {}\n", *rounds);
        return std::nullopt;
      }
    } else if (const auto order = value("--order")) {
      if (*order == "forward") {
        options.order = Order::Forward;
      } else if (*order == "reverse") {
        options.order = Order::Reverse;
      } else if (*order == "alternate") {
        options.order = Order::Alternate;
      } else {
        fmt::print(stderr, "quorvel-bench: --order is forward, reverse or alternate, not {}\n", *order);
        return std::nullopt;
      }
    } else if (const auto file = value("--runs_out")) {
      options.runsOut = std::string(*file);
    } else if (argument == "--leftovers") {
      options.leftovers = true;
    } else {
      fmt::print(stderr, "quorvel-bench: unknown argument {} (--help lists the options)\n", argument);
      return std::nullopt;
    }
    options.isSequenced = true;
  }
  return options;
}

/// The names of the benchmarks that the filter chooses, in the order they were registered.
std::vector<std::string> ListNames() {
  // The library lists names only through its own flag, so that is set for one pass and cleared again.
  const auto setListing = [](bool isOn) {
    std::string flag = fmt::format("--benchmark_list_tests={}", isOn);
    std::string program = "quorvel-bench";
    char* arguments[] = {program.data(), flag.data(), nullptr};
    int count = 2;
    benchmark::Initialize(&count, arguments);
  };
  std::ostringstream listed;
  benchmark::ConsoleReporter lister;
  lister.SetOutputStream(&listed);
  lister.SetErrorStream(&listed);
  setListing(true);
  benchmark::RunSpecifiedBenchmarks(&lister, benchmark::GetBenchmarkFilter());
  setListing(false);
  std::vector<std::string> names;
  std::istringstream lines(listed.str());
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

/// A filter that chooses this one benchmark.
std::string Exactly(std::string_view name) {
  std::string pattern = "^";
  for (const char c : name) {
    if (std::string_view(R"(\.^$|()[]{}*+?)").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

/// The console's report with one header for the whole sequence, and each run also as a line of JSON.
class SequenceReporter : public benchmark::ConsoleReporter {
 public:
  SequenceReporter(size_t nameWidth, const std::string& runsOut) : ConsoleReporter(OO_Tabular) {
    width_ = nameWidth;
    if (!runsOut.empty()) lines_.open(runsOut);
  }
  bool IsOpen() const { return !lines_.is_open() || lines_.good(); }
  void StartBenchmark(int round, int place) { round_ = round, place_ = place; }

  bool ReportContext(const Context& context) override {
    if (!std::exchange(hasContext_, true)) ConsoleReporter::ReportContext(context);
    name_field_width_ = std::max(name_field_width_, width_);
    return true;
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    if (!lines_.is_open()) return;
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const double toNanoseconds = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      std::string counters;
      for (const auto& [name, counter] : run.counters) {
        counters += fmt::format("{}\"{}\": {}", counters.empty() ? "" : ", ", name, counter.value);
      }
      double load = -1;
      getloadavg(&load, 1);
      lines_ << fmt::format(R"({{"round": {}, "place": {}, "name": "{}", "load": {:.2f}, "real_ns": {}, "cpu_ns": {}, )"
                            R"("iterations": {}, "error": {}, "counters": {{{}}}}})",
                            round_, place_, run.benchmark_name(), load, run.GetAdjustedRealTime() * toNanoseconds,
                            run.GetAdjustedCPUTime() * toNanoseconds, run.iterations,
                            run.error_occurred ? "true" : "false", counters)
             << '\n';
    }
    lines_.flush();
  }

 private:
  size_t width_;
  std::ofstream lines_;
  bool hasContext_ = false;
  int round_ = 0;
  int place_ = 0;
};

/// Runs the chosen benchmarks one by one, round after round, in the order asked for.
int RunSequence(const Options& options) {
  const std::vector<std::string> names = ListNames();
  size_t width = 10;
  for (const std::string& name : names) width = std::max(width, name.size() + 1);
  SequenceReporter reporter(width, options.runsOut);
  if (!reporter.IsOpen()) {
    fmt::print(stderr, "quorvel-bench: cannot write {}\n", options.runsOut);
    return kBadArguments;
  }
  for (int round = 0; round < options.rounds; ++round) {
    std::vector<std::string> order = names;
    if (options.order == Order::Reverse || (options.order == Order::Alternate && round % 2 == 1)) {
      std::ranges::reverse(order);
    }
    for (int place = 0; place < static_cast<int>(order.size()); ++place) {
      reporter.StartBenchmark(round, place);
      const EngineState before = options.leftovers ? EngineState::Take() : EngineState{};
      benchmark::RunSpecifiedBenchmarks(&reporter, Exactly(order[place]));
      // It ends as the client's run ends, so that the services it used leave the frame, and the next one's frames
      // pay only for its own. What it destroyed is freed now, not in the next one's first frame, and the next one
      // makes its objects from memory in order, whichever ran before it.
      Engine::Application::Shutdown();
      Engine::ObjectTable::Collect();
      Engine::ObjectTable::Tidy();
      if (options.leftovers) {
        const std::string left = EngineState::Difference(before, EngineState::Take(), kHeapSlack);
        if (!left.empty()) fmt::print(stderr, "left by {}: {}\n", order[place], left);
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace
}  // namespace Quorvel

// Like the library's own main, except that a bad argument gets one line and the status the other programs give it,
// and that the options above can run the benchmarks in rounds and in another order.
int main(int argc, char** argv) {
  // The client always runs other threads beside the main one. The standard library counts shared holds with plain
  // additions until a process starts its first thread, and with atomic ones from then on: without this, the
  // benchmarks before the first one that starts a thread would run faster than they do in the client, and than the
  // same benchmarks in every later round.
  std::thread([] {}).join();
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") fmt::print("{}", Quorvel::kUsage.substr(1));
  }
  benchmark::Initialize(&argc, argv);  // Takes the options it knows out of argv, and answers --help itself.
  const std::optional<Quorvel::Options> options = Quorvel::ParseOptions(argc, argv);
  if (!options) return Quorvel::kBadArguments;
  if (options->isSequenced) return Quorvel::RunSequence(*options);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
