/*
 * Keeps one set of clocks and moves them on once a frame. The real time is an offset plus the
 * steady clock, or the offset alone in manual mode. BeginFrame turns the difference between two
 * readings into the unscaled and game time. TakeFixedStep, called after it until it returns false,
 * lets the fixed time catch up.
 */
#include "platform/objects/loop/time.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace Engine {
namespace {

constexpr double kShortestFrame = 1e-6;
constexpr double kFirstRealTime = 1e-3;
constexpr float kMaxTimeScale = 100;

// Sums are kept as doubles: a float clock loses the milliseconds after a few hours.
struct Clocks {
  bool manual = false;
  double realOffset = kFirstRealTime;
  double lastFrameStart = 0;
  float frameStep = 0;
  float scale = 1;
  double game = 0;
  double unscaled = 0;
  double fixed = 0;
  double sceneLoad = 0;
  float delta = Time::kFixedDeltaTime;
  float unscaledDelta = Time::kFixedDeltaTime;
  int32_t frameCount = 0;
} clocks;

double WallSeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

double Time::PreciseRealTime() { return clocks.realOffset + (clocks.manual ? 0 : WallSeconds()); }
float Time::GameTime() { return static_cast<float>(clocks.game); }
float Time::UnscaledTime() { return static_cast<float>(clocks.unscaled); }
float Time::FixedTime() { return static_cast<float>(clocks.fixed); }
float Time::TimeSinceSceneLoad() { return static_cast<float>(clocks.game - clocks.sceneLoad); }
float Time::DeltaTime() { return clocks.delta; }
float Time::UnscaledDeltaTime() { return clocks.unscaledDelta; }
int32_t Time::FrameCount() { return clocks.frameCount; }
float Time::TimeScale() { return clocks.scale; }

// A negative or NaN scale fails the comparison and becomes 0, which halts the game time.
void Time::SetTimeScale(float scale) { clocks.scale = scale > 0 ? std::min(scale, kMaxTimeScale) : 0; }
void Time::SetFrameStep(float seconds) { clocks.frameStep = seconds; }
void Time::AdvanceClock(double seconds) { clocks.realOffset += seconds; }

void Time::SetManualClock(bool manual) {
  const double now = PreciseRealTime();
  clocks.manual = manual;
  // Keeps the reading continuous: at 5 s, with 3 s of wall time, returning to the running clock
  // sets the offset to 2.
  clocks.realOffset = now - (manual ? 0 : WallSeconds());
  clocks.lastFrameStart = now;
}

void Time::BeginFrame() {
  const double now = PreciseRealTime();
  // The floor matters when a manual clock has not moved between frames.
  const double measured = std::max(now - std::exchange(clocks.lastFrameStart, now), kShortestFrame);
  clocks.unscaledDelta = clocks.frameStep > 0 ? clocks.frameStep : static_cast<float>(measured);
  // The cap comes before the scale: a 2 s hitch at scale 0.5 adds about 0.17 s of game time.
  clocks.delta = std::min(clocks.unscaledDelta, kMaxDeltaTime) * clocks.scale;
  clocks.unscaled += clocks.unscaledDelta;
  clocks.game += clocks.delta;
  ++clocks.frameCount;
}

bool Time::TakeFixedStep() {
  // At a game time of 0.05 the steps to 0.02 and 0.04 pass and the third is refused. The margin
  // absorbs rounding.
  if (clocks.fixed + kFixedDeltaTime > clocks.game + kShortestFrame) return false;
  clocks.fixed += kFixedDeltaTime;
  return true;
}

void Time::MarkSceneLoad() { clocks.sceneLoad = clocks.game; }

}  // namespace Engine
