/*
 * Turns log messages into records, uploads them as text and merges them into a shared CSV summary.
 * A report is a chain of callbacks: upload the text, download the ignore list, download the
 * summary, merge, then upload both files again. The callbacks hold weak pointers, so if the
 * profile is destroyed midway the chain ends without calling the caller back. isReporting stays
 * set for the whole chain, and each way out of it has to clear the flag. Records leave
 * newRecordList only once the merged summary is uploaded, so after a failure the next report sends
 * them again.
 */
#include "profiling/profiles/game/error_log_profile.h"

#include <fmt/format.h>

#include <charconv>

#include "foundation/text/string_utility.h"
#include "foundation/text/text_edit.h"
#include "foundation/time/srp_time.h"
#include "platform/objects/callbacks/listeners.h"
#include "profiling/profiles.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

constexpr std::string_view kTraceback = "stack traceback:";
constexpr std::string_view kLineBreak = "【换行】";
constexpr std::string_view kIgnoreMark = "【ignore】";
constexpr std::string_view kNotFound = "Not Found";

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. `from` must not be empty, because an empty pattern matches at every position and
// the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string TrimStart(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

/// As the summary file writes a field: line breaks become a marker.
std::string Written(std::string text) {
  ReplaceAll(text, "\n", kLineBreak);
  // Each character gets its own marker, so a Windows line break becomes two of them: "a\r\nb"
  // turns into a, marker, marker, b.
  ReplaceAll(text, "\r", kLineBreak);
  return text;
}

// The views point into `text`, which must outlive them. The `<=` keeps a last empty line: "a\nb\n"
// gives "a", "b" and "", and an empty text gives one empty line, so callers have to skip blanks
// themselves.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string SummaryFileName(std::string_view kind) {
  return fmt::format("alldevice_errorlog_{}_{}.csv", kind, WebGLProfiles::GetPlatformName());
}

/// The name under which a downloaded summary file is uploaded again.
std::string UploadName(std::string_view kind) {
  return fmt::format("alldevice_errorlog_{}_{}_{}.csv", kind, WebGLProfiles::GetPlatformName(),
                     WebGLProfiles::GetReportGameId());
}

}  // namespace

// The log listener captures a raw `this`, so it has to be gone before the object is.
WebGLErrorLogProfile::~WebGLErrorLogProfile() { Unsubscribe(); }

// Records already taken and isOpen stay as they are; only the log listener goes.
void WebGLErrorLogProfile::OnGameStop() { Unsubscribe(); }

void WebGLErrorLogProfile::Unsubscribe() {
  // An id of 0 means no subscription. The exchange clears the id as it is handed over, so Stop,
  // OnGameStop and the destructor can each call this without removing a listener twice.
  if (subscription) Engine::Log::OnMessage().Remove(std::exchange(subscription, 0));
}

void WebGLErrorLogProfile::Start() {
  // Set ahead of the early return because ConsoleErrorLog looks at this flag and not at the
  // subscription.
  isOpen = true;
  if (subscription) return;
  // The listener passes no stack trace, so a record from the log has one only if the message text
  // itself contains the traceback marker.
  subscription = Engine::Log::OnMessage().Add(
      [this](Engine::LogType type, std::string_view text) { OnLogCallback(text, {}, type); });
}

void WebGLErrorLogProfile::Stop(ProfileCallback callback) {
  // Unsubscribing first keeps log messages written during the upload out of the list.
  // GenerateReport goes to Report directly and so keeps recording.
  Unsubscribe();
  Report(std::move(callback));
}

void WebGLErrorLogProfile::OnLogCallback(std::string_view condition, std::string_view stackTrace,
                                         Engine::LogType type) {
  using Engine::LogType;
  // The limit covers the life of the object: count is not lowered when reported records are
  // erased. Later messages are dropped, and warnings use up the limit just as errors do.
  if (count >= kMaxMessages) return;
  if (type != LogType::Error && type != LogType::Warning && type != LogType::Exception) return;
  LogReportData record{.timeStr = SRPTime::GetLogerTimeStr()};
  std::string text(condition);
  // The summary is split at plain commas when it is read back, so a comma in a message would shift
  // its columns.
  ReplaceAll(text, ",", "，");
  const std::string& prefix = SRPTime::GetLogerTimeStr();
  if (!prefix.empty() && text.starts_with(prefix)) {
    // A message that starts with the current time string loses each copy of it, since timeStr
    // already holds the time. The `stackTrace` argument is not used on this path.
    ReplaceAll(text, prefix, "");
    record.logMsg = TrimStart(text);
  } else {
    record.logMsg = TrimStart(text);
    if (isUseStackTrace && !stackTrace.empty()) {
      record.stackTrace = std::string(stackTrace);
      ReplaceAll(record.stackTrace, ",", "，");
    }
  }
  // A trace inside the message moves to its own field, whatever isUseStackTrace says: "boom\nstack
  // traceback:\n\tx" leaves "boom" as the message and "\n\tx" as the trace. The message then fits
  // on one line, and the same error with different traces still compares as equal in MergeWith.
  if (const size_t at = record.logMsg.find(kTraceback); at != std::string::npos) {
    std::string message = record.logMsg.substr(0, at);
    std::erase_if(message, [](char c) { return c == '\n' || c == '\r'; });
    // Has to run before logMsg is overwritten, as the trace is cut from it. A trace passed in by
    // the caller is kept behind the one found in the text.
    record.stackTrace = record.logMsg.substr(at + kTraceback.size()) + record.stackTrace;
    record.logMsg = std::move(message);
  }
  newRecordList.push_back(std::move(record));
  ++count;
}

