#pragma once

#include <cstdint>

namespace Engine {

/// The clocks, in seconds. All but the real time stand still within a frame.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  /// A longer frame counts as this long in game time, so that smoothing stays stable after a hitch.
  static constexpr float kMaxDeltaTime = 1.0f / 3;

  /// Since the program started, read now. Always above zero, so that zero can mean "never".
  static float RealTime() { return static_cast<float>(PreciseRealTime()); }
  static double PreciseRealTime();

  static float GameTime();
  static float UnscaledTime();
  static float FixedTime();
  static float TimeSinceSceneLoad();
  static float DeltaTime();
  /// Never zero.
  static float UnscaledDeltaTime();
  static int32_t FrameCount();

  static float TimeScale();
  static void SetTimeScale(float scale);

  /// Makes every frame count as `seconds` long, whatever it took. Zero measures frames again. Real time is unaffected.
  static void SetFrameStep(float seconds);

  /// Stops the real time, which then moves only by AdvanceClock, or lets it run on from where it stands.
  static void SetManualClock(bool manual);
  static void AdvanceClock(double seconds);

 private:
  friend class PlayerLoop;
  friend class Scenes;

  static void BeginFrame();
  /// Moves the fixed time on by a step if the game time is that far ahead.
  static bool TakeFixedStep();
  static void MarkSceneLoad();
};

}  // namespace Engine
