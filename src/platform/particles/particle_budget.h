#pragma once

#include <cstdint>

namespace Engine {

/// The work that all particle systems together may do in one frame, counted in moves: moving one particle through one
/// step is a move, or more with modules that work on it each step and collision. A unit is kMovesPerUnit moves: a
/// birth (a ring buffer's replacement and a fed one too), a particle's event passed on to a sub-emitter, a burst's
/// cycle, and the step of a system beside its particles. Each entry of a sub-emitter list walked is a move, and so is
/// each particle gathered for drawing and each system and entry visited as sub-emitters are linked. Work past it waits
/// for the next frame, or is passed over where it was time to run through. A step that may not be cut (a frame's last
/// one of a system, drawing) is charged even past what is left, and the next frame pays for it: it starts with what
/// was overspent taken from its share.
class ParticleBudget {
 public:
  static constexpr int64_t kUnitsInAFrame = 1 << 15;
  /// Moving a particle through one step costs about this share of a birth.
  static constexpr int64_t kMovesPerUnit = 64;
  static constexpr int64_t kMovesInAFrame = kUnitsInAFrame * kMovesPerUnit;
  /// The most births a second that the budget carries: more would spend all of it within each step of a fifteenth of
  /// a second, the longest that a frame is cut into.
  static constexpr double kMostRate = kUnitsInAFrame * 15.0;

  /// Takes as many of `wanted` units as are left, and says how many that was.
  static int64_t Take(int64_t wanted);
  /// Takes `moves`; false, and nothing taken, when that is more than is left.
  static bool TakeMoves(int64_t moves) {
    if (moves > left_) return false;
    left_ -= moves;
    return true;
  }
  /// Takes `moves` whatever is left: work that was done, or may not be cut.
  static void Charge(int64_t moves) { left_ -= moves; }
  /// Whether nothing is left.
  static bool Spent() { return left_ <= 0; }
  /// Units left; below zero when the frame owes some to the next.
  static int64_t Left() { return left_ / kMovesPerUnit; }
  static int64_t LeftMoves() { return left_; }
  /// What the last frame spent in units, kept as it refills: for statistics.
  static int64_t LastSpent() { return lastSpent_; }
  /// After the frame's step of every system: a new frame's share, less what the last one overspent.
  static void Refill() {
    lastSpent_ = (kMovesInAFrame - left_ + kMovesPerUnit - 1) / kMovesPerUnit;
    left_ = (left_ < 0 ? left_ : 0) + kMovesInAFrame;
  }
  /// At a restart: all of it, and no debt.
  static void Reset() {
    lastSpent_ = 0;
    left_ = kMovesInAFrame;
  }

 private:
  inline static int64_t left_ = kMovesInAFrame;
  inline static int64_t lastSpent_ = 0;
};

}  // namespace Engine
