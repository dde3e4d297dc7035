#pragma once

#include "platform/graphics/screen.h"
#include "platform/input/input_replay.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/rect_transform.h"
#include "tests/support/engine_test.h"

namespace Engine {

/// Runs the frames of a replay whose first is frame 0. Positions count from the top left.
inline void Replay(std::string_view steps) {
  Result<InputReplay> replay = InputReplay::Parse(steps);
  ASSERT_TRUE(replay) << replay.Error();
  for (int frame = 0; !replay->IsFinished(); ++frame) {
    const Result<std::vector<std::string>> played = replay->Play(frame, Screen::Size().y, Time::UnscaledTime(), 0);
    ASSERT_TRUE(played) << played.Error();
    EngineTest::RunFrames();
  }
}

/// The replay's "X Y" for a point of a rectangle on an overlay canvas, measured from its centre.
inline std::string At(const RectTransform& rect, Vector2 offset = {}) {
  const Vector3 point = rect.TransformPoint(ToVector3(rect.GetRect().Center() + offset));
  return fmt::format("{} {}", point.x, Screen::Size().y - point.y);
}

inline void Click(const RectTransform& rect, Vector2 offset = {}) { Replay("0 click " + At(rect, offset)); }

inline void Drag(const RectTransform& rect, Vector2 from, Vector2 to, int frames = 4) {
  Replay(fmt::format("0 drag {} {} {}", At(rect, from), At(rect, to), frames));
}

}  // namespace Engine
