#pragma once

#include <string>

namespace Quorvel {

/// A local date and time of day.
struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;

  static DateTime Now();
};

/// The frame counter, and clocks that are read once a frame so that all work in a frame sees one time.
/// Before the first Update every value is zero or empty. A restart does not reset it. Main thread only.
class SRPTime {
 public:
  /// Starts the next frame. Only the engine step calls it.
  static void Update();

  static int GetFrameCount();
  /// Real seconds since start-up, as of this frame's first call.
  static float GetFrameTime();
  static const DateTime& GetFrameDateTimeNow();
  /// The prefix of this frame's script error lines.
  static const std::string& GetLogerTimeStr();

  /// Such as "【09:05:07.42-1】".
  static std::string FormatLogPrefix(const DateTime& time, int frame);
};

}  // namespace Quorvel
