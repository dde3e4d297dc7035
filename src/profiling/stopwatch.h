#pragma once

#include <cstdint>

#include "platform/objects/loop/time.h"

namespace Quorvel {

/// Ticks of 100 ns since Start, on the engine's real-time clock, which tests can hold still and move by hand.
class ProfileStopwatch {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;

  void Start() { startSeconds_ = Engine::Time::PreciseRealTime(); }
  int64_t ElapsedTicks() const {
    return static_cast<int64_t>((Engine::Time::PreciseRealTime() - startSeconds_) * kTicksPerSecond);
  }

 private:
  double startSeconds_ = 0;
};

}  // namespace Quorvel
