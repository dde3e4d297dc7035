#pragma once

#include <cstddef>

#include "platform/objects/object.h"

namespace Engine {

/// Asks for the cache line at `address`, and goes on without waiting for it. Any address will do: nothing is read.
inline void Prefetch(const void* address) {
  __builtin_prefetch(address);
  // The compiler takes a prefetch for a statement without effect, and drops a loop or a branch that holds nothing
  // else, so that a walk would ask ahead only where its stage happens to be plain. This marks the address as used.
  asm volatile("" : : "r"(address));
}

/// Asks for the lines of the `bytes` bytes from `address` on.
inline void PrefetchBytes(const void* address, size_t bytes) {
  const auto* at = static_cast<const char*>(address);
  for (size_t offset = 0; offset < bytes; offset += 64) Prefetch(at + offset);
}

/// The bytes that the last level of cache holds, as the system reports it (8 MB where it reports nothing). A walk over
/// less memory than that finds most of it there and spends more on asking ahead than it saves; over more, each step
/// would wait for memory. A test sets a smaller size to walk small trees the asking way, and 0 for the system's again.
namespace Detail {
extern size_t cacheBytes;
}
inline size_t CacheBytes() { return Detail::cacheBytes; }
void SetCacheBytes(size_t bytes);

/// Whether a walk over this much memory should ask ahead.
inline bool OutgrowsCache(size_t bytes) { return bytes > CacheBytes(); }

/// Asks for the slot of the object table through which `handle` finds its object.
inline void PrefetchSlot(Handle handle) { Prefetch(&Detail::slots[handle.index]); }

/// Calls `step` for the items `begin <= i < count()` in order, asking for their memory some steps ahead as it goes.
///
/// A walk over many objects, each reached through a pointer or two, waits in turn for every object that the cache no
/// longer holds once a tree is larger than it. The stages ask for that memory in time, four steps apart: with two
/// stages, the first is called for the item eight steps ahead and asks for its own memory, the second for the item
/// four steps ahead and asks for what it points to, which the first brought in. A stage may read what an earlier one
/// asked for, so it must only read memory that stays valid while the walk goes on; the step sees every item as it is
/// by then. `count` is asked at each step, since a step may add items.
///
/// Without `askAhead` the stages are left out and the walk is a plain loop: a walk over what the caches hold already
/// would only spend instructions on asking.
namespace Detail {

/// WalkAhead's asking loop, out of line: a plain walk that shares its caller with it keeps the registers to itself.
template <class Count, class Step, class... Stages>
[[gnu::noinline]] void WalkAsking(size_t begin, Count count, Step step, Stages... stages) {
  constexpr size_t kSpacing = 4;
  for (size_t i = begin; i < count(); ++i) {
    const size_t known = count();
    size_t ahead = i + kSpacing * sizeof...(Stages);
    const auto ask = [&](auto& stage) {
      if (ahead < known) stage(ahead);
      ahead -= kSpacing;
    };
    (ask(stages), ...);
    step(i);
  }
}

}  // namespace Detail

template <class Count, class Step, class... Stages>
void WalkAhead(bool askAhead, size_t begin, Count count, Step step, Stages... stages) {
  if (!askAhead) {
    for (size_t i = begin; i < count(); ++i) step(i);
    return;
  }
  Detail::WalkAsking(begin, count, step, stages...);
}

}  // namespace Engine
