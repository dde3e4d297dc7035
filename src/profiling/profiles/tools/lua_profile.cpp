/*
 * Runs one script profiling mode at a time, CPU, memory or summary, and uploads what the scripts
 * hand back. OnClickMode switches state and starts or stops through the actions that SetLuaAction
 * stores; StopAndReport passes the stopped content to Report, which formats it by profileType.
 * Update cuts a long run into chunks when the scripts say one is complete. An uploaded summary is
 * then merged by MergeAllSummaryRecord with the downloaded summary and ignore list, which are kept
 * in ProfilingState and not in the profile.
 */
#include "profiling/profiles/tools/lua_profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "foundation/text/text_edit.h"
#include "foundation/time/srp_time.h"
#include "profiling/profiles.h"
#include "profiling/profiling_state.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

// A failed download with exactly this body counts as an empty file, so a first merge can go ahead;
// other failures end the merge.
constexpr std::string_view kNotFound = "Not Found";
constexpr std::string_view kIgnoreMark = "【ignore】";
constexpr std::string_view kSummaryHeader =
    "tag, name, costTime(ms), totalCostTime(ms), costMem(kb), totalCostMem(kb), totalCount\n";
constexpr std::string_view kMemoryHeader =
    "tag, name, costMem(kb), totalCostmem(kb), selfCostMem(kb), selfTotalCostmem(kb), totalCount\n";

/// A field that is no decimal integer counts as 0.
int32_t Number(std::string_view field) {
  // Spaces after a comma and a carriage return at the line's end are cut before the parse, so "
  // 42\r" gives 42.
  const size_t first = field.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return 0;
  const size_t last = field.find_last_not_of(" \t\r");
  return TryParseNumber<int32_t>(field.substr(first, last - first + 1)).value_or(0);
}

/// A record from the seven fields of a summary line, or nothing with fewer.
std::optional<WebGLLuaProfile::LuaRecordItem> Record(std::string_view line, int32_t reportTimes) {
  const std::vector<std::string> fields = Split(line, ',');
  if (fields.size() < 7) return std::nullopt;
  return WebGLLuaProfile::LuaRecordItem{fields[0],         fields[1],         Number(fields[2]), Number(fields[3]),
                                        Number(fields[4]), Number(fields[5]), Number(fields[6]), reportTimes};
}

std::string SummaryFile(std::string_view kind) {
  return fmt::format("alldevice_lua_{}_{}.csv", kind, WebGLProfiles::GetPlatformName());
}

