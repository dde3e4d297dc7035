/*
 * Samples four memory figures once per second while recording and raises a separate peak for each.
 * A report request uploads the log lines at once, but leaves the graph to later Step calls, which
 * write it in slices and upload it with the last one. Only one graph can be pending, and a further
 * request is answered with a failure. GenerateReport adds the peaks to the caller's text when the
 * graph's upload answers.
 */
#include "profiling/profiles/frame/memory_profile.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "profiling/profiles.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

constexpr double kMebibyte = 1024.0 * 1024.0;

// Divides as double and narrows last, so large byte counts keep their precision until then;
// 1,572,864 bytes give 1.5.
float Mebibytes(int64_t bytes) { return static_cast<float>(static_cast<double>(bytes) / kMebibyte); }

}  // namespace

void WebGLMemoryProfile::Update() { Step(SRPTime::GetFrameTime()); }

void WebGLMemoryProfile::Step(float frameTime) {
  // Comes before the isOpen test because Stop has already closed the recording when its graph is
  // written.
  if (isStepReporting) UpdateStepReport();
  if (!isOpen) return;
  const int second = static_cast<int>(frameTime);
  // Frames at 12.1 and 12.6 give one sample. Second 0 gives none, as lastCalcMemTime starts at 0.
  if (second == lastCalcMemTime) return;
  lastCalcMemTime = second;
  // The script figure is divided by 1024 once and the others twice, so GetLuaMem has to count in
  // KiB for all columns to be MiB.
  const MemItem item{.heap = Mebibytes(WebGLMemory::heapMem),
                     .reserve = Mebibytes(WebGLMemory::reserveMem),
                     .graphic = Mebibytes(WebGLMemory::graphicMem),
                     .lua = static_cast<float>(WebGLProfiles::GetLuaMem() / 1024.0),
                     .time = second};
  memList.push_back(item);
  // Each column peaks on its own, so the four peaks may come from different seconds.
  generateData.heap = std::max(generateData.heap, item.heap);
  generateData.reserve = std::max(generateData.reserve, item.reserve);
  generateData.graphic = std::max(generateData.graphic, item.graphic);
  generateData.lua = std::max(generateData.lua, item.lua);
}

void WebGLMemoryProfile::AddEventName(std::string_view eventName) { AddEventAt(eventName, SRPTime::GetFrameTime()); }

void WebGLMemoryProfile::AddEventAt(std::string_view eventName, float frameTime) {
  if (isOpen) eventDic[static_cast<int>(frameTime)].emplace_back(eventName);
}

void WebGLMemoryProfile::AddMemoryLog(std::string_view log) {
  if (isOpen) memLogList.emplace_back(log);
}

void WebGLMemoryProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  Report(std::move(callback));
}

void WebGLMemoryProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  // Tested here as well as in Report, since a refusal passed through the callback below would
  // still add the peaks to the text.
  if (isStepReporting) return Refuse(callBack);
  // The peaks are those of the moment the graph's upload answers, samples taken while it was written included.
  Report([self = weak_from_this(), &stringBuilder, callBack = std::move(callBack)](bool success,
                                                                                   const std::string& info) {
    // The text is held by reference and must outlive the upload. If the profile is gone, the peaks
    // are left out but the caller is still answered.
    if (const auto profile = std::static_pointer_cast<WebGLMemoryProfile>(self.lock())) {
      const MemItem& peaks = profile->generateData;
      fmt::format_to(
          std::back_inserter(stringBuilder), "\n【GLRenderInfo】\n内存峰值：Reserve:{}, Heap:{}, Graphic:{}, Lua:{}\n",
          OneDecimal(peaks.reserve), OneDecimal(peaks.heap), OneDecimal(peaks.graphic), OneDecimal(peaks.lua));
    }
    if (callBack) callBack(success, info);
  });
}

void WebGLMemoryProfile::Refuse(const ProfileCallback& callback) {
  if (callback) callback(false, "上一份内存报告尚未完成");
}

void WebGLMemoryProfile::Report(ProfileCallback callback) {
  // A graph still being written is finished first; a second request would leave the first caller unanswered.
  if (isStepReporting) return Refuse(callback);
  reportCallback = std::move(callback);
  isStepReporting = true;
  // Every graph holds the whole curve.
  stepReportCount = 0;
  reportStringBuilder = "Heap,Reserve,Graphic,Lua,Event\n";
  std::string log;
  for (const std::string& line : memLogList) fmt::format_to(std::back_inserter(log), "{}\n", line);
  // The answer for the log is ignored; the caller hears only about the graph.
  UploadReport("memlog.txt", log, ReportMime::Text, [](bool, const std::string&) {});
}

void WebGLMemoryProfile::UpdateStepReport() {
  // With 2500 samples the slices are 1001, 1001 and 498 lines, over three frames.
  for (int line = 0; line < kLinesPerFrame && stepReportCount < memList.size(); ++line) {
    const MemItem& item = memList[stepReportCount++];
    fmt::format_to(std::back_inserter(reportStringBuilder), "{},{},{},{},", OneDecimal(item.heap),
                   OneDecimal(item.reserve), OneDecimal(item.graphic), OneDecimal(item.lua));
    if (const auto events = eventDic.find(item.time); events != eventDic.end()) {
      for (std::string name : events->second) {
        std::ranges::replace(name, ',', ' ');
        fmt::format_to(std::back_inserter(reportStringBuilder), "{};", name);
      }
    }
    reportStringBuilder += '\n';
  }
  // Tested after the loop, so an empty curve still uploads its header and answers the caller.
  if (stepReportCount < memList.size()) return;
  // Cleared before the upload, so a callback that runs at once can request another report without
  // being refused.
  isStepReporting = false;
  UploadReport("mem_graph.csv", std::exchange(reportStringBuilder, {}), ReportMime::Text,
               std::exchange(reportCallback, nullptr));
}

}  // namespace Quorvel
