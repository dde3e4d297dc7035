/*
 * Collects a run's start and end figures, lets the profiles append their sections to one string,
 * and uploads that string as text. A button press or the timer in Update asks for the battery
 * level; its answer starts the generation, and each section's answer then drives the next step.
 * The state sits in the current ProfilingState's generation. Callbacks compare the run number they
 * captured with the stored one, so an answer from before OnGameStop is dropped.
 */
#include "profiling/reports/generate_reports.h"

#include <fmt/format.h>

#include "foundation/tables/game_flags.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "profiling/profiles.h"
#include "profiling/profiling_state.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

constexpr std::string_view kIdleLabel = "生成分析报告";

ProfilingState::Generation& Run() { return ProfilingState::Current().generation; }

}  // namespace

// The run number goes up instead of being reset, so a callback that captured 3 finds 4 and
// returns. The view callbacks are kept for the next run.
void WebGLGenerateReports::OnGameStop() {
  Run().generateProfileList.clear();
  Run().generateIndex = 0;
  Run().reportSb.clear();
  Run().isGenerating = false;
  Run().generateData = {};
  Run().nextAutoGenerateTime = 0;
  Run().autoGenerateCounts = 0;
  ++Run().runNumber;
}

bool WebGLGenerateReports::IsGenerating() { return Run().isGenerating; }

const WebGLGenerateReports::GenerateData& WebGLGenerateReports::Data() { return Run().generateData; }

int WebGLGenerateReports::NextAutoGenerateTime() { return Run().nextAutoGenerateTime; }

void WebGLGenerateReports::SetView(ShowText buttonLabel, ShowText consoleLine) {
  Run().generateBtn = std::move(buttonLabel);
  Run().consoleText = std::move(consoleLine);
  Show(Run().generateBtn, kIdleLabel);
}

void WebGLGenerateReports::Show(const ShowText& view, std::string_view text) {
  if (view) view(text);
}

// A time below 1 means the timer is off. Entering at 42.7 s sets 642, and with punctual frames the
// next reports fall due at 1242 and 1842; after the third the count stops them.
void WebGLGenerateReports::Update() {
  if (Run().nextAutoGenerateTime < 1) return;
  const float now = SRPTime::GetFrameTime();
  if (now < static_cast<float>(Run().nextAutoGenerateTime)) return;
  if (Run().autoGenerateCounts >= autoGenerateMaxCount) return;
  ++Run().autoGenerateCounts;
  Run().nextAutoGenerateTime = static_cast<int>(now) + autoGenerateTimeInterval;
  OnClickGenerateReporstBtn();
}

void WebGLGenerateReports::OnEnterGameScene() {
  WebGLProfiles::GetSystemBatteryAsync([run = Run().runNumber](int level) {
    if (run != Run().runNumber) return;
    Run().generateData.startTimeStr = LocalTimeOfDay();
    Run().generateData.startTime = SRPTime::GetFrameTime();
    Run().generateData.startBattery = level;
    Run().generateData.startRoleLevel = GameFlags::roleLevel;
  });
  if (SystemInfos::s_isInsideNetWork && SystemInfos::s_isAssetBundle) {
    Run().nextAutoGenerateTime = autoGenerateTimeInterval + static_cast<int>(SRPTime::GetFrameTime());
  }
}

void WebGLGenerateReports::OnClickGenerateReporstBtn() {
  if (Run().isGenerating) return;
  // A second click before the battery answers starts a second generation after the first; the devices' battery
  // queries answer at once, so that is left as it is.
  WebGLProfiles::GetSystemBatteryAsync([run = Run().runNumber](int level) {
    if (run != Run().runNumber) return;
    // Set with the battery's answer, not at the click, so a query that gets no answer does not
    // leave the flag on and block the button.
    Run().isGenerating = true;
    Run().generateData.endTimeStr = LocalTimeOfDay();
    Run().generateData.endTime = SRPTime::GetFrameTime();
    Run().generateData.endBattery = level;
    Run().generateData.endRoleLevel = GameFlags::roleLevel;
    Show(Run().generateBtn, "正在分析...");
    StartReport();
  });
}

void WebGLGenerateReports::StartReport() {
  Run().reportSb.clear();
  Run().generateIndex = 0;
  Run().generateProfileList.clear();
  // Slots are walked from the highest down to 0. The references are weak, so a profile may be gone
  // by its turn; StepReport then skips it.
  for (int slot = WebGLProfiles::kSlotCount - 1; slot >= 0; --slot) {
    Run().generateProfileList.push_back(WebGLProfiles::WeakProfile(static_cast<WebGLProfileType>(slot)));
  }
  Run().reportSb += BaseInfo(Run().generateData);
  StepReport();
}

std::string WebGLGenerateReports::BaseInfo(const GenerateData& data) {
  // From 60 s to 660 s with the battery going from 5 to 3, this is 10 minutes, 2 used and 0.2 a
  // minute. Charging in between makes the use negative.
  const float minutes = (data.endTime - data.startTime) / 60.0f;
  const int batteryUsed = data.startBattery - data.endBattery;
  return fmt::format("游戏在线时长:{}min, {}-{} , 等级:Lv.{} - Lv.{}\n功耗:{}格电，{}格电/分钟\n",
                     static_cast<int>(minutes), data.startTimeStr, data.endTimeStr, data.startRoleLevel,
                     data.endRoleLevel, batteryUsed,
                     OneDecimal(minutes > 0 ? static_cast<float>(batteryUsed) / minutes : 0.0f));
}

void WebGLGenerateReports::StepReport() {
  // A profile that answers at once leads straight into the next step, so a generation may nest once per profile.
  while (Run().generateIndex < Run().generateProfileList.size()) {
    const auto profile = Run().generateProfileList[Run().generateIndex].lock();
    // Moved on before the profile is asked, because the answer may come inside the call. The first
    // profile is asked with 1; once the index is 2, another answer carrying 1 no longer matches.
    ++Run().generateIndex;
    if (!profile) continue;
    Show(Run().consoleText,
         fmt::format("正在分析: {},{}/{}", profile->TypeName(), Run().generateIndex, Run().generateProfileList.size()));
    const size_t asked = Run().generateIndex;
    profile->GenerateReport(Run().reportSb, [run = Run().runNumber, asked](bool, const std::string&) {
      // Each section answers once; a late answer after a restart, or a second one, moves nothing.
      if (run != Run().runNumber || asked != Run().generateIndex) return;
      if (Run().generateIndex < Run().generateProfileList.size()) return StepReport();
      StepReportComplete();
    });
    return;
  }
  StepReportComplete();
}

void WebGLGenerateReports::StepReportComplete() {
  // The last section may be asked with an index equal to the list's size, so the size alone would
  // still match it: with 4 profiles, 5 matches none.
  Run().generateIndex = Run().generateProfileList.size() + 1;  // No section's answer moves the generation any more.
  UploadReport("reports.txt", Run().reportSb, ReportMime::Text, [run = Run().runNumber](bool, const std::string&) {
    if (run != Run().runNumber) return;
    Show(Run().consoleText, "分析完成");
    Run().isGenerating = false;
    Show(Run().generateBtn, kIdleLabel);
  });
}

}  // namespace Quorvel
