#pragma once

#include <vector>

namespace Engine {

class Animation;
class Animator;

/// Moves every running animator and clip-list animation once a frame, after the updates and routines. Main thread only.
class AnimationSystem {
 public:
  /// Makes clips, avatars, controllers, animators and animations known to archives.
  static void Install();

  static void Add(Animator& animator);
  static void Remove(Animator& animator);
  static void Add(Animation& animation);
  static void Remove(Animation& animation);

  /// What a frame does: each animator and animation moves on by its own clock.
  static void Update(float deltaTime, float unscaledDeltaTime);
  static int AnimatorCount();
  /// How many animators were culled completely in the last Update.
  static int CulledCount();
};

}  // namespace Engine
