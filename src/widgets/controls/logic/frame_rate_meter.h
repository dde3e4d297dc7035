#pragma once

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/math/scalar.h"

namespace Engine {

/// Averages the frame rate over a period, with a cap on what one slow frame can weigh.
class FrameRateMeter {
 public:
  void Restart() {
    timeLeft_ = samplePeriod;
    elapsed_ = 0;
    frames_ = 0;
  }

  /// Gives the rate when this frame ends a period, and starts the next.
  std::optional<int> AddFrame(float seconds) {
    seconds = std::min(seconds, thresholdDeltaTime);
    timeLeft_ -= seconds;
    elapsed_ += seconds;
    ++frames_;
    if (!(timeLeft_ <= 0)) return std::nullopt;
    const float rate = float(frames_) / elapsed_;
    Restart();
    return std::isinf(rate) ? std::numeric_limits<int>::min() : Math::RoundToInt(rate);
  }

  float samplePeriod = 60;
  /// A longer frame counts as this long.
  float thresholdDeltaTime = 0.1f;

 private:
  float timeLeft_ = 0;
  float elapsed_ = 0;
  int frames_ = 0;
};

}  // namespace Engine