std::string UploadName(std::string_view kind) {
  return fmt::format("alldevice_lua_{}_{}_{}.csv", kind, WebGLProfiles::GetPlatformName(),
                     WebGLProfiles::GetReportGameId());
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

const WebGLLuaProfile::Mode& WebGLLuaProfile::ModeOf(LuaProfileType type) {
  // Rows are picked by the enum's number, so they must stand in the order of LuaProfileType; a row
  // out of place would give a button another mode's state and labels.
  static constexpr std::array kModes{
      Mode{State::CPUProfiling, LuaProfileType::CPU, CpuBtn, "开始Cpu", "结束Cpu"},
      Mode{State::SummaryProfiling, LuaProfileType::Summary, SummaryBtn, "开始监测", "结束监测"},
      Mode{State::MemoryProfiling, LuaProfileType::Memory, MemoryBtn, "开始Mem", "结束Mem"},
  };
  return kModes[static_cast<size_t>(type)];
}

void WebGLLuaProfile::SetIsAutoLuaProfile(bool autoCpu, bool autoSummary, bool autoMem) {
  isAutoLuaCpuProfile = autoCpu;
  isAutoLuaSummaryProfile = autoSummary;
  isAutoLuaMemProfile = autoMem;
}

void WebGLLuaProfile::SetLuaAction(StartProfileLuaAction startAction, StopProfileLuaAction stopAction,
                                   GetProfileInfoAction getAction,
                                   CheckProfileIsNeedCompleteAction checkIsNeedComplete) {
  startProfileLuaAction = std::move(startAction);
  stopProfileLuaAction = std::move(stopAction);
  getProfileInfoAction = std::move(getAction);
  checkProfileIsNeedComplete = std::move(checkIsNeedComplete);
}

void WebGLLuaProfile::SetView(Engine::SceneObject* buttonTemplate, Engine::SceneObject* text,
                              Engine::SceneObject* parentBtn) {
  view.SetView(buttonTemplate, text, parentBtn);
}

void WebGLLuaProfile::Start() {
  isOpen = true;
  // The automatic start is tried only when the view is first made, so SetIsAutoLuaProfile and
  // SetLuaAction must come before that. Later starts just show the view again. If more than one
  // flag is set, memory wins over CPU and CPU over summary.
  if (view.IsCreated()) return view.SetActive(true);
  CreateView();
  if (isAutoLuaMemProfile) {
    OnClickMemoryProfileBtn();
  } else if (isAutoLuaCpuProfile) {
    OnClickCpuProfileBtn();
  } else if (isAutoLuaSummaryProfile) {
    OnClickSummaryProfileBtn();
  }
}

void WebGLLuaProfile::Stop(ProfileCallback callBack) {
  // Stopping hides the panel and pauses the check in Update, but leaves state and the scripts
  // alone, so a running mode goes on. Nothing is uploaded here.
  isOpen = false;
  view.SetActive(false);
  if (callBack) callBack(true, {});
}

void WebGLLuaProfile::CreateView() {
  view.BeginCreate();
  // The buttons hold a weak reference, so a click after the profile is gone does nothing. The
  // profile must be owned by a shared_ptr, or lock would fail on each click.
  const auto bind = [self = weak_from_this()](void (WebGLLuaProfile::*handler)()) {
    return [self, handler] {
      if (const auto profile = self.lock()) (static_cast<WebGLLuaProfile&>(*profile).*handler)();
    };
  };
  view.Add(ModeOf(LuaProfileType::CPU).startLabel, bind(&WebGLLuaProfile::OnClickCpuProfileBtn));
  view.Add(ModeOf(LuaProfileType::Memory).startLabel, bind(&WebGLLuaProfile::OnClickMemoryProfileBtn));
  view.Add(ModeOf(LuaProfileType::Summary).startLabel, bind(&WebGLLuaProfile::OnClickSummaryProfileBtn));
  view.EndCreate();
}

void WebGLLuaProfile::OnClickCpuProfileBtn() { OnClickMode(LuaProfileType::CPU); }
void WebGLLuaProfile::OnClickMemoryProfileBtn() { OnClickMode(LuaProfileType::Memory); }
void WebGLLuaProfile::OnClickSummaryProfileBtn() { OnClickMode(LuaProfileType::Summary); }

void WebGLLuaProfile::OnClickMode(LuaProfileType type) {
  // Until the panel binds the scripts there is nothing to start or stop.
  if (!startProfileLuaAction || !stopProfileLuaAction) return;
  const Mode& mode = ModeOf(type);
  // Another running mode is ended and reported before the clicked one starts. Report reads
  // profileType, which StartProfile overwrites, so this order keeps the old content under its own
  // type: a click on Memory during CPU first sends the CPU trace, then starts memory.
  for (const LuaProfileType other : {LuaProfileType::CPU, LuaProfileType::Memory, LuaProfileType::Summary}) {
    const Mode& running = ModeOf(other);
    if (other == type || state != running.state) continue;
    state = State::None;
    view.SetLabel(running.button, running.startLabel);
    StopAndReport();
  }
  // A click on the running mode stops it; None, which the loop above also leaves behind, means
  // start.
  if (state == mode.state) {
    state = State::None;
    StopAndReport();
  } else if (state == State::None) {
    state = mode.state;
    StartProfile(type);
  }
  view.SetLabel(mode.button, state == mode.state ? mode.stopLabel : mode.startLabel);
}

void WebGLLuaProfile::StartProfile(LuaProfileType type) {
  profileType = type;
  startProfileLuaAction(static_cast<int>(type));
}

void WebGLLuaProfile::StopAndReport() {
  const std::string content = stopProfileLuaAction();
  view.SetConsole("正在上传，请稍候...");
  Report(content, [self = weak_from_this()](bool success, const std::string& info) {
    const auto profile = std::static_pointer_cast<WebGLLuaProfile>(self.lock());
    if (!profile) return;
    profile->view.SetConsole(success ? std::string("上传成功") : fmt::format("上传失败，原因：{}", info));
  });
}

void WebGLLuaProfile::Update() {
  if (!isOpen || state == State::None || !checkProfileIsNeedComplete) return;
  const float now = SRPTime::GetFrameTime();
  if (now <= nextCheckAutoReportTime) return;
  // Set before the question, so the scripts are asked at most once a second even when the answer
  // is no.
  nextCheckAutoReportTime = now + 1.0f;
  if (!checkProfileIsNeedComplete()) return;
  StopAndReport();
  // Each chunk is a report of its own, named by the running mode; the scripts start over as a trace.
  startProfileLuaAction(static_cast<int>(LuaProfileType::CPU));
}

void WebGLLuaProfile::OnEnterGameScene() {
  if (state != State::SummaryProfiling || !stopProfileLuaAction || !startProfileLuaAction) return;
  // The stopped content is dropped unreported, so the summary covers only what comes after the
  // scene is entered.
  stopProfileLuaAction();
  startProfileLuaAction(static_cast<int>(profileType));
}

void WebGLLuaProfile::Report(const std::string& content, ProfileCallback callBack) {
  switch (profileType) {
    case LuaProfileType::CPU:
      // The running number gives each trace its own name, so the chunks of one run do not share a
      // file name.
      UploadReport(fmt::format("luacpu{}.json", fileCount++), content, ReportMime::Json, std::move(callBack));
      return;
    case LuaProfileType::Memory: {
      std::string text(kMemoryHeader);
      for (const std::string& piece : Split(content, '\n')) fmt::format_to(std::back_inserter(text), "{}\n", piece);
      UploadReport("luamem.csv", text, ReportMime::Csv, std::move(callBack));
      return;
    }
    case LuaProfileType::Summary: {
      std::vector<std::string> lines = Split(content, '\n');
      // Counted before lines is moved into the upload's callback; AnalyzeReport prints this
      // figure.
      generateData.summaryCount = static_cast<int32_t>(lines.size());
      std::string text(kSummaryHeader);
      for (const std::string& line : lines) fmt::format_to(std::back_inserter(text), "{}\n", line);
      UploadReport(
          "luasummary.csv", text, ReportMime::Csv,
          [lines = std::move(lines), callBack = std::move(callBack)](bool success, const std::string& info) mutable {
            // The merge waits for the raw summary to be uploaded. If that fails, the caller gets
            // the failure and no merge begins; otherwise the merge takes over the callback.
            if (!success) {
              if (callBack) callBack(false, info);
              return;
            }
            MergeAllSummaryRecord(std::move(lines), std::move(callBack));
          });
      return;
    }
  }
}

void WebGLLuaProfile::MergeAllSummaryRecord(std::vector<std::string> newRecordLines, ProfileCallback callback) {
  if (newRecordLines.empty()) {
    if (callback) callback(true, {});
    return;
  }
  // The downloads run one after the other because the merge needs both: the ignore list first,
  // then the summary, whose answer does the merging. Each step holds its own copy of the callback,
  // so whichever one ends the merge can answer.
  WebGLProfiles::DownloadFile(SummaryFile("ignore"), [newRecordLines = std::move(newRecordLines), callback](
                                                         bool success, const std::string& body) mutable {
    std::vector<std::string>& ignoreSet = ProfilingState::Current().luaSummary.ignoreSet;
    ignoreSet.clear();
    if (success) {
      const std::vector<std::string> lines = Split(body, '\n');
      for (size_t line = 1; line < lines.size(); ++line) {
        if (IsBlank(lines[line])) continue;
        if (std::ranges::find(ignoreSet, lines[line]) == ignoreSet.end()) ignoreSet.push_back(lines[line]);
      }
    } else if (body != kNotFound) {
      if (callback) callback(false, fmt::format("下载忽略记录失败，{}", body));
      return;
    }
    WebGLProfiles::DownloadFile(SummaryFile("summary"), [newRecordLines = std::move(newRecordLines), callback](
                                                            bool found, const std::string& summary) {
      auto& [recordList, ignoreSet] = ProfilingState::Current().luaSummary;
      // The answer's body is read whatever the outcome; a failure's text has no line that makes a record.
      recordList.clear();
      const std::vector<std::string> lines = Split(summary, '\n');
      for (size_t line = 1; line < lines.size(); ++line) {
        const std::vector<std::string> fields = Split(lines[line], ',');
        // The eighth field is the stored count of reports; a line with only seven starts at 0.
        if (auto record = Record(lines[line], fields.size() >= 8 ? Number(fields[7]) : 0)) {
          recordList.push_back(std::move(*record));
        }
      }
      if (!found && summary != kNotFound) {
        if (callback) callback(false, fmt::format("下载汇总记录失败，{}", summary));
        return;
      }

      for (const std::string& line : newRecordLines) {
        std::optional<LuaRecordItem> record = Record(line, 1);
        if (!record) continue;
        const auto same = std::ranges::find_if(recordList, [&](const LuaRecordItem& item) {
          return item.tag == record->tag && item.name == record->name;
        });
        if (same == recordList.end()) {
          recordList.push_back(std::move(*record));
          continue;
        }
        // Tag and name together are the key, and each figure keeps the largest value seen, not a
        // sum: a stored cost of 12 and a new one of 9 leave 12, while reportTimes goes from 3 to
        // 4.
        same->costTime = std::max(same->costTime, record->costTime);
        same->totalCostTime = std::max(same->totalCostTime, record->totalCostTime);
        same->costMem = std::max(same->costMem, record->costMem);
        same->totalCostMem = std::max(same->totalCostMem, record->totalCostMem);
        same->totalCount = std::max(same->totalCount, record->totalCount);
        ++same->reportTimes;
      }
      // Walks backwards so that an erase moves only entries already checked. A record goes when
      // its name is in ignoreSet or its tag starts with the ignore mark; in the second case the
      // name also joins ignoreSet, which is written out below.
      for (size_t index = recordList.size(); index-- > 0;) {
        const LuaRecordItem& item = recordList[index];
        const bool ignored = std::ranges::find(ignoreSet, item.name) != ignoreSet.end();
        if (!ignored && !item.tag.starts_with(kIgnoreMark)) continue;
        if (!ignored) ignoreSet.push_back(item.name);
        recordList.erase(recordList.begin() + static_cast<std::ptrdiff_t>(index));
      }

      std::string text =
          "tag, name, costTime(ms), totalCostTime(ms), costMem, totalCostMem(ms), totalCount, reportTimes\n";
      for (const LuaRecordItem& item : recordList) {
        fmt::format_to(std::back_inserter(text), "{},{},{},{},{},{},{},{}\n", item.tag, item.name, item.costTime,
                       item.totalCostTime, item.costMem, item.totalCostMem, item.totalCount, item.reportTimes);
      }
      // The caller's answer hangs on this upload alone; the outcome of the ignore list's upload is
      // dropped.
      UploadNamedReport(UploadName("summary"), text, ReportMime::Csv,
                        [callback](bool success, const std::string& info) {
                          if (!callback) return;
                          callback(success, success ? info : fmt::format("合并汇总记录失败，{}", info));
                        });
      std::string ignoreText = "ignoreFunction\n";
      for (const std::string& name : ignoreSet) fmt::format_to(std::back_inserter(ignoreText), "{}\n", name);
      UploadNamedReport(UploadName("ignore"), ignoreText, ReportMime::Csv, [](bool, const std::string&) {});
    });
  });
}

const std::vector<WebGLLuaProfile::LuaRecordItem>& WebGLLuaProfile::RecordList() {
  return ProfilingState::Current().luaSummary.recordList;
}

const std::vector<std::string>& WebGLLuaProfile::IgnoreSet() { return ProfilingState::Current().luaSummary.ignoreSet; }

void WebGLLuaProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  // With no mode running, or no action to read its content, no section is added and the result
  // still counts as success.
  if (state == State::None || !getProfileInfoAction) {
    if (callBack) callBack(true, {});
    return;
  }
  const std::string content = getProfileInfoAction();
  // The section goes in before the upload starts, as every profile's does: an upload that answers at once moves the
  // summary on, and a later answer may find it gone.
  if (profileType == LuaProfileType::Summary) {
    // Report sets the same count, but only after the section is written, so AnalyzeReport needs it
    // here.
    generateData.summaryCount = static_cast<int32_t>(Split(content, '\n').size());
  }
  AnalyzeReport(stringBuilder);
  Report(content, std::move(callBack));
}

void WebGLLuaProfile::AnalyzeReport(std::string& stringBuilder) const {
  stringBuilder += "\n【LuaSummaryProfile】\n";
  // The heading is written for each mode, the count for a summary alone.
  if (profileType == LuaProfileType::Summary) {
    fmt::format_to(std::back_inserter(stringBuilder), "热点函数个数：{}, \n", generateData.summaryCount);
  }
}

}  // namespace Quorvel
