/*
 * Registers the step and a quit listener under the same owner, so quitting removes both and Join
 * can register again.
 */
#include "platform/objects/loop/frame_step.h"

#include "platform/objects/loop/application.h"

namespace Engine {

void FrameStep::JoinNow() {
  joined_ = true;
  PlayerLoop::On(phase_).Add(step_, this);
  Application::OnQuit().Add(
      [this] {
        PlayerLoop::On(phase_).RemoveOwner(this);
        Application::OnQuit().RemoveOwner(this);
        joined_ = false;
      },
      this);
}

}  // namespace Engine
