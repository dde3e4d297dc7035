#pragma once

#include <array>

#include "foundation/tables/game_flags.h"
#include "loading/download/load_priority.h"

namespace Quorvel {

/// One number for each LimitCountGroup, from Steal to Sync.
using CountsByGroup = std::array<int, static_cast<size_t>(LimitCountGroup::Max)>;

/// The LimitCountGroup of each LoadPriority.
using GroupsByPriority = std::array<LimitCountGroup, kLoadPriorityCount>;

inline constexpr GroupsByPriority kInLimitCountGroups = [] {
  using enum LimitCountGroup;
  return GroupsByPriority{Steal, Low,  Low,  Low,  Middle, Middle, Middle, Middle, High,
                          High,  High, High, High, Sync,   Sync,   Sync,   Sync};
}();
/// Behind a full-screen view the scene is not seen, so its work shares the low limit.
inline constexpr GroupsByPriority kInLimitCountGroupsOnFullUI = [] {
  using enum LimitCountGroup;
  return GroupsByPriority{Steal, Low,  Low,  Low,  Low,  Low,  Low,  Low, Low,
                          High,  High, High, Sync, Sync, Sync, Sync, Sync};
}();

/// The group whose per-frame limit a load or a creation counts against, by the table that the state of the screen
/// picks.
inline LimitCountGroup GetLimitCountGroup(LoadPriority priority,
                                          const GroupsByPriority& inLimitCountGroups = kInLimitCountGroups,
                                          const GroupsByPriority& onFullUI = kInLimitCountGroupsOnFullUI) {
  const auto& groups = GameFlags::isInFullScreenView ? onFullUI : inLimitCountGroups;
  return groups.at(static_cast<size_t>(priority));
}

/// A script may pass any number as a priority.
constexpr bool IsValidPriority(LoadPriority priority) {
  return priority >= LoadPriority::Steal && priority < LoadPriority::MaxPriorityCount;
}
/// Such a request does not wait for the next update.
constexpr bool IsServedAtOnce(LoadPriority priority) { return priority >= LoadPriority::RenderSync; }
constexpr bool IsExemptFromBudgets(LoadPriority priority) { return priority >= LoadPriority::Sync; }

}  // namespace Quorvel
