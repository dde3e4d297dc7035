#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "profiling/base_profile.h"

namespace Quorvel {

/// The memory curve of a recording: once a second the managed heap, the engine's reserve, the graphics estimate and
/// the script heap, with the second's events; and the memory log lines that loading services send. The curve is
/// written over frames.
class WebGLMemoryProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLMemoryProfile;
  /// Lines of the graph written in one frame.
  static constexpr int kLinesPerFrame = 1001;

  struct MemItem {
    float heap = 0, reserve = 0, graphic = 0, lua = 0;  // MiB
    int time = 0;
  };

  bool IsOpen() const { return isOpen; }
  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  /// Writes a pending graph's next slice, then samples once a second.
  void Update() override;
  void AddEventName(std::string_view eventName) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLMemoryProfile"; }

  void AddMemoryLog(std::string_view log);
  /// One frame at `frameTime` seconds.
  void Step(float frameTime);
  void AddEventAt(std::string_view eventName, float frameTime);

  const std::vector<MemItem>& Samples() const { return memList; }
  bool IsStepReporting() const { return isStepReporting; }

 private:
  void Report(ProfileCallback callback);
  static void Refuse(const ProfileCallback& callback);
  void UpdateStepReport();

  std::vector<MemItem> memList;
  std::unordered_map<int, std::vector<std::string>> eventDic;
  bool isOpen = false;
  int lastCalcMemTime = 0;
  std::vector<std::string> memLogList;
  bool isStepReporting = false;
  size_t stepReportCount = 0;
  std::string reportStringBuilder;
  ProfileCallback reportCallback;
  /// The peaks, column by column.
  MemItem generateData;
};

}  // namespace Quorvel
