#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "profiling/profiles/tools/sub_view.h"

namespace Quorvel {

/// The scripts' own measuring, started and stopped from three buttons of the panel: a CPU trace uploaded in chunks,
/// a memory list and a list of hot functions, which is also merged into a summary that all devices of the platform
/// share on the report service. The scripts collect; this profile asks them and uploads. Main thread only.
class WebGLLuaProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLLuaProfile;

  enum class State : int32_t { None = 0, CPUProfiling = 1, SummaryProfiling = 2, MemoryProfiling = 3 };
  enum class LuaProfileType : int32_t { CPU = 0, Summary = 1, Memory = 2 };

  using StartProfileLuaAction = std::function<void(int profileType)>;
  using StopProfileLuaAction = std::function<std::string()>;
  using GetProfileInfoAction = std::function<std::string()>;
  using CheckProfileIsNeedCompleteAction = std::function<bool()>;

  struct LuaRecordItem {
    std::string tag;
    std::string name;
    int32_t costTime = 0;
    int32_t totalCostTime = 0;
    int32_t costMem = 0;
    int32_t totalCostMem = 0;
    int32_t totalCount = 0;
    int32_t reportTimes = 0;
  };

  struct GenerateData {
    int32_t summaryCount = 0;
  };

  /// The buttons, in the order that they stand in the panel.
  enum Btn : size_t { CpuBtn, MemoryBtn, SummaryBtn };

  void SetIsAutoLuaProfile(bool autoCpu, bool autoSummary, bool autoMem);
  void SetLuaAction(StartProfileLuaAction startAction, StopProfileLuaAction stopAction, GetProfileInfoAction getAction,
                    CheckProfileIsNeedCompleteAction checkProfileIsNeedComplete);
  void SetView(Engine::SceneObject* buttonTemplate, Engine::SceneObject* text, Engine::SceneObject* parentBtn) override;
  void Start() override;
  void Stop(ProfileCallback callBack) override;
  void Update() override;
  void OnEnterGameScene() override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLLuaProfile"; }

  void OnClickCpuProfileBtn();
  void OnClickMemoryProfileBtn();
  void OnClickSummaryProfileBtn();

  /// Merges the hot functions of one report into the summary of all devices and uploads it with its ignore list.
  static void MergeAllSummaryRecord(std::vector<std::string> newRecordLines, ProfileCallback callback);
  /// The summary of all devices as the last merge left it, and the names it leaves out.
  static const std::vector<LuaRecordItem>& RecordList();
  static const std::vector<std::string>& IgnoreSet();

  State CurrentState() const { return state; }
  const SubViewButtons& View() const { return view; }
  const GenerateData& Generated() const { return generateData; }

 private:
  struct Mode {
    State state;
    LuaProfileType type;
    Btn button;
    std::string_view startLabel;
    std::string_view stopLabel;
  };
  static const Mode& ModeOf(LuaProfileType type);

  void CreateView();
  void OnClickMode(LuaProfileType type);
  void StartProfile(LuaProfileType type);
  void StopAndReport();
  void Report(const std::string& content, ProfileCallback callBack);
  void AnalyzeReport(std::string& stringBuilder) const;

  StartProfileLuaAction startProfileLuaAction;
  StopProfileLuaAction stopProfileLuaAction;
  GetProfileInfoAction getProfileInfoAction;
  CheckProfileIsNeedCompleteAction checkProfileIsNeedComplete;
  bool isAutoLuaCpuProfile = false;
  bool isAutoLuaMemProfile = false;
  bool isAutoLuaSummaryProfile = false;
  bool isOpen = false;
  State state = State::None;
  SubViewButtons view;
  int32_t fileCount = 0;
  float nextCheckAutoReportTime = 0;
  LuaProfileType profileType = LuaProfileType::CPU;
  GenerateData generateData;
};

}  // namespace Quorvel
