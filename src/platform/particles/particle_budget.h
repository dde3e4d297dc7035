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
  static constexpr int64_t kUnitsInAFrame = 1 << 17;
  /// Moving a particle through one step costs about this share of a birth.
  static constexpr int64_t kMovesPerUnit = 64;

  /// Takes as many of `wanted` units as are left, and says how many that was.
  static int64_t Take(int64_t wanted);
  /// Takes what a step that carries `particles` costs; false, and nothing taken, when that is more than is left.
  static bool TakeSteps(int64_t particles, int64_t steps = 1);
  static int64_t Left() { return left_; }
  static void Refill() { left_ = kUnitsInAFrame; }

 private:
  inline static int64_t left_ = kUnitsInAFrame;
};

}  // namespace Engine
