#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "profiling/base_profile.h"

namespace Quorvel {

/// How much the graphics layer is asked to do, from the statistics that the page (or, in a native app, the graphics
/// device's counters) sends once a second: buffer uploads, draw calls, triangles and commands, in total and by the
/// kind of shader. Each message becomes a record of per-frame figures, which also feed the scene and interface
/// profiles; the report is four graphs.
class WebGLGLRenderInfoProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLGLRenderInfoProfile;
  /// The figures a statistics message carries.
  static constexpr int kMessageFields = 17;

  enum class GLShaderType : int32_t { Other = 0, Scene = 1, Role = 2, Effect = 3, UI = 4, MaxCount = 5 };
  static constexpr size_t kShaderTypes = static_cast<size_t>(GLShaderType::MaxCount);
  using PerShader = std::array<int32_t, kShaderTypes>;

  struct RenderInfo {
    int64_t glBufferDataSize = 0;
    int64_t glBufferSubDataSize = 0;
    int32_t dcCount = 0;
    int32_t triangleCount = 0;
    int32_t glCmdCount = 0;
    PerShader shaderDcAvgCounts{};
    PerShader shaderTriangleAvgCounts{};
    PerShader shaderGLCmdCounts{};
    int32_t time = 0;
  };
  struct GenerateData {
    int32_t avgBD = 0;
    int32_t avgSBD = 0;
    int32_t avgTriangle = 0;
    int32_t avgDc = 0;
    int32_t avgGLCmd = 0;
    PerShader avgShaderDcCounts{};
    PerShader avgShaderTriangleCounts{};
    PerShader avgGLCmdCounts{};
  };

  void Start() override;
  void Stop(ProfileCallback callback) override;
  void AddEventName(std::string_view eventName) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLGLRenderInfoProfile"; }

  /// The calls that ask the page to start and to stop sending; with the profile open the new start runs at once.
  void SetProfileGLRenderInfoAction(std::function<void()> openProfileAction, std::function<void()> stopProfileAction);
  /// One statistics message: 17 decimal figures split by "|".
  void RecordInfo(std::string_view inforStr);

  void ReportGLRenderInfo(ProfileCallback callback);
  void ReportDcs(ProfileCallback callback);
  void ReportTriangles(ProfileCallback callback);
  void ReportGLCmdCounts(ProfileCallback callback);
  void AnalyzeReport(std::string& stringBuilder) const;

  /// The text of each graph; writing one stores its averages.
  std::string BuildGLRenderInfo();
  std::string BuildDcs();
  std::string BuildTriangles();
  std::string BuildGLCmdCounts();

  const std::vector<RenderInfo>& Records() const { return renderInfoList; }
  const GenerateData& Averages() const { return generateData; }

 private:
  /// The four uploads one after the other; `done` gets the last one's outcome.
  void ReportAll(ProfileCallback done);
  void UploadGraphs(std::array<std::string, 4> graphs, size_t index, ProfileCallback done);
  /// A graph of one value list a record, `values` writing a record's values and `marker` the first row's averages.
  template <class Values, class Marker>
  std::string BuildGraph(std::string_view header, Values values, Marker marker) const;

  bool isOpen = false;
  std::unordered_map<int32_t, std::vector<std::string>> eventDic;
  std::vector<RenderInfo> renderInfoList;
  int64_t totalGLBufferDataSize = 0;
  int64_t totalGLBufferSubDataSize = 0;
  int64_t totalDcCount = 0;
  int64_t totalTriangle = 0;
  int64_t totalGLCmdCount = 0;
  std::array<int64_t, kShaderTypes> totalShaderDcCounts{};
  std::array<int64_t, kShaderTypes> totalShaderTriangleCounts{};
  std::array<int64_t, kShaderTypes> totalShaderGLCmdCounts{};
  int32_t lastFrameCount = 0;
  std::function<void()> openProfileAction;
  std::function<void()> stopProfileAction;
  GenerateData generateData;
};

}  // namespace Quorvel
