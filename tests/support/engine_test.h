#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/object.h"

namespace Engine {

/// The base of tests that touch the engine. Each starts on a stopped clock, ends with every engine object destroyed,
/// and fails on any error line that it did not declare.
class EngineTest : public testing::Test {
 public:
  static constexpr float kFrameSeconds = 1.0f / 50;

  /// An error or warning that contains `text` must be logged during the test, before this call or after it.
  void ExpectLog(std::string text) { expected_.push_back(std::move(text)); }
  /// Errors that contain `text` may be logged.
  void AllowLog(std::string text) { allowed_.push_back(std::move(text)); }
  /// How many lines so far, of any level, contain `text`.
  int CountLog(std::string_view text) const;

  /// Moves the clock on and runs the player loop.
  static void RunFrames(int count = 1, float secondsEach = kFrameSeconds);
  /// Runs frames until `done`, for work that waits on sockets or threads. False after `realSeconds` on the wall clock.
  [[nodiscard]] static bool RunUntil(const std::function<bool()>& done, float secondsEach = kFrameSeconds,
                                     int realSeconds = 60);

 protected:
  EngineTest();
  ~EngineTest() override;

 private:
  struct Line {
    LogType type;
    std::string text;
  };

  void CheckLog() const;

  std::vector<Line> lines_;
  std::vector<std::string> expected_;
  std::vector<std::string> allowed_;
};

}  // namespace Engine
