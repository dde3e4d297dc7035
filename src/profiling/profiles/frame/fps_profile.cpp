/*
 * Feeds each frame into two stores: a ring of durations, from which the average and low frame
 * rates come, and running figures that become one record when the whole second changes. Script
 * calls add their ticks between frames, and the next Step takes the sum and clears it. BuildReport
 * joins records and events by second and sets the averages that GenerateReport then prints, so it
 * has to run before the summary is written.
 */
#include "profiling/profiles/frame/fps_profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "foundation/time/srp_time.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

// Multiplies first, since dividing first would leave whole seconds only. Parts of a millisecond
// are cut off.
int64_t TicksToMilliseconds(int64_t ticks) { return ticks * 1000 / ProfileStopwatch::kTicksPerSecond; }

}  // namespace

// Frames, records and events of an earlier recording are kept, so a restart continues the same
// curve; only the stopwatch begins anew.
void WebGLFpsProfile::Start() {
  isOpen = true;
  if (frameList.empty()) frameList.reserve(maxFrameSaveCount + 1);
  if (!luaCall) luaCall.emplace();
  startWatch.emplace();
  startWatch->Start();
}

void WebGLFpsProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  Report(std::move(callback));
  startWatch.reset();
}

void WebGLFpsProfile::Update() { Step(SRPTime::GetFrameTime(), Engine::Time::UnscaledDeltaTime()); }

void WebGLFpsProfile::Step(float frameTime, float frameDuration) {
  if (!isOpen) return;
  // The ring keeps positions 0 to maxFrameSaveCount, one more than its bound, as the stored reports always have.
  if (curFramePointer > maxFrameSaveCount) curFramePointer = 0;
  const auto at = static_cast<size_t>(curFramePointer);
  if (at < frameList.size()) {
    // The replaced frame leaves the running total, so the average never needs a pass over the
    // ring.
    totalFrameCost -= frameList[at];
    frameList[at] = frameDuration;
  } else {
    frameList.push_back(frameDuration);
  }
  totalFrameCost += frameDuration;
  ++curFramePointer;

  ++frameCounter;
  timer += frameDuration;
  maxFrameTime = std::max(maxFrameTime, frameDuration);

  // Script time is counted per frame: the column and the summary's maximum read as the longest frame's script time.
  if (luaCall) {
    maxLuaFrameTime = std::max(maxLuaFrameTime, luaCall->totalCostTime);
    luaCall->totalCostTime = 0;
  }

  const int second = static_cast<int>(frameTime);
  // The first whole second seen, from 1 up, is only a baseline. Starting at 12.3 sets 12, and the
  // first frame at 13 or later closes a record that also holds the frames before the baseline.
  if (lastCalcFpsTime < 1) {
    lastCalcFpsTime = second;
    return;
  }
  if (second <= lastCalcFpsTime) return;
  // Dividing by the summed durations keeps the rate right when a second is overrun: 60 frames in
  // 1.2 s give 50. A jump from 13 to 16 makes one record, for 16.
  recordList.push_back({.time = second,
                        .avgFps = static_cast<float>(frameCounter) / timer,
                        .maxFrameTime = maxFrameTime,
                        .maxLuaFrameTime = static_cast<float>(maxLuaFrameTime)});
  timer = 0;
  frameCounter = 0;
  maxFrameTime = 0;
  lastCalcFpsTime = second;
  generateData.maxLuaFrameTime = std::max(generateData.maxLuaFrameTime, maxLuaFrameTime);
  maxLuaFrameTime = 0;
}

void WebGLFpsProfile::BeginModuleCall(FPSModuleType /*moduleType*/) {
  // There is one start stamp, whatever the module type, so calls must not nest: an inner Begin
  // would overwrite the outer start.
  if (isOpen && startWatch && luaCall) luaCall->callTimeStamp = startWatch->ElapsedTicks();
}

void WebGLFpsProfile::EndModuleCall(FPSModuleType /*moduleType*/) {
  if (isOpen && startWatch && luaCall) luaCall->totalCostTime += startWatch->ElapsedTicks() - luaCall->callTimeStamp;
}

