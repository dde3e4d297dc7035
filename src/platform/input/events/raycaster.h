#pragma once

#include <limits>
#include <vector>

#include "platform/input/events/events.h"

namespace Engine {

/// Finds the objects under a pointer. An implementer is in `Raycasters` from its enabling to its disabling.
class IRaycaster {
 public:
  virtual bool IsActiveAndEnabled() const = 0;
  /// Appends the hits at `event.position`.
  virtual void Raycast(const PointerEvent& event, std::vector<RaycastResult>& results) = 0;
  virtual int SortOrderPriority() const { return std::numeric_limits<int>::min(); }
  virtual int RenderOrderPriority() const { return std::numeric_limits<int>::min(); }
  /// Null for an overlay canvas.
  virtual Camera* EventCamera() const = 0;
  /// Depths are compared only between raycasters with the same root.
  virtual const IRaycaster* RootRaycaster() const { return nullptr; }

 protected:
  /// Leaves `Raycasters`, so the list can never hold a dead entry.
  ~IRaycaster();
};

/// Every raycaster, and the switches that stop them. Main thread only.
class Raycasters {
 public:
  /// Adds it once.
  static void Add(IRaycaster& raycaster);
  static void Remove(IRaycaster& raycaster);

  /// Replaces `results` with everything under the pointer, front to back. A forced cast ignores the swipe stop.
  static void RaycastAll(const PointerEvent& event, std::vector<RaycastResult>& results, bool isForceRaycast = false);
  /// Whether anything lies under a screen point, even during a swipe.
  static bool IsRaycastHitAny(Vector2 position);

  /// While set nothing is hit; for tools that cover the game.
  static void SetIsUseRaycastStopDebug(bool stop);
  /// While set a swiping finger hits nothing, from the second frame after its swipe was last reported.
  static void SetIsUseRaycastStopOptimize(bool stop);
  static void UseRycastStopOptimizeInGestureSwipe(int fingerId);
  static void UnUseRycastStopOptimizeInGestureSwipe(int fingerId);
  static void ClearAllUseRycastStopOptimizeInGestureSwipe();

  /// The current event system calls this once per update.
  static void CountFrame();
};

}  // namespace Engine
