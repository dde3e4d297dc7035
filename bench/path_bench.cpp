/*
 * Times GridFindWay across a fully open square grid, beside a plain breadth-first flood of the
 * same cells as a yardstick. The mask reaches the grid through RSceneLogicDatas, so the buffer is
 * filled before LoadData and reset after it, all outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "scenes/path/grid_find_way.h"
#include "tests/support/allocation_counter.h"

namespace Quorvel {
namespace {

constexpr int kSide = 650;
constexpr int kArea = kSide * kSide;

void CornerToCorner(benchmark::State& state) {
  const RSceneLogicDatas::Mask open{1, kSide, kSide, Engine::Bytes(kArea, 1)};
  RSceneLogicDatas::ReadDataInBuffer(RSceneLogicDatas::Write({&open, 1}));
  GridFindWay grid;
  *grid.LoadData(1, kSide, kSide, "", kArea);
  RSceneLogicDatas::Reset();

  const Engine::AllocationCounter allocations;
  for (auto _ : state) {
    if (!grid.FindWay({0, 0}, {kSide - 1, kSide - 1})) state.SkipWithError("no path");
  }
  // Taken before the counters map is touched, because inserting a key there can itself allocate.
  const auto made = static_cast<double>(allocations.Count());
  state.counters["allocations"] = made;
}
BENCHMARK(CornerToCorner)->Name("Path/Open")->Unit(benchmark::kMillisecond);

/// Visits every cell through its eight neighbours and notes only where it came from.
void BareFlood(benchmark::State& state) {
  std::vector<int> parents(kArea);
  std::vector<int> queue(kArea);
  for (auto _ : state) {
    std::ranges::fill(parents, -1);
    parents[0] = queue[0] = 0;
    for (int head = 0, tail = 1; head < tail; ++head) {
      const int x = queue[head] % kSide, y = queue[head] / kSide;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, kSide - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, kSide - 1); ++nx) {
          // A parent of -1 means unvisited, so a cell is queued once and kArea slots are enough.
          // Cell 0 is its own parent, which keeps the start from being queued again.
          if (parents[nx + ny * kSide] >= 0) continue;
          parents[nx + ny * kSide] = queue[head];
          queue[tail++] = nx + ny * kSide;
        }
      }
    }
    benchmark::DoNotOptimize(parents.data());
  }
}
BENCHMARK(BareFlood)->Name("Path/OpenBaseline")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvel
