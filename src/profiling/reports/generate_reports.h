#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "profiling/base_profile.h"

namespace Quorvel {

/// The game run's figures, taken at the entry into the game scene and at the start of a generation.
struct GenerateReportData {
  std::string startTimeStr, endTimeStr;
  float startTime = 0, endTime = 0;
  int startBattery = 0, endBattery = 0;
  int startRoleLevel = 0, endRoleLevel = 0;
};

/// Builds the summary report: two lines of the game run, then every profile's section, asked one after the other, and
/// uploads it as one file. Made on demand, and in internal bundle builds every ten minutes, three times a run.
/// Main thread only.
class WebGLGenerateReports {
 public:
  /// What the panel shows: the generate button's label and the console line.
  using ShowText = std::function<void(std::string_view text)>;

  using GenerateData = GenerateReportData;

  static constexpr int autoGenerateTimeInterval = 600;
  static constexpr int autoGenerateMaxCount = 3;

  static void OnGameStop();
  static void SetView(ShowText buttonLabel, ShowText consoleLine);
  static void Update();
  static void OnEnterGameScene();
  /// Starts a generation once the battery level comes, unless one runs.
  static void OnClickGenerateReporstBtn();

  static bool IsGenerating();
  static const GenerateData& Data();
  static int NextAutoGenerateTime();

  /// The first two lines of the summary.
  static std::string BaseInfo(const GenerateData& data);

 private:
  static void StartReport();
  static void StepReport();
  static void StepReportComplete();
  static void Show(const ShowText& view, std::string_view text);
};

}  // namespace Quorvel
