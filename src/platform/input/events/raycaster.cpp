/*
 * Casts a pointer through the registered raycasters and sorts what they hit from front to back.
 * Raycasters join with Add and leave with Remove, at the latest in their destructor. Two switches
 * can suppress casts: one stops them all, the other only those of fingers whose swipe was recorded
 * some frames ago. Those ages come from CountFrame, so it has to run once per update.
 */
#include "platform/input/events/raycaster.h"

#include <algorithm>
#include <array>

#include "platform/graphics/scene/camera.h"

namespace Engine {
namespace {

struct SwipeSlot {
  static constexpr int kFree = -1;

  int fingerId = kFree;
  int frame = -1;
};

struct State {
  std::vector<IRaycaster*> raycasters;
  std::vector<RaycastResult> anyHits;
  bool isRaycastIsStopDebug = false;
  bool isRaycastIsStopOptimize = false;
  bool isInSwipe = false;
  std::array<SwipeSlot, 5> swipes;
  int frame = 0;
};

/// Never destroyed: pooled raycasters may outlive any other static.
State& state = *new State;

SwipeSlot* FindSwipe(int fingerId) {
  const auto found = std::ranges::find(state.swipes, fingerId, &SwipeSlot::fingerId);
  return found == state.swipes.end() ? nullptr : &*found;
}

bool IsStoppedBySwipe(int pointerId) {
  // The left mouse button's pointer id is also -1, the mark of a free slot. Without the last test
  // it would match an empty slot and be stopped.
  if (!state.isRaycastIsStopOptimize || !state.isInSwipe || pointerId == SwipeSlot::kFree) return false;
  const SwipeSlot* slot = FindSwipe(pointerId);
  // With a swipe last reported in frame 10, frame 11 still casts (11 - 10 = 1) and frame 12 is
  // stopped (12 - 10 = 2).
  return slot && state.frame - slot->frame > 1;
}

// Keys are tried from the strongest to the weakest, and the first that differs decides. Both
// results need their `module` set, which RaycastAll does before sorting.
bool IsInFront(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module) {
    if (a.camera && b.camera && a.camera->depth != b.camera->depth) return a.camera->depth > b.camera->depth;
    if (a.module->SortOrderPriority() != b.module->SortOrderPriority())
      return a.module->SortOrderPriority() > b.module->SortOrderPriority();
    if (a.module->RenderOrderPriority() != b.module->RenderOrderPriority())
      return a.module->RenderOrderPriority() > b.module->RenderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Raycasters that keep the default null root count as having the same one, so their depths are
  // compared.
  if (a.depth != b.depth && a.module->RootRaycaster() == b.module->RootRaycaster()) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

/// An insertion sort: some keys count only between certain pairs, so the order is not the strict one that std::sort
/// needs to stay inside its range. The lists are a handful long.
void SortFrontToBack(std::vector<RaycastResult>& results) {
  for (size_t next = 1; next < results.size(); ++next)
    for (size_t i = next; i > 0 && IsInFront(results[i], results[i - 1]); --i) std::swap(results[i], results[i - 1]);
}

}  // namespace

IRaycaster::~IRaycaster() { Raycasters::Remove(*this); }

void Raycasters::Add(IRaycaster& raycaster) {
  if (std::ranges::count(state.raycasters, &raycaster) == 0) state.raycasters.push_back(&raycaster);
}

void Raycasters::Remove(IRaycaster& raycaster) { std::erase(state.raycasters, &raycaster); }

void Raycasters::RaycastAll(const PointerEvent& event, std::vector<RaycastResult>& results, bool isForceRaycast) {
  results.clear();
  if (state.isRaycastIsStopDebug || (!isForceRaycast && IsStoppedBySwipe(event.pointerId))) return;
  // Goes by index because a cast that adds a raycaster may reallocate the list.
  for (size_t i = 0; i < state.raycasters.size(); ++i) {
    IRaycaster& raycaster = *state.raycasters[i];
    if (!raycaster.IsActiveAndEnabled()) continue;
    size_t hit = results.size();
    raycaster.Raycast(event, results);
    // Only the hits this raycaster has just appended are stamped with it, starting from the size
    // before its cast.
    for (; hit < results.size(); ++hit) {
      results[hit].module = &raycaster;
      results[hit].camera = raycaster.EventCamera();
    }
  }
  SortFrontToBack(results);
}

bool Raycasters::IsRaycastHitAny(Vector2 position) {
  PointerEvent event;
  event.position = position;
  RaycastAll(event, state.anyHits, true);
  return !state.anyHits.empty();
}

void Raycasters::SetIsUseRaycastStopDebug(bool stop) { state.isRaycastIsStopDebug = stop; }
void Raycasters::SetIsUseRaycastStopOptimize(bool stop) { state.isRaycastIsStopOptimize = stop; }

void Raycasters::UseRycastStopOptimizeInGestureSwipe(int fingerId) {
  state.isInSwipe = true;
  SwipeSlot* slot = FindSwipe(fingerId);
  // Reuses the finger's own slot if it has one, else takes a free one. With all five taken, a
  // sixth finger goes unrecorded and is never stopped.
  if (!slot) slot = FindSwipe(SwipeSlot::kFree);
  if (slot) *slot = {fingerId, state.frame};
}

void Raycasters::UnUseRycastStopOptimizeInGestureSwipe(int fingerId) {
  // The flag is shared by all fingers, so no finger is stopped again until a swipe is next
  // reported.
  state.isInSwipe = false;
  if (SwipeSlot* slot = FindSwipe(fingerId)) *slot = {};
}

void Raycasters::ClearAllUseRycastStopOptimizeInGestureSwipe() { state.swipes = {}; }
void Raycasters::CountFrame() { ++state.frame; }

}  // namespace Engine
