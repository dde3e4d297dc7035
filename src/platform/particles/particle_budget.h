#pragma once

#include <cstdint>

namespace Engine {

/// What all particle systems together may do in one frame, beyond moving the particles they hold: births (a ring
/// buffer's replacements and fed ones too), passing a particle's event on to a sub-emitter, and the steps of a
/// warm-up, a catch-up or Simulate, which cost a unit for every kMovesPerUnit particles they carry. Work past it waits
/// for the next frame, or is passed over where it was time to run through. Refilled after the frame's step of every
/// system, and at a restart.
class ParticleBudget {
 public:
  static constexpr int64_t kUnitsInAFrame = 1 << 15;
  /// Moving a particle through one step costs about this share of a birth.
  static constexpr int64_t kMovesPerUnit = 64;
  /// The most births a second that the budget carries: more would spend all of it within each step of a fifteenth of
  /// a second, the longest that a frame is cut into.
  static constexpr double kMostRate = kUnitsInAFrame * 15.0;

  /// Takes as many of `wanted` units as are left, and says how many that was.
  static int64_t Take(int64_t wanted);
  /// Takes what a step that carries `particles` costs; false, and nothing taken, when that is more than is left.
  static bool TakeSteps(int64_t particles, int64_t steps = 1);
  static int64_t Left() { return left_; }
  /// What the last frame spent, kept as it refills: for statistics.
  static int64_t LastSpent() { return lastSpent_; }
  static void Refill() {
    lastSpent_ = kUnitsInAFrame - left_;
    left_ = kUnitsInAFrame;
  }

 private:
  inline static int64_t left_ = kUnitsInAFrame;
  inline static int64_t lastSpent_ = 0;
};

}  // namespace Engine
