#pragma once

#include "platform/objects/loop/player_loop.h"

namespace Engine {

/// A service's step in the frame: it joins its phase when the service is first used, and leaves it when the
/// application quits, so that the frames of whatever starts after a quit pay only for the services it uses again.
/// Main thread only. Meant as a static of the service's own file.
class FrameStep {
 public:
  constexpr FrameStep(Phase phase, void (*step)()) : phase_(phase), step_(step) {}
  FrameStep(const FrameStep&) = delete;
  FrameStep& operator=(const FrameStep&) = delete;

  /// Joins the phase, unless it has joined since the application last quit. Cheap to call each time it is used.
  void Join() {
    if (!joined_) JoinNow();
  }
  bool IsJoined() const { return joined_; }

 private:
  void JoinNow();

  Phase phase_;
  void (*step_)();
  bool joined_ = false;
};

}  // namespace Engine
