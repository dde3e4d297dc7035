#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/events/device_event.h"
#include "platform/io/result.h"

namespace Engine {

/// Device events and picture requests by frame number, read from text; `docs/input.md` gives the format.
class InputReplay {
 public:
  /// Fails with the line number and the reason.
  static Result<InputReplay> Parse(std::string_view text);

  /// How long a `wait` may hold the replay, in seconds, unless `SetWaitLimit` says otherwise.
  static constexpr float kDefaultWaitLimit = 30;

  /// Hands `Input` everything that is due by `frame`. Call it before that frame's `Input::BeginFrame`, with the clock
  /// that frames move on (`Time::UnscaledTime`) and the wall clock, in seconds: a wait gives up once both have run for
  /// the limit. So slow frames on a busy machine, and fast ones that do not wait for the wall clock while a download
  /// takes its time, both leave a wait the time that its line needs.
  /// Returns the files to save the frame's picture in once it is drawn. Fails, naming the line, when a `wait` has held
  /// the replay for longer than the limit: its line was never logged, and the replay cannot go on.
  Result<std::vector<std::string>> Play(int frame, float screenHeight, float time, double wallTime);
  /// Takes a line of the log, which may be the one that the next `wait` is for.
  void Hear(std::string_view line);
  void SetWaitLimit(float seconds) { waitLimit_ = seconds; }

  /// Every step has been played: the replay ends at its last line.
  bool IsFinished() const { return next_ == steps_.size(); }
  /// The frame of the last step; 0 when there is none.
  int LastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }

 private:
  class Parser;

  struct Wait {
    std::string text;
    int line = 0;
  };
  /// Opens a block that plays only when a line with these words has been logged before it is reached.
  struct If {
    std::string text;
    bool heard = false;
  };
  /// Closes the block of the `If` before it.
  struct End {};

  struct Step {
    int frame = 0;
    /// A text is the file for a picture.
    std::variant<DeviceEvent, std::string, Wait, If, End> action;
  };

  /// Skips the block that the `If` at `next_` opens, as if it took no frames.
  void SkipBlock(int frame);

  std::vector<Step> steps_;
  size_t next_ = 0;
  /// The waits before this step have heard their line.
  size_t heard_ = 0;
  /// The frames spent waiting, by which all later steps are late.
  int delay_ = 0;
  float waitLimit_ = kDefaultWaitLimit;
  /// The wait that holds the replay, and the times on both clocks at which it began to.
  size_t held_ = SIZE_MAX;
  float heldSince_ = 0;
  double heldSinceWall_ = 0;
};

}  // namespace Engine
