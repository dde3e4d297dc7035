#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "profiling/base_profile.h"
#include "profiling/stopwatch.h"

namespace Quorvel {

/// The frame rate, second by second: the average, the longest frame and the longest script time of a frame, with the
/// game's events of that second; and over a ring of the last frames the average and the slowest 1% ("1%Low").
class WebGLFpsProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLFpsProfile;
  static constexpr int maxFrameSaveCount = 216000;

  enum class FPSModuleType : int32_t { Lua = 0, MaxCount = 1 };

  struct RecordItem {
    int time = 0;
    float avgFps = 0;
    float maxFrameTime = 0;
    float maxLuaFrameTime = 0;  // in ticks
  };

  void Start() override;
  void Stop(ProfileCallback callback) override;
  /// Takes this frame's time and duration from the engine.
  void Update() override;
  void AddEventName(std::string_view eventName) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLFpsProfile"; }

  /// One frame of `frameDuration` seconds, seen at `frameTime` seconds since start-up.
  void Step(float frameTime, float frameDuration);
  void AddEventAt(float frameTime, std::string_view eventName);

  void BeginModuleCall(FPSModuleType moduleType);
  void EndModuleCall(FPSModuleType moduleType);

  void Report(ProfileCallback callback);
  /// The CSV text; works out the summary's figures on the way.
  std::string BuildReport();

  float GetAverageFps() const;
  /// The frame rate of the slowest `percent` of the ring's frames; -1 with too few frames.
  float GetLowFps(float percent) const;
  float GetLuaAvgCost() const;

  bool IsOpen() const { return isOpen; }
  const std::vector<RecordItem>& Records() const { return recordList; }
  size_t RingSize() const { return frameList.size(); }

 private:
  struct ModuleCallItem {
    int64_t callTimeStamp = 0;
    int64_t totalCostTime = 0;  // this frame's, in ticks
  };
  struct GenerateData {
    float avgFps = 0;
    float lowFps = 0;
    float luaAvgCost = 0;
    int64_t maxLuaFrameTime = 0;
  };

  bool isOpen = false;
  std::unordered_map<int, std::vector<std::string>> eventDic;
  float timer = 0;
  int frameCounter = 0;
  int lastCalcFpsTime = 0;
  float maxFrameTime = 0;
  std::vector<RecordItem> recordList;
  int curFramePointer = 0;
  std::vector<float> frameList;
  float totalFrameCost = 0;
  std::optional<ModuleCallItem> luaCall;
  std::optional<ProfileStopwatch> startWatch;
  int64_t maxLuaFrameTime = 0;
  GenerateData generateData;
};

}  // namespace Quorvel
