#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace Engine {

/// A few entries worked out from what a bind found, so that a steady frame works none of them out again. A window
/// draws with a few materials in turn, so a few are enough. Entries stay in their places; a miss refills the one used
/// longest ago.
template <class Entry, size_t kSize>
class RecentEntries {
 public:
  /// The first filled entry that `matches`, and true; else the one used longest ago, to be filled again, and false.
  /// Either way the entry counts as used now.
  template <class Matches>
  std::pair<Entry&, bool> Take(Matches&& matches) {
    size_t oldest = 0;
    for (size_t i = 0; i < kSize; ++i) {
      if (lastUse_[i] != 0 && matches(entries_[i])) return {Use(i), true};
      if (lastUse_[i] < lastUse_[oldest]) oldest = i;
    }
    return {Use(oldest), false};
  }

  /// Every entry, filled or not, for making room in them ahead of time.
  std::span<Entry, kSize> Entries() { return entries_; }

 private:
  Entry& Use(size_t i) {
    lastUse_[i] = ++uses_;
    return entries_[i];
  }

  std::array<Entry, kSize> entries_{};
  std::array<uint64_t, kSize> lastUse_{};  ///< Of the take that used each last; 0 for one never filled.
  uint64_t uses_ = 0;
};

}  // namespace Engine
