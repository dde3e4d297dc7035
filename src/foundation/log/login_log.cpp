/*
 * Collects login events in memory, as finished lines with the figures needed for totals, and turns
 * them into an uploaded report on request. The Log methods check the two static flags, format a
 * line and pass it to AddLog. A download request leaves its time in requestTimeByUrl, where the
 * completion finds it to work out the cost. Report joins the summary and the lines and hands them
 * to the uploader, which must be filled in beforehand for anything to be sent.
 */
#include "foundation/log/login_log.h"

#include <fmt/format.h>

#include <vector>

#include "foundation/text/string_map.h"
#include "platform/objects/loop/time.h"

namespace Quorvel {
namespace {

using Engine::Time;

constexpr int64_t kKilobyte = 1024;
constexpr int64_t kMegabyte = 1024 * 1024;

std::vector<WebGLLoginLog::LogItem> allLogs;
StringMap<float> requestTimeByUrl;

// Open sets isOpenLog even after completion, so the second flag is what keeps a finished log shut
// until OnGameStop.
bool IsRecording() { return WebGLLoginLog::isOpenLog && !WebGLLoginLog::IsAllStepComplete; }

}  // namespace

void WebGLLoginLog::Open() { isOpenLog = true; }

void WebGLLoginLog::TryCompleteLoginLog() {
  // A log that was not open is not marked complete, so it can still be opened later.
  if (!IsRecording()) return;
  isOpenLog = false;
  IsAllStepComplete = true;
}

void WebGLLoginLog::OnGameStop() {
  isOpenLog = IsAllStepComplete = false;
  allLogs.clear();
  requestTimeByUrl.clear();
}

void WebGLLoginLog::LogStep(std::string_view stepName) {
  if (!IsRecording()) return;
  const float now = Time::RealTime();
  AddLog({LogType::Step, fmt::format("【Step {}】{}", now, stepName), now});
}

void WebGLLoginLog::LogWWW(std::string_view url, int64_t size) {
  if (!IsRecording()) return;
  const float now = Time::RealTime();
  AddLog({LogType::WWW, fmt::format("【WWW {}】{}, size={}kb", now, url, size / kKilobyte), now});
}

void WebGLLoginLog::LogReqDownload(std::string_view url, int64_t size) {
  if (!IsRecording()) return;
  const float now = Time::RealTime();
  // emplace leaves a known address untouched. With requests at 2 and 5 and the end at 9, the cost
  // is 7.
  requestTimeByUrl.emplace(url, now);
  // The size goes into the text but not into the item, so that the summary does not add the same
  // bytes again on completion.
  AddLog({LogType::Download, fmt::format("【ReqDownload {}】{}, size={}kb", now, url, size / kKilobyte), now});
}

void WebGLLoginLog::LogDownloadComplete(std::string_view url, int64_t size) {
  if (!IsRecording()) return;
  const float now = Time::RealTime();
  const auto request = requestTimeByUrl.find(url);
  // A completion without a recorded request, as when the log was opened in between, costs 0.
  const float cost = request == requestTimeByUrl.end() ? 0 : now - request->second;
  std::string line = fmt::format("【DownloadEnd {}】{}, size={}kb, time={}", now, url, size / kKilobyte, cost);
  AddLog({LogType::Download, std::move(line), now, size, cost});
}

void WebGLLoginLog::LogSocketMsg(std::string_view msg) {
  if (!IsRecording()) return;
  const float now = Time::RealTime();
  AddLog({LogType::Socket, fmt::format("【Socket {}】{}", now, msg), now});
}

// Does not ask IsRecording; the Log methods have done so before they build the item.
void WebGLLoginLog::AddLog(LogItem logItem) { allLogs.push_back(std::move(logItem)); }

// A view into the live list: adding an item or stopping the game can invalidate it.
std::span<const WebGLLoginLog::LogItem> WebGLLoginLog::AllLogs() { return allLogs; }

std::string WebGLLoginLog::GetSummaryLog() {
  struct Total {
    int count = 0;
    int64_t size = 0;
    float seconds = 0;
  };
  const auto totalOf = [](LogType type) {
    Total total;
    for (const LogItem& item : allLogs) {
      if (item.logType == type) total = {total.count + 1, total.size + item.size, total.seconds + item.costTime};
    }
    return total;
  };
  const Total downloads = totalOf(LogType::Download);
  // Whole-number division drops the remainder, so 1.5 megabytes show as 1.
  return fmt::format("下载总数:{}, 总大小:{}M, 总时间:{}\nWWW总数:{}\nCPU耗时:{}\n", downloads.count,
                     downloads.size / kMegabyte, downloads.seconds, totalOf(LogType::WWW).count,
                     totalOf(LogType::Call).seconds);
}

std::string WebGLLoginLog::GetLogContent(std::span<const LogItem> logList) {
  std::string content;
  for (const LogItem& item : logList) content.append(item.log).push_back('\n');
  return content;
}

void WebGLLoginLog::Report(ReportCallback callBack) {
  if (!callBack) callBack = [](bool, const std::string&) {};
  if (!uploader.uploadFile) return callBack(false, "no report service");
  const std::string fileName = fmt::format("{}_login_alllog.txt", uploader.getTitle ? uploader.getTitle() : "");
  uploader.uploadFile(fileName, GetSummaryLog() + GetLogContent(allLogs), "application/txt", std::move(callBack));
}

// The shared pointer keeps the text alive until the upload ends, and it must not be null. The
// analysis runs whether or not the upload succeeded, and before callBack, which therefore sees the
// extended text. Without an upload service all this happens before the call returns.
void WebGLLoginLog::GenerateReport(std::shared_ptr<std::string> text, ReportCallback callBack) {
  Report([text = std::move(text), callBack = std::move(callBack)](bool success, const std::string& info) {
    AnalyzeReport(*text);
    if (callBack) callBack(success, info);
  });
}

void WebGLLoginLog::AnalyzeReport(std::string& text) { text += "\n【Login】\n待完善\n"; }

}  // namespace Quorvel