void WebGLErrorLogProfile::ConsoleErrorLog(std::string_view errorLog) {
  // The tag travels as the stack trace, so it shows up in the record only while isUseStackTrace is
  // on.
  if (isOpen) OnLogCallback(errorLog, "[Console.JS]", Engine::LogType::Error);
}

// `stringBuilder` is held by reference until the report answers, so the caller must keep it alive
// until `callBack` has run. The first figure counts the messages taken since construction, the
// second comes from the latest report that got as far as uploading.
void WebGLErrorLogProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  // The section follows the report's answer, whatever it says, so that it comes before the next profile's section
  // even when the answer is late.
  Report(
      [self = weak_from_this(), &stringBuilder, callBack = std::move(callBack)](bool success, const std::string& info) {
        if (const auto profile = std::static_pointer_cast<WebGLErrorLogProfile>(self.lock())) {
          fmt::format_to(std::back_inserter(stringBuilder), "\n【ErrorLog】\n日志数: {},  Lua报错：{}, \n",
                         profile->count, profile->summaryCount);
        }
        if (callBack) callBack(success, info);
      });
}

void WebGLErrorLogProfile::Report(ProfileCallback callback) {
  // With nothing new the answer is an immediate success, and the shared files are not touched.
  if (newRecordList.empty()) {
    if (callback) callback(true, {});
    return;
  }
  // Two reports at once would share the summary and the ignore list.
  if (isReporting) {
    // The refused records stay in newRecordList for a later report.
    if (callback) callback(false, "上一次上报尚未完成");
    return;
  }
  std::string text;
  for (const LogReportData& record : newRecordList) {
    if (record.stackTrace.empty()) {
      fmt::format_to(std::back_inserter(text), "{} {}\n", record.timeStr, record.logMsg);
    } else {
      fmt::format_to(std::back_inserter(text), "{} {} stackTrace: {}\n", record.timeStr, record.logMsg,
                     record.stackTrace);
    }
  }
  // The searched text includes the stack traces, so a tag inside a trace is part of the search
  // too.
  summaryCount = StringUtiltiy::GetMatchStrCount(text, "[Lua报错]");
  isReporting = true;
  // New records are appended at the back, so this number is enough to tell the reported ones from
  // those that arrive while the chain runs.
  const size_t reported = newRecordList.size();
  UploadReport("errorlog.txt", text, ReportMime::Text,
               [self = weak_from_this(), reported, callback](bool success, const std::string& info) {
                 const auto profile = std::static_pointer_cast<WebGLErrorLogProfile>(self.lock());
                 if (!profile) return;
                 // From here on Merge and MergeWith are responsible for clearing isReporting and
                 // answering the caller.
                 if (success) return profile->Merge(reported, callback);
                 profile->isReporting = false;
                 if (callback) callback(false, info);
               });
}

// The second download is nested in the answer of the first, so that ignoreSet is complete before
// MergeWith filters the summary by it.
void WebGLErrorLogProfile::Merge(size_t reported, ProfileCallback callback) {
  const auto self = weak_from_this();
  WebGLProfiles::DownloadFile(
      SummaryFileName("ignore"), [self, reported, callback](bool success, const std::string& body) {
        const auto profile = std::static_pointer_cast<WebGLErrorLogProfile>(self.lock());
        if (!profile) return;
        profile->ignoreSet.clear();
        profile->ignoreList.clear();
        if (success) {
          const auto lines = Lines(body);
          // Starts at 1 to skip the header that MergeWith writes into the file.
          for (size_t line = 1; line < lines.size(); ++line) {
            if (TrimStart(lines[line]).empty()) continue;
            // The set serves the look-ups and the list keeps the file's order; a line that occurs
            // twice is listed once.
            if (profile->ignoreSet.emplace(lines[line]).second) profile->ignoreList.emplace_back(lines[line]);
          }
        } else if (body != kNotFound) {
          // Only a missing file counts as an empty list. After any other failure, going on would
          // upload an ignore file without the entries already stored, so the report stops.
          profile->isReporting = false;
          if (callback) callback(false, fmt::format("下载忽略记录失败，{}", body));
          return;
        }
        WebGLProfiles::DownloadFile(SummaryFileName("summary"),
                                    [self, reported, callback](bool found, const std::string& summary) {
                                      const auto again = std::static_pointer_cast<WebGLErrorLogProfile>(self.lock());
                                      if (!again) return;
                                      // The same rule as for the ignore file: merging into a
                                      // summary that merely failed to load would replace the
                                      // shared history with this report's records alone.
                                      if (!found && summary != kNotFound) {
                                        again->isReporting = false;
                                        if (callback) callback(false, fmt::format("下载汇总记录失败，{}", summary));
                                        return;
                                      }
                                      again->MergeWith(summary, found, reported, callback);
                                    });
      });
}

