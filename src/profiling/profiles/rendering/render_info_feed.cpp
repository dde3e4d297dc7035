/*
 * Turns the device's growing counters into one statistics message a second. Start stores the
 * counters as a baseline; Update sends the differences and moves the baseline on, so a message
 * covers only its own interval. The state lives in the current ProfilingState, not in the class.
 */
#include "profiling/profiles/rendering/render_info_feed.h"

#include <fmt/format.h>

#include <limits>

#include "platform/graphics/device/device.h"
#include "platform/objects/loop/time.h"
#include "profiling/profiles.h"
#include "profiling/profiles/rendering/render_info_profile.h"
#include "profiling/profiling_state.h"

namespace Quorvel {
namespace {

// The receiver rejects a message with a figure beyond 32 bits, so 3000000000 is sent as
// 2147483647.
int32_t Clamped(int64_t value) {
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

ProfilingState::RenderFeed& Feed() { return ProfilingState::Current().renderFeed; }

}  // namespace

void RenderInfoFeed::Start() {
  auto& [isRunning, lastTime, lastDraws, lastTriangles, lastUploaded] = Feed();
  isRunning = true;
  const Engine::DeviceCounters& counters = Engine::GraphicsDevice::Current().Counters();
  lastDraws = counters.draws;
  lastTriangles = counters.triangles;
  lastUploaded = counters.uploadedBytes;
  lastTime = Engine::Time::PreciseRealTime();
}

void RenderInfoFeed::Stop() { Feed().isRunning = false; }

bool RenderInfoFeed::IsRunning() { return Feed().isRunning; }

void RenderInfoFeed::Update() {
  auto& [isRunning, lastTime, lastDraws, lastTriangles, lastUploaded] = Feed();
  if (!isRunning || Engine::Time::PreciseRealTime() - lastTime < 1.0) return;
  lastTime = Engine::Time::PreciseRealTime();
  const Engine::DeviceCounters& counters = Engine::GraphicsDevice::Current().Counters();
  // RecordInfo reads figures by position; the zeros keep the places of those the device cannot
  // supply.
  const std::string message =
      fmt::format("{}|0|{}|{}|0|0|0|0|0|0|0|0|0|0|0|0|0", Clamped(counters.uploadedBytes - lastUploaded),
                  Clamped(counters.draws - lastDraws), Clamped(counters.triangles - lastTriangles));
  lastDraws = counters.draws;
  lastTriangles = counters.triangles;
  lastUploaded = counters.uploadedBytes;
  // The baseline has already moved, so work done while the hub is closed is not sent later in one
  // lump.
  if (WebGLProfiles::IsOpenProfile()) WebGLProfiles::Get<WebGLGLRenderInfoProfile>().RecordInfo(message);
}

}  // namespace Quorvel
