#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Quorvel {

/// What the engine holds between benchmarks: its live objects by type, the steps that each phase of a frame calls,
/// and the bytes in use on the global heap. Taken before and after a benchmark, the difference is what the benchmark
/// left behind for the ones after it.
struct EngineState {
  std::map<std::string, int64_t, std::less<>> objects;
  std::array<int64_t, 9> frameSteps{};  ///< By phase, in the frame's order.
  int64_t heapBytes = 0;

  /// Changes nothing: what waits for the end of a frame to be destroyed counts as held.
  static EngineState Take();
  /// One line, such as "+2,006 SceneObject, +1.5 MB heap", or empty when `after` holds what `before` held. Heap
  /// changes under `heapSlack` bytes (caches that fill once, the allocator's own rounding) are not counted.
  static std::string Difference(const EngineState& before, const EngineState& after, int64_t heapSlack);
};

}  // namespace Quorvel
