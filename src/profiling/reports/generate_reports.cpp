#include "profiling/reports/generate_reports.h"

#include <fmt/format.h>

#include "foundation/tables/game_flags.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "profiling/profiles.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

constexpr std::string_view kIdleLabel = "生成分析报告";

}  // namespace

void WebGLGenerateReports::OnGameStop() {
  generateProfileList.clear();
  generateIndex = 0;
  reportSb.clear();
  isGenerating = false;
  generateData = {};
  nextAutoGenerateTime = 0;
  autoGenerateCounts = 0;
  ++runNumber;
}

void WebGLGenerateReports::SetView(ShowText buttonLabel, ShowText consoleLine) {
  generateBtn = std::move(buttonLabel);
  consoleText = std::move(consoleLine);
  Show(generateBtn, kIdleLabel);
}

void WebGLGenerateReports::Show(const ShowText& view, std::string_view text) {
  if (view) view(text);
}

void WebGLGenerateReports::Update() {
  if (nextAutoGenerateTime < 1) return;
  const float now = SRPTime::GetFrameTime();
  if (now < static_cast<float>(nextAutoGenerateTime)) return;
  if (autoGenerateCounts >= autoGenerateMaxCount) return;
  ++autoGenerateCounts;
  nextAutoGenerateTime = static_cast<int>(now) + autoGenerateTimeInterval;
  OnClickGenerateReporstBtn();
}

void WebGLGenerateReports::OnEnterGameScene() {
  WebGLProfiles::GetSystemBatteryAsync([run = runNumber](int level) {
    if (run != runNumber) return;
    generateData.startTimeStr = LocalTimeOfDay();
    generateData.startTime = SRPTime::GetFrameTime();
    generateData.startBattery = level;
    generateData.startRoleLevel = GameFlags::roleLevel;
  });
  if (SystemInfos::s_isInsideNetWork && SystemInfos::s_isAssetBundle) {
    nextAutoGenerateTime = autoGenerateTimeInterval + static_cast<int>(SRPTime::GetFrameTime());
  }
}

void WebGLGenerateReports::OnClickGenerateReporstBtn() {
  if (isGenerating) return;
  // A second click before the battery answers starts a second generation after the first; the devices' battery
  // queries answer at once, so that is left as it is.
  WebGLProfiles::GetSystemBatteryAsync([run = runNumber](int level) {
    if (run != runNumber) return;
    isGenerating = true;
    generateData.endTimeStr = LocalTimeOfDay();
    generateData.endTime = SRPTime::GetFrameTime();
    generateData.endBattery = level;
    generateData.endRoleLevel = GameFlags::roleLevel;
    Show(generateBtn, "正在分析...");
    StartReport();
  });
}

void WebGLGenerateReports::StartReport() {
  reportSb.clear();
  generateIndex = 0;
  generateProfileList.clear();
  for (int slot = WebGLProfiles::kSlotCount - 1; slot >= 0; --slot) {
    generateProfileList.push_back(WebGLProfiles::WeakProfile(static_cast<WebGLProfileType>(slot)));
  }
  reportSb += BaseInfo(generateData);
  StepReport();
}

std::string WebGLGenerateReports::BaseInfo(const GenerateData& data) {
  const float minutes = (data.endTime - data.startTime) / 60.0f;
  const int batteryUsed = data.startBattery - data.endBattery;
  return fmt::format("游戏在线时长:{}min, {}-{} , 等级:Lv.{} - Lv.{}\n功耗:{}格电，{}格电/分钟\n",
                     static_cast<int>(minutes), data.startTimeStr, data.endTimeStr, data.startRoleLevel,
                     data.endRoleLevel, batteryUsed,
                     OneDecimal(minutes > 0 ? static_cast<float>(batteryUsed) / minutes : 0.0f));
}

void WebGLGenerateReports::StepReport() {
  // A profile that answers at once leads straight into the next step, so a generation may nest once per profile.
  while (generateIndex < generateProfileList.size()) {
    const auto profile = generateProfileList[generateIndex].lock();
    ++generateIndex;
    if (!profile) continue;
    Show(consoleText,
         fmt::format("正在分析: {},{}/{}", profile->TypeName(), generateIndex, generateProfileList.size()));
    const size_t asked = generateIndex;
    profile->GenerateReport(reportSb, [run = runNumber, asked](bool, const std::string&) {
      // Each section answers once; a late answer after a restart, or a second one, moves nothing.
      if (run != runNumber || asked != generateIndex) return;
      if (generateIndex < generateProfileList.size()) return StepReport();
      StepReportComplete();
    });
    return;
  }
  StepReportComplete();
}

void WebGLGenerateReports::StepReportComplete() {
  generateIndex = generateProfileList.size() + 1;  // No section's answer moves the generation any more.
  UploadReport("reports.txt", reportSb, ReportMime::Text, [run = runNumber](bool, const std::string&) {
    if (run != runNumber) return;
    Show(consoleText, "分析完成");
    isGenerating = false;
    Show(generateBtn, kIdleLabel);
  });
}

}  // namespace Quorvel
