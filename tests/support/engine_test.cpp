/*
 * Puts each test on a manual clock, records what is logged meanwhile and judges it at the end. The
 * destructor shuts the application down while the listener is still attached, so errors from the
 * teardown count too, and only then checks the lines.
 */
#include "tests/support/engine_test.h"

#include <chrono>
#include <thread>

#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

bool ContainsAny(std::string_view text, const std::vector<std::string>& pieces) {
  return std::ranges::any_of(pieces, [&](const std::string& piece) { return Contains(text, piece); });
}

}  // namespace

EngineTest::EngineTest() {
  Time::SetManualClock(true);
  Time::SetTimeScale(1);
  Time::SetFrameStep(0);
  Log::SetFilter(LogType::Log);
  Log::SetConsoleEnabled(std::getenv("QUORVEL_TEST_LOG") != nullptr);
  Log::OnMessage().Add(
      [this](LogType type, std::string_view text) {
        // The text arrives as a view, so a copy is kept for the check at the end.
        lines_.push_back({type, std::string(text)});
      },
      this);
}

EngineTest::~EngineTest() {
  Application::Shutdown();
  // The listener holds `this` and must be gone before the object is.
  Log::OnMessage().RemoveOwner(this);
  Log::SetConsoleEnabled(true);
  Time::SetManualClock(false);
  CheckLog();
}

int EngineTest::CountLog(std::string_view text) const {
  return static_cast<int>(std::ranges::count_if(lines_, [&](const Line& line) { return Contains(line.text, text); }));
}

void EngineTest::CheckLog() const {
  for (const std::string& text : expected_) EXPECT_GT(CountLog(text), 0) << "Never logged: " << text;
  for (const Line& line : lines_) {
    if (line.type == LogType::Log || line.type == LogType::Warning) continue;
    if (!ContainsAny(line.text, expected_) && !ContainsAny(line.text, allowed_)) {
      ADD_FAILURE() << "Unexpected error: " << line.text;
    }
  }
}

void EngineTest::RunFrames(int count, float secondsEach) {
  for (int i = 0; i < count; ++i) {
    Time::AdvanceClock(secondsEach);
    PlayerLoop::RunFrame();
  }
}

bool EngineTest::RunUntil(const std::function<bool()>& done, float secondsEach, int realSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(realSeconds);
  while (!done()) {
    // Looked at between frames only, so a frame that blocks is not cut short. If `done` holds from
    // the start, no frame runs.
    if (std::chrono::steady_clock::now() > deadline) return false;
    RunFrames(1, secondsEach);
    // Leaves real time to the threads and sockets being waited for.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace Engine
