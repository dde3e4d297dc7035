#pragma once

#include "platform/objects/scene_object.h"

namespace Quorvel {

class RGUINode;

/// Idle scene objects by component group. It fills itself during the first frames, and takes objects back a few at a
/// time, deepest first, each once it has no children left. Once nothing is left to make or take back, each group's
/// objects, and the runtime's pooled components and blocks, are put in address order, lowest handed out first.
class RGUIGameObjectPool {
 public:
  static constexpr int kCreationsPerUpdate = 1000;
  static constexpr int kReturnsPerUpdate = 5;

  static void Initialize();
  /// Destroys every idle object.
  static void OnGameStop();
  static void Update();

  /// Null if the group has none. The object is still under the pool's root; the taker names and moves it.
  static SceneObject* TryGetGoInPool(int componentGroupId);
  /// Queues the object of a node that is being released.
  static void AddGoBackPoolNode(RGUINode& node);
  static void AddGoBackPoolGo(SceneObject& go, int componentGroupId, bool isDestroyObj, int depth);

  /// The inactive object that all idle ones lie under.
  static Transform* GetRootTransform();
  static int InPoolGoCount();
  static int WaitBackPoolGoCount();
  /// Whether the object is queued to come back. A walk over the queues, for debug mode's checks.
  static bool IsWaitingBack(const SceneObject& go);
  /// How many of the objects that the pool starts with are still to be made.
  static int WaitCreateGoCount();

  /// For debug mode's checks: whether those who keep objects by id still count this one as in use.
  static inline bool (*isGoInUse)(SceneObject&) = nullptr;
};

}  // namespace Quorvel