// Rebuilds the history from the downloaded summary, counts the new records into it, takes out
// ignored rows and uploads both files.
void WebGLErrorLogProfile::MergeWith(const std::string& summaryBody, bool hasSummary, size_t reported,
                                     ProfileCallback callback) {
  historyRecordList.clear();
  if (hasSummary) {
    const auto lines = Lines(summaryBody);
    for (size_t line = 1; line < lines.size(); ++line) {
      const std::vector<std::string> fields = Split(lines[line], ',');
      // Rows with fewer than three fields, such as the empty one behind the last line break, are
      // skipped and so are not written back.
      if (fields.size() < 3) continue;
      int times = 0;
      if (fields.size() > 3) {
        // A file saved with Windows line endings keeps the carriage return on its last field.
        std::string_view text = fields[3];
        if (text.ends_with('\r')) text.remove_suffix(1);
        // The number must fill the whole field: "12" gives 12, while "12x", an empty field or a
        // value too large for an int gives 0. A row of only three fields also starts from 0.
        if (std::from_chars(text.data(), text.data() + text.size(), times).ptr != text.data() + text.size()) times = 0;
      }
      historyRecordList.push_back({fields[0], fields[1], fields[2], times});
    }
  }
  // Only the messages this report wrote take part; any taken while the files went back and forth wait for the next.
  for (size_t index = 0; index < reported && index < newRecordList.size(); ++index) {
    const LogReportData& record = newRecordList[index];
    // Stored messages are in their written form, so the new one is compared in that form too.
    const std::string written = Written(record.logMsg);
    bool matched = false;
    // Only the message is compared, so a repeat keeps the time and trace of the stored row.
    // Nothing breaks out of the loop, so if the file lists a message twice both rows go up.
    for (LogReportData& stored : historyRecordList) {
      if (stored.logMsg != written) continue;
      ++stored.reportTimes;
      matched = true;
    }
    // Appended after the loop over the same vector has ended, as growing it inside would
    // invalidate the iteration. Later repeats then find the new row: a stored "boom" at 4 and two
    // new ones give 6, and an unknown "bang" seen twice is added with 1 and raised to 2.
    if (!matched) historyRecordList.push_back({Written(record.timeStr), written, Written(record.stackTrace), 1});
  }
  // Walking backwards means an erase shifts only rows that were already visited.
  for (size_t index = historyRecordList.size(); index-- > 0;) {
    LogReportData& stored = historyRecordList[index];
    if (ignoreSet.contains(stored.logMsg)) {
      historyRecordList.erase(historyRecordList.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (stored.timeStr.starts_with(kIgnoreMark)) {
      // A row whose time field starts with the mark is moved to the ignore list for good. The
      // message is copied before the erase, after which `stored` no longer refers to this row.
      if (ignoreSet.emplace(stored.logMsg).second) ignoreList.push_back(stored.logMsg);
      historyRecordList.erase(historyRecordList.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }

  std::string ignoreText = "ignoreMessage\n";
  for (const std::string& message : ignoreList) fmt::format_to(std::back_inserter(ignoreText), "{}\n", message);
  UploadNamedReport(UploadName("summary"), SummaryText(historyRecordList), ReportMime::Csv,
                    [self = weak_from_this(), reported, callback](bool success, const std::string& info) {
                      const auto profile = std::static_pointer_cast<WebGLErrorLogProfile>(self.lock());
                      if (!profile) return;
                      // Cleared before the caller is answered, so that the callback can start
                      // another report.
                      profile->isReporting = false;
                      if (!success) {
                        if (callback) callback(false, fmt::format("合并汇总记录失败，{}", info));
                        return;
                      }
                      auto& records = profile->newRecordList;
                      // Drops just the records of this report; those taken since then move to the
                      // front. It happens before the callback, so a report started there does not
                      // send them twice.
                      records.erase(records.begin(),
                                    records.begin() + static_cast<std::ptrdiff_t>(std::min(reported, records.size())));
                      if (callback) callback(true, info);
                    });
  // Its outcome goes unheard, and unlogged.
  UploadNamedReport(UploadName("ignore"), ignoreText, ReportMime::Csv, [](bool, const std::string&) {});
}

std::string WebGLErrorLogProfile::SummaryText(const std::vector<LogReportData>& records) {
  std::string text = "time,message,stacktrace,reportTimes\n";
  for (const LogReportData& record : records) {
    // Rows read from the file are already in written form, and converting them again changes
    // nothing because the marker contains no line break.
    fmt::format_to(std::back_inserter(text), "{},{},{},{}\n", Written(record.timeStr), Written(record.logMsg),
                   Written(record.stackTrace), record.reportTimes);
  }
  return text;
}

}  // namespace Quorvel