void WebGLFpsProfile::AddEventName(std::string_view eventName) { AddEventAt(SRPTime::GetFrameTime(), eventName); }

void WebGLFpsProfile::AddEventAt(float frameTime, std::string_view eventName) {
  if (isOpen) eventDic[static_cast<int>(frameTime)].emplace_back(eventName);
}

float WebGLFpsProfile::GetAverageFps() const {
  if (totalFrameCost > 0 && !frameList.empty()) {
    // Inverts the mean duration instead of averaging rates: three frames totalling 0.1 s give 30.
    return 1.0f / (totalFrameCost / static_cast<float>(frameList.size()));
  }
  return -1;
}

float WebGLFpsProfile::GetLowFps(float percent) const {
  // Rounds down, so 1% of 250 frames is 2 frames, and 99 frames give 0 and the result -1.
  const int count = static_cast<int>(static_cast<float>(frameList.size()) * percent);
  if (count < 1) return -1;
  // Works on a copy, because partial sorting would break the ring's order, which Step relies on to
  // replace the oldest frame.
  std::vector<float> sorted = frameList;
  // Only the slowest frames matter, so they need not be in order among themselves.
  std::nth_element(sorted.begin(), sorted.begin() + count - 1, sorted.end(), std::greater<>());
  const float sum = std::accumulate(sorted.begin(), sorted.begin() + count, 0.0f);
  return 1.0f / (sum / static_cast<float>(count));
}

float WebGLFpsProfile::GetLuaAvgCost() const {
  if (recordList.empty()) return 0;
  int64_t sum = 0;
  // Averages each second's longest script time, not all frames. Whole milliseconds are used
  // throughout, so 3 and 4 give 3.
  for (const RecordItem& record : recordList) sum += TicksToMilliseconds(static_cast<int64_t>(record.maxLuaFrameTime));
  return static_cast<float>(sum / static_cast<int64_t>(recordList.size()));
}

std::string WebGLFpsProfile::BuildReport() {
  std::string text = "AvgFPS, FrameTime(ms), LuaTime(ms), Event\n";
  for (size_t index = 0; index < recordList.size(); ++index) {
    const RecordItem& record = recordList[index];
    fmt::format_to(std::back_inserter(text), "{},{},{},", OneDecimal(record.avgFps), record.maxFrameTime * 1000.0f,
                   TicksToMilliseconds(static_cast<int64_t>(record.maxLuaFrameTime)));
    if (const auto events = eventDic.find(record.time); events != eventDic.end()) {
      for (std::string name : events->second) {
        // A comma in an event name would open a new CSV column.
        std::ranges::replace(name, ',', ' ');
        text += name;
        text += ';';
      }
    }
    // The summary goes on the first row only. With no records, these figures keep their former
    // values.
    if (index == 0) {
      generateData.avgFps = GetAverageFps();
      generateData.lowFps = GetLowFps(0.01f);
      generateData.luaAvgCost = GetLuaAvgCost();
      fmt::format_to(std::back_inserter(text), "Show{{AvgFps:{} 1%Low:{}}}", generateData.avgFps, generateData.lowFps);
    }
    text += '\n';
  }
  return text;
}

void WebGLFpsProfile::Report(ProfileCallback callback) {
  UploadReport("fps_graph.csv", BuildReport(), ReportMime::Text, std::move(callback));
}

void WebGLFpsProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  // The section goes in before the upload starts: an upload that answers at once moves the summary on.
  const std::string report = BuildReport();
  // The averages come from the BuildReport call above, with the script average already in
  // milliseconds; the script maximum comes from Step and is still in ticks.
  fmt::format_to(std::back_inserter(stringBuilder),
                 "\n【CPU性能】\n平均帧率: {}f,  1%Low：{}f\nLua平均耗时: {}ms,  最大耗时：{}ms\n",
                 OneDecimal(generateData.avgFps), OneDecimal(generateData.lowFps), generateData.luaAvgCost,
                 TicksToMilliseconds(generateData.maxLuaFrameTime));
  UploadReport("fps_graph.csv", report, ReportMime::Text, std::move(callBack));
}

}  // namespace Quorvel
