#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/string_map.h"
#include "profiling/base_profile.h"
#include "profiling/reports/table_report.h"

namespace Quorvel {

/// The game's windows, as the scripts announce them with the events "OpenView " and "CloseView " and a name: how
/// often each opened, how long it stayed open, and the most interface draw calls a frame while it was on top.
class WebGLUIProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLUIProfile;

  struct UIItem {
    std::string name;
    float openTime = 0;
    int32_t dc = 0;
  };
  struct RecordItem {
    std::string name;
    int32_t openCount = 0;
    float totalTime = 0;
    int32_t dc = 0;
  };

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  /// Windows are followed whenever the hub is open; only the draw calls wait for Start.
  void AddEventName(std::string_view eventName) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  /// The open windows belong to the process, and a restart ends them all.
  void OnGameStop() override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLUIProfile"; }

  void OnOpenView(std::string_view viewName);
  void OnCloseView(std::string_view viewName);
  /// The interface draw calls a frame of one render statistics record, for the window on top.
  void RecordGLRenderInfo(int32_t dc);

  std::string BuildReport() const;
  /// The open windows, the last on top.
  static const std::vector<UIItem*>& OpenViews();

 private:
  bool isOpen = false;
  FirstSeenMap<RecordItem> recordDic;
  StringMap<UIItem*> openUIDic;
};

}  // namespace Quorvel
