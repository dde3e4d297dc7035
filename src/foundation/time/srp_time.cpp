#include "foundation/time/srp_time.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "foundation/text/string_utility.h"
#include "platform/objects/loop/time.h"

namespace Quorvel {
namespace {

int frameCount = 0;

/// A value that is worked out by the first who asks in each frame.
template <class T>
class PerFrame {
 public:
  const T& Get(T (*read)()) {
    if (frame_ != frameCount) {
      value_ = read();
      frame_ = frameCount;
    }
    return value_;
  }

 private:
  T value_{};
  int frame_ = 0;
};

PerFrame<float> frameTime;
PerFrame<DateTime> frameDateTime;
PerFrame<std::string> logPrefix;

}  // namespace

DateTime DateTime::Now() {
  using namespace std::chrono;
  const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::time_t wholeSeconds = now / 1000;
  std::tm local{};
  localtime_r(&wholeSeconds, &local);
  return {local.tm_year + 1900,        local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(now % 1000)};
}

void SRPTime::Update() { ++frameCount; }

int SRPTime::GetFrameCount() { return frameCount; }

float SRPTime::GetFrameTime() { return frameTime.Get(Engine::Time::RealTime); }

const DateTime& SRPTime::GetFrameDateTimeNow() { return frameDateTime.Get(DateTime::Now); }

const std::string& SRPTime::GetLogerTimeStr() {
  return logPrefix.Get([] { return FormatLogPrefix(GetFrameDateTimeNow(), frameCount); });
}

std::string SRPTime::FormatLogPrefix(const DateTime& time, int frame) {
  constexpr int kFrameNumberWrap = 999;
  const auto text = ConstStringPool::GetTimeIntern;
  return fmt::format("【{}:{}:{}.{}-{}】", text(time.hour), text(time.minute), text(time.second),
                     text(time.millisecond), frame % kFrameNumberWrap);
}

}  // namespace Quorvel
