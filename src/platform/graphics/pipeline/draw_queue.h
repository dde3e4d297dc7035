#pragma once

#include <span>
#include <vector>

#include "platform/graphics/pipeline/culling.h"
#include "platform/graphics/pipeline/drawing_settings.h"

namespace Engine {

/// Puts what passes a filter into drawing order.
class DrawQueue {
 public:
  struct Item {
    uint64_t order;  ///< Sorting layer, sorting order and queue.
    uint32_t depth;  ///< Distance, material, or both.
    uint32_t index;  ///< Into the culled surfaces; beyond them, into BatchGroup::All.

    auto operator<=>(const Item&) const = default;
  };

  /// Both results are good until the next call.
  std::span<const Item> Sort(const CullingResults& culled, const DrawingSettings& drawing,
                             const FilteringSettings& filter);
  /// The overlay groups alone; the indices are into BatchGroup::All.
  std::span<const Item> SortOverlay();

 private:
  std::vector<Item> items_;
};

}  // namespace Engine
