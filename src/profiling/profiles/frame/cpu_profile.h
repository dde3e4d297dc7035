#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/string_map.h"
#include "profiling/base_profile.h"
#include "profiling/stopwatch.h"

namespace Quorvel {

/// Times the named sections of every frame and uploads them as a trace of complete events, which trace viewers show as
/// a timeline. The trace is written over several frames, a budget's worth each.
class WebGLCpuProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLCpuProfile;
  /// Work units of writing per frame: a left-out section costs one, a written one eleven.
  static constexpr int kStepBudget = 1000;

  void Start() override;
  void Stop(ProfileCallback callBack) override;
  /// Writes the next slice of a pending trace; also while not recording.
  void Update() override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLCpuProfile"; }

  /// Opens a section inside the open ones. No text is built.
  void Begin(std::string_view name);
  /// Closes the innermost open section.
  void End();

  bool IsOpen() const { return isOpen; }
  bool IsStepReporting() const { return isStepReporting; }
  size_t RecordCount() const { return recordNameIndexList.size(); }

 private:
  void Report(ProfileCallback callBack);
  void UpdateStepReport();
  void OnStepReportComplete();
  void DropReported(size_t count);

  bool isOpen = false;
  std::vector<size_t> callStacks;
  StringMap<int32_t> nameIndexDic;
  std::vector<std::string> namePool;
  std::vector<int32_t> recordNameIndexList;
  // Ticks since Start, in 64 bits: a 32-bit start wraps after 214.7 s and would put the trace out of order.
  std::vector<int64_t> recordCallTimeStampList;
  std::vector<int64_t> recordCostTimeList;
  std::optional<ProfileStopwatch> startWatch;
  bool isStepReporting = false;
  size_t stepReportCount = 0;
  size_t writtenCount = 0;
  std::string reportStringBuilder;
  ProfileCallback reportCallback;
};

}  // namespace Quorvel
