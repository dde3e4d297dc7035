#pragma once

#include <array>

#include "foundation/tables/game_flags.h"
#include "loading/download/load_priority.h"

namespace Quorvel {

/// One number for each LimitCountGroup, from Steal to Sync.
using CountsByGroup = std::array<int, static_cast<size_t>(LimitCountGroup::Max)>;

/// The group whose per-frame limit a load or a creation counts against. Behind a full-screen view the scene is not
/// seen, so its work shares the low limit.
inline LimitCountGroup GetLimitCountGroup(LoadPriority priority) {
  using enum LimitCountGroup;
  static constexpr std::array<LimitCountGroup, kLoadPriorityCount> inLimitCountGroups{
      Steal, Low, Low, Low, Middle, Middle, Middle, Middle, High, High, High, High, High, Sync, Sync, Sync, Sync};
  static constexpr std::array<LimitCountGroup, kLoadPriorityCount> inLimitCountGroupsOnFullUI{
      Steal, Low, Low, Low, Low, Low, Low, Low, Low, High, High, High, Sync, Sync, Sync, Sync, Sync};
  const auto& groups = GameFlags::isInFullScreenView ? inLimitCountGroupsOnFullUI : inLimitCountGroups;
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
