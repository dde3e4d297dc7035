#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/math/vector.h"

namespace Quorvel {

/// How far from the focus something is still shown.
enum class CullingDisType : uint8_t {
  Cull30,
  Cull50,
  Cull70,
  Cull90,
  Cull120,
  Cull150,
  Cull180,
  Cull220,
  Cull260,
  Cull300,
  CullNone,
};

/// Goes round a list a few items a frame, so that a frame costs the same however long the list is, and rests while the
/// centre does. A new factor shows only once the centre moves again.
class CullingSweep {
 public:
  using Vector3 = Engine::Vector3;
  /// By distance class.
  using Radii = std::array<float, static_cast<size_t>(CullingDisType::CullNone)>;

  explicit CullingSweep(const Radii& radii) : cullingDistance_(radii) {}

  /// What is within `distanceLimit` is visible whatever its class.
  bool CalcDistanceVisible(CullingDisType type, Vector3 position, float distanceLimit = 0) const {
    float squaredRadius = kUnculledSquaredRadius;
    if (type < CullingDisType::CullNone) {
      const float radius = cullingDistance_[static_cast<size_t>(type)] * cullingDistanceFactor;
      squaredRadius = radius * radius;
      if (squaredRadius <= 0) return true;
    }
    return SquaredLength(position - centerPosition) <= std::max(squaredRadius, distanceLimit * distanceLimit);
  }

  /// Calls `check` with the next indices: the last of the step before, and up to `maxCheckCount` more.
  template <class Check>
  void Step(size_t itemCount, size_t maxCheckCount, Check check) {
    if (sweepsSinceMove_ >= kSweepsAfterMove) {
      if (Near(centerPosition, lastCenterPosition_)) return;
      sweepsSinceMove_ = 0;
      lastCenterPosition_ = centerPosition;
    }
    const size_t start = nextIndex_;
    const size_t end = std::min(start + maxCheckCount + 1, itemCount);
    nextIndex_ = end < itemCount ? end - 1 : 0;
    if (end == itemCount) ++sweepsSinceMove_;
    for (size_t index = start; index < end; ++index) check(index);
  }

  void Reset() { *this = CullingSweep(cullingDistance_); }

  Vector3 centerPosition;
  /// Scales every radius; 0 shows everything.
  float cullingDistanceFactor = 1;

 private:
  static constexpr float kUnculledSquaredRadius = 1e11f;
  static constexpr int kSweepsAfterMove = 2;

  Radii cullingDistance_;
  /// Far away at first, so that the first comparison finds a movement.
  Vector3 lastCenterPosition_{-999999, -999999, 999999};
  size_t nextIndex_ = 0;
  int sweepsSinceMove_ = 0;
};

}  // namespace Quorvel
