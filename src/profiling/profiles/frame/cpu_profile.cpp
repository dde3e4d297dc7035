/*
 * Records nested timed sections in three parallel lists, where one index names a record, while
 * callStacks holds the indices of the sections still open. Stop ends recording and sets up a
 * trace, which later Update calls write slice by slice. The last slice uploads the text. Only a
 * successful upload drops the written records; after a failure they stay for the next trace.
 */
#include "profiling/profiles/frame/cpu_profile.h"

#include <fmt/format.h>

#include <algorithm>

#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

constexpr int64_t kTicksPerMicrosecond = ProfileStopwatch::kTicksPerSecond / 1'000'000;
constexpr int64_t kShortestWrittenMicroseconds = 1000;
// With a step budget of 1000, a frame passes over up to 1000 short records or writes up to 91 long
// ones: after 90 the budget is 10, so one more still goes out.
constexpr int kLeftOutCost = 1;
constexpr int kWrittenCost = 11;

}  // namespace

void WebGLCpuProfile::Start() {
  isOpen = true;
  startWatch.emplace();
  startWatch->Start();
}

void WebGLCpuProfile::Begin(std::string_view name) {
  if (!isOpen || !startWatch) return;
  auto found = nameIndexDic.find(name);
  if (found == nameIndexDic.end()) {
    found = nameIndexDic.emplace(std::string(name), static_cast<int32_t>(namePool.size())).first;
    namePool.emplace_back(name);
  }
  // The record's index is the list's size before the push below, so it must be taken first. The
  // cost stays 0 until End, which leaves a section that is never closed under the writing
  // threshold.
  callStacks.push_back(recordNameIndexList.size());
  recordNameIndexList.push_back(found->second);
  recordCallTimeStampList.push_back(startWatch->ElapsedTicks());
  recordCostTimeList.push_back(0);
}

void WebGLCpuProfile::End() {
  if (!isOpen || !startWatch || callStacks.empty()) return;
  const size_t record = callStacks.back();
  callStacks.pop_back();
  recordCostTimeList[record] = startWatch->ElapsedTicks() - recordCallTimeStampList[record];
}

void WebGLCpuProfile::Stop(ProfileCallback callBack) {
  isOpen = false;
  Report(std::move(callBack));
  callStacks.clear();
  startWatch.reset();
}

void WebGLCpuProfile::Report(ProfileCallback callBack) {
  reportStringBuilder = "{\n\"traceEvents\": [\n";
  stepReportCount = 0;
  writtenCount = 0;
  reportCallback = std::move(callBack);
  isStepReporting = true;
}

void WebGLCpuProfile::Update() {
  if (isStepReporting) UpdateStepReport();
}

void WebGLCpuProfile::UpdateStepReport() {
  int budget = kStepBudget;
  while (budget > 0 && stepReportCount < recordNameIndexList.size()) {
    const size_t record = stepReportCount++;
    const int64_t duration = recordCostTimeList[record] / kTicksPerMicrosecond;
    if (duration <= kShortestWrittenMicroseconds) {
      budget -= kLeftOutCost;
      continue;
    }
    fmt::format_to(std::back_inserter(reportStringBuilder),
                   "{{\"name\": \"{}\", \"ph\": \"X\", \"dur\": {}, \"ts\": {}, \"pid\": 1}},\n",
                   namePool[static_cast<size_t>(recordNameIndexList[record])], duration,
                   recordCallTimeStampList[record] / kTicksPerMicrosecond);
    ++writtenCount;
    budget -= kWrittenCost;
  }
  // Tested after the loop, not after taking a record, so that a trace with nothing recorded ends too.
  if (stepReportCount >= recordNameIndexList.size()) OnStepReportComplete();
}

void WebGLCpuProfile::OnStepReportComplete() {
  isStepReporting = false;
  // With no event written, the last two characters would be the end of the header, and cutting
  // them would break the JSON.
  if (writtenCount > 0) reportStringBuilder.resize(reportStringBuilder.size() - 2);  // the last ",\n"
  reportStringBuilder += "]}";
  // Fixed before the upload, because Begin can append records until the answer comes.
  const size_t reported = recordNameIndexList.size();
  UploadReport("cpuprofile.json", std::exchange(reportStringBuilder, {}), ReportMime::Json,
               [self = weak_from_this(), reported](bool success, const std::string& info) {
                 const auto profile = std::static_pointer_cast<WebGLCpuProfile>(self.lock());
                 if (!profile) return;
                 if (success) profile->DropReported(reported);
                 // The callback is taken out before it runs, so one that asks for a new report can
                 // set its own.
                 if (auto done = std::exchange(profile->reportCallback, nullptr)) done(success, info);
               });
}

void WebGLCpuProfile::DropReported(size_t count) {
  // Sections recorded while the upload ran stay for the next trace.
  count = std::min(count, recordNameIndexList.size());
  const auto cut = static_cast<std::ptrdiff_t>(count);
  recordNameIndexList.erase(recordNameIndexList.begin(), recordNameIndexList.begin() + cut);
  recordCallTimeStampList.erase(recordCallTimeStampList.begin(), recordCallTimeStampList.begin() + cut);
  recordCostTimeList.erase(recordCostTimeList.begin(), recordCostTimeList.begin() + cut);
  // Entries below count must go before the subtraction, as an unsigned index would wrap. With
  // count 5, open record 7 becomes 2.
  std::erase_if(callStacks, [count](size_t record) { return record < count; });
  for (size_t& record : callStacks) record -= count;
}

}  // namespace Quorvel
