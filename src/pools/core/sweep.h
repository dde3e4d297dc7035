#pragma once

#include "foundation/containers/linked_list.h"

namespace Quorvel {

/// A cost that no budget covers: the sweep stops, and the next one goes on behind this value.
constexpr int kEndOfSweep = 1 << 30;

/// Visits part of a long list, going on from where the last sweep of it stopped. `visit(T)` returns what the visit cost
/// and may change the list. The sweep stops once the budget is overdrawn, or at the end of the list; the next one then
/// starts from the front. The place is the list's own walk, so a swept list is not walked in any other way.
template <class T, class Visit>
void Sweep(RLinkedList<T>& list, int budget, Visit&& visit) {
  list.LoopBegin();
  while (budget >= 0) {
    auto* node = list.LoopNext();
    const bool isLast = !node || !node->Next();
    if (isLast) list.LoopEnd();
    if (node) budget -= visit(T(node->Value));
    if (isLast) break;
  }
}

}  // namespace Quorvel
