#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine {

/// The cache lines that a piece of work will read first, noted while they are at hand so that they can be asked for
/// from memory ahead of the work. A line that is gone by then costs nothing: a prefetch never faults.
class PrefetchList {
 public:
  static constexpr size_t kLine = 64;

  /// Notes the lines of `bytes` bytes from `at`, as many as there is room for.
  void Note(const void* at, size_t bytes) {
    if (!at || bytes == 0) return;
    const auto first = reinterpret_cast<uintptr_t>(at) / kLine;
    const auto last = (reinterpret_cast<uintptr_t>(at) + bytes - 1) / kLine;
    for (uintptr_t line = first; line <= last && count_ < lines_.size(); ++line) lines_[count_++] = line * kLine;
  }
  void Clear() { count_ = 0; }
  void Fetch() const {
    for (size_t i = 0; i < count_; ++i) __builtin_prefetch(reinterpret_cast<const void*>(lines_[i]));
  }

 private:
  size_t count_ = 0;  // First, so that an empty list is read from one line.
  std::array<uintptr_t, 32> lines_{};
};

}  // namespace Engine
