#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profiling/base_profile.h"
#include "profiling/reports/table_report.h"

namespace Quorvel {

/// Each visit of a scene, from the end of its load to the start of the next load: its length, its frame rate and
/// 1% low, and the scene's draw calls and triangles a frame. Visits of one scene merge into one row, each figure
/// keeping its best visit.
class WebGLSceneProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLSceneProfile;
  /// The highest write position of the frame ring, which so holds one frame more than this.
  static constexpr int kMaxFrameSaveCount = 216000;

  struct SceneItem {
    bool isLoading = true;
    std::string name;
    float enterTime = 0;
  };
  struct RecordItem {
    std::string sceneName;
    int32_t enterCount = 0;
    float playTotalTime = 0;
    float avgFps = 0;
    float lowFps = 0;
    int32_t avgDC = 0;
    int32_t maxDC = 0;
    int32_t avgTriangle = 0;
    int32_t maxTriangle = 0;
  };
  struct GLRenderInfoItem {
    int32_t dc = 0;
    int32_t triangle = 0;
  };

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  /// Samples the frame's time while a visit runs.
  void Update() override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLSceneProfile"; }

  void OnLoadSceneBegin(std::string_view sceneName);
  void OnLoadSceneEnd(std::string_view sceneName);
  /// The scene's draw calls and triangles a frame, from one render statistics record.
  void RecordGLRenderInfo(int32_t dc, int32_t triangle);

  /// One frame of `deltaTime` seconds into the ring.
  void UpdateLowFps(float deltaTime);
  /// 1 over the mean frame time; -1 without frames.
  float GetAverageFps() const;
  /// The frame rate of the mean of the slowest `percent` of frames; -1 with too few frames.
  float GetLowFps(float percent) const;
  /// Over the records with draw calls: (average, maximum).
  std::pair<int32_t, int32_t> GetSceneDC() const;
  std::pair<int32_t, int32_t> GetSceneTriangle() const;

  std::string BuildReport() const;
  const std::optional<SceneItem>& CurrentScene() const { return sceneItem; }

 private:
  void TryRecordScene();
  void ClearFpsData();

  bool isOpen = false;
  FirstSeenMap<RecordItem> recordDic;
  std::optional<SceneItem> sceneItem;
  int32_t curFramePointer = 0;
  std::vector<float> frameList;
  float totalFrameCost = 0;
  std::vector<GLRenderInfoItem> glRenderInfoList;
  /// Kept so that closing a visit sorts without allocating again.
  mutable std::vector<float> sortScratch;
};

}  // namespace Quorvel
