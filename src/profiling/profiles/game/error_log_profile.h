#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/string_map.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/log.h"
#include "profiling/base_profile.h"

namespace Quorvel {

/// The errors, warnings and exceptions of the log, and the page console's errors, while recording. A report uploads
/// them, then merges them into the summary that all devices of the platform share on the report service, with its list
/// of ignored messages.
class WebGLErrorLogProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLErrorLogProfile;
  static constexpr int kMaxMessages = 10000;

  struct LogReportData {
    std::string timeStr;
    std::string logMsg;
    std::string stackTrace;
    int reportTimes = 1;
  };

  ~WebGLErrorLogProfile() override;

  void OnGameStop() override;
  /// Subscribes once to the log, however often it is called.
  void Start() override;
  /// Ends the subscription and reports. Console errors are still taken.
  void Stop(ProfileCallback callback) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLErrorLogProfile"; }

  void OnLogCallback(std::string_view condition, std::string_view stackTrace, Engine::LogType type);
  void ConsoleErrorLog(std::string_view errorLog);
  void SetUseStackTrace(bool value) { isUseStackTrace = value; }

  const std::vector<LogReportData>& NewRecords() const { return newRecordList; }
  /// The summary file's text for `records`.
  static std::string SummaryText(const std::vector<LogReportData>& records);

 private:
  void Report(ProfileCallback callback);
  void Merge(size_t reported, ProfileCallback callback);
  void MergeWith(const std::string& summaryBody, bool hasSummary, size_t reported, ProfileCallback callback);
  void Unsubscribe();

  int count = 0;
  bool isUseStackTrace = true;
  int summaryCount = 0;
  std::vector<LogReportData> newRecordList;
  std::vector<LogReportData> historyRecordList;
  /// Insertion-ordered, as the ignore file lists it.
  std::vector<std::string> ignoreList;
  StringSet ignoreSet;
  bool isOpen = false;
  bool isReporting = false;
  Engine::ListenerId subscription = 0;
};

}  // namespace Quorvel
