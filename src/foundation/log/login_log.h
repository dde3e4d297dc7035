#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Quorvel {

/// A timed record of everything between program start and the game scene, to see where login spends its time.
/// Silent until opened. Test `isOpenLog` before building a line, so that a closed log costs nothing.
class WebGLLoginLog {
 public:
  enum class LogType { Step = 0, Call = 1, Download = 2, WWW = 3, Socket = 4 };

  struct LogItem {
    LogType logType = LogType::Step;
    std::string log;
    float time = 0;
    /// Bytes and seconds of a completed download; otherwise 0.
    int64_t size = 0;
    float costTime = 0;
  };

  using ReportCallback = std::function<void(bool success, const std::string& info)>;

  /// The way to the report service, filled in by the start-up root.
  struct Uploader {
    std::function<std::string()> getTitle;
    std::function<void(const std::string& fileName, const std::string& content, const std::string& mimeType,
                       ReportCallback done)>
        uploadFile;
  };

  static inline bool isOpenLog = false;
  static inline bool IsAllStepComplete = false;
  static inline Uploader uploader;

  static void Open();
  /// Closes an open log for good; only a restart lets it record again.
  static void TryCompleteLoginLog();
  static void OnGameStop();

  static void LogStep(std::string_view stepName);
  static void LogWWW(std::string_view url, int64_t size);
  /// A completion is timed from the first request of its address.
  static void LogReqDownload(std::string_view url, int64_t size);
  static void LogDownloadComplete(std::string_view url, int64_t size);
  static void LogSocketMsg(std::string_view msg);
  static void AddLog(LogItem logItem);

  static std::span<const LogItem> AllLogs();
  static std::string GetSummaryLog();
  static std::string GetLogContent(std::span<const LogItem> logList);

  /// Uploads the summary and all lines, whether the log is open or not.
  static void Report(ReportCallback callBack);
  /// Report, then AnalyzeReport into `text` once the upload has ended.
  static void GenerateReport(std::shared_ptr<std::string> text, ReportCallback callBack);
  static void AnalyzeReport(std::string& text);
};

}  // namespace Quorvel
