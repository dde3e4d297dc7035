#pragma once

#include <algorithm>
#include <climits>
#include <span>

#include "platform/graphics/scene/renderer.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// A renderer of a 3D model or an effect inside a window, with the order that decides its place among the others.
struct OrderedRenderer {
  Ref<Renderer> renderer;
  int order = 0;
};

/// Numbers renderers already sorted by `order`: renderers of equal order share one sorting order, each higher order
/// takes the next one, from `start` on and never above `cap`; `offset` is added to what the renderers get. Renderers
/// that no longer exist are skipped. Returns how many steps it took beyond the first.
inline int NumberSortingOrders(std::span<const OrderedRenderer> items, int start, int cap = INT_MAX, int offset = 0) {
  if (items.empty()) return 0;
  int current = std::min(start, cap);
  int previous = items.front().order;
  int steps = 0;
  for (const OrderedRenderer& item : items) {
    Renderer* renderer = item.renderer.Get();
    if (!renderer) continue;
    if (item.order != previous) {
      current = std::min(current + 1, cap);
      ++steps;
      previous = item.order;
    }
    renderer->sortingOrder = current + offset;
  }
  return steps;
}

}  // namespace Quorvel
