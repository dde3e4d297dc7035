#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/objects/behaviour.h"

namespace Engine {
class Canvas;
class SafeAreaAdpater;
class Text;
}  // namespace Engine

namespace Quorvel {

/// The developer's statistics over the game: six lines with the frame rate, the battery's drain, the draws, the
/// memory figures, and the counters of downloads, pools, particles, screen and entity runtime, rewritten each frame
/// while its switch is on. It sits at "GameRoot/UILayer/FPSControl", with a canvas on its object, a safe-area adapter
/// below and a text that its template assigns. Each maximum lasts as long as the component. Main thread only.
class ShowFPS : public Behaviour {
  ENGINE_OBJECT(ShowFPS, Behaviour);

 public:
  /// Where the statistics object stands under the root.
  static constexpr std::string_view kPath = "GameRoot/UILayer/FPSControl";
  /// The scripts' memory as two figures in kilobytes, from the root; both 0 without it.
  using LuaMemoryInfo = std::function<std::pair<float, float>()>;

  /// The switch, for the whole process. On, it takes the pixel ratio shown last and keeps the interface redrawn.
  static void SetSwich(bool isShow);
  static bool IsShowing();
  static void SetLuaMemoryInfo(LuaMemoryInfo info);

  void TryStartRecording();
  void TryStopRecording();

  /// Gathers every figure and writes the six lines into `out`, raising the maxima on the way.
  void BuildStatistics(std::string& out);
  const std::string& Statistics() const { return statistics_; }
  bool IsShown() const { return isProfiling; }

  void Describe(Fields& f) override;

  Ref<Engine::Text> text;
  float fpsMeasuringDelta = 1;
  /// The draw and triangle counters are read only when the template asks for them.
  bool isUseRecored = false;

 private:
  void OnEnable() override;
  void OnDisable() override { TryStopRecording(); }
  void OnUpdate() override;
  void SetShown(bool shown);
  void UpdateBattery(int level);

  float timePassed = 0;
  int m_FrameCount = 0;
  float m_FPS = 0;
  Ref<Engine::Canvas> canvas;
  Ref<Engine::SafeAreaAdpater> safeAreaAdpater;

  int maxBatteryLevel = 0;
  int firstCalcBatteryCostTimeStamp = 0, firstCaclBatteryCostLevel = 0;
  int lastCalcBatteryCostTimeStamp = 0, lastCaclBatteryCostLevel = 0;
  int caclBatteryCostTime = 0, minCaclBatteryCostTime = 0, avageBatteryCostTime = 0;

  bool isRecordering = false;
  bool isProfiling = false;
  /// The device's totals at the last frame, whose difference gives a frame's draws and triangles.
  int64_t lastDraws = 0, lastTriangles = 0;
  int64_t frameDraws = 0, frameTriangles = 0;
  int maxSetPass = 0, maxDC = 0, maxTriangle = 0;

  int64_t maxTotalMem = 0, maxTotalReserver = 0, maxHeap = 0, maxGraphicMem = 0, maxLuaMemory = 0;
  int maxABCount = 0;
  int64_t maxABSize = 0;
  int maxAudioCount = 0;
  int64_t maxAudioSize = 0;
  int maxAnimClipCount = 0, maxSkeletonCount = 0, maxSpriteAtlasCount = 0;
  int64_t maxSpriteAtlasMemSize = 0;
  int maxTextureCount = 0;
  int64_t maxTextureSize = 0;
  int maxMeshCount = 0;
  int64_t maxMeshSize = 0;
  int maxPrefabCount = 0, maxGoCount = 0, maxOtherAssetCount = 0, maxTotalParticleCount = 0,
      maxActTotalParticleCount = 0;

  /// Kept between frames, so that a steady frame writes the statistics without allocating.
  std::string statistics_;
};

}  // namespace Quorvel
