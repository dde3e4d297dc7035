#include "profiling/profiling_state.h"

namespace Quorvel {

ProfilingState ProfilingState::current;

void ProfilingState::SocketTraffic::Clear() {
  isOpen = false;
  const std::lock_guard hold(lock);
  order.clear();
  msgDic.clear();
  events.clear();
}

void ProfilingState::OpenViews::CloseAll() {
  for (WebGLUIProfile::UIItem* item : openViewList) itemPool.Release(item);
  openViewList.clear();
}

void ProfilingState::Reset() {
  // Closes the hub, lets each profile drop its state and ends the report under way.
  WebGLProfiles::OnGameStop();
  // These outlive the profile objects, so a hub that never made its profiles leaves them too.
  socket.Clear();
  openViews.CloseAll();
  clicks = {};
}

void ProfilingState::ResetProcess() {
  Reset();
  hub = {};
  // The run number only grows, so that an answer meant for an earlier run finds no match.
  const int runNumber = generation.runNumber;
  generation = {};
  generation.runNumber = runNumber + 1;
  root = {};
  luaSummary = {};
  developer = {};
  showFps = {};
}

}  // namespace Quorvel
