/*
 * Measures scene visits and reports one row per scene name. OnLoadSceneBegin closes the running
 * visit through TryRecordScene, and OnLoadSceneEnd starts the clock of the next. In between,
 * Update feeds frame times into a ring and RecordGLRenderInfo collects draw figures; both are
 * ignored during a load. Closing a visit merges the samples into recordDic and clears them, and
 * BuildReport reads only those closed visits.
 */
#include "profiling/profiles/game/scene_profile.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/time/srp_time.h"
#include "platform/objects/loop/time.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

constexpr TableReport kSceneReport{"scene.csv", "【Scene】"};

/// Over the figures above 0 only: a record without draws says nothing of the scene.
template <class Field>
std::pair<int32_t, int32_t> AverageAndMax(const std::vector<WebGLSceneProfile::GLRenderInfoItem>& items, Field field) {
  // Summed in 64 bits, as many triangle counts together can exceed 32.
  int64_t sum = 0;
  int32_t count = 0, max = 0;
  for (const auto& item : items) {
    const int32_t value = item.*field;
    if (value <= 0) continue;
    sum += value;
    ++count;
    max = std::max(max, value);
  }
  // Figures of 0, 100 and 201 give an average of 150, which is 301 / 2 cut to a whole number, and
  // a maximum of 201.
  return {count == 0 ? 0 : static_cast<int32_t>(sum / count), max};
}

}  // namespace

void WebGLSceneProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  kSceneReport.Upload(BuildReport(), std::move(callback));
}

void WebGLSceneProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kSceneReport.Generate(BuildReport(), stringBuilder, std::move(callBack));
}

void WebGLSceneProfile::Update() {
  if (isOpen && sceneItem && !sceneItem->isLoading) UpdateLowFps(Engine::Time::DeltaTime());
}

void WebGLSceneProfile::OnLoadSceneBegin(std::string_view sceneName) {
  if (!isOpen) return;
  // Must come before sceneItem is replaced, because it reads the old scene's name and enter time.
  TryRecordScene();
  sceneItem = SceneItem{.isLoading = true, .name = std::string(sceneName), .enterTime = 0};
}

void WebGLSceneProfile::OnLoadSceneEnd(std::string_view /*sceneName*/) {
  if (!isOpen || !sceneItem) return;
  sceneItem->isLoading = false;
  sceneItem->enterTime = SRPTime::GetFrameTime();
}

void WebGLSceneProfile::RecordGLRenderInfo(int32_t dc, int32_t triangle) {
  if (isOpen && sceneItem && !sceneItem->isLoading) glRenderInfoList.push_back({dc, triangle});
}

void WebGLSceneProfile::UpdateLowFps(float deltaTime) {
  if (curFramePointer > kMaxFrameSaveCount) curFramePointer = 0;
  const auto at = static_cast<size_t>(curFramePointer);
  if (at < frameList.size()) {
    // The overwritten frame leaves the running sum first, so totalFrameCost keeps matching
    // frameList and GetAverageFps need not add it up. Until the ring is full the position equals
    // the list's size and the frame is appended instead.
    totalFrameCost -= frameList[at];
    frameList[at] = deltaTime;
  } else {
    frameList.push_back(deltaTime);
  }
  totalFrameCost += deltaTime;
  ++curFramePointer;
}

float WebGLSceneProfile::GetAverageFps() const {
  if (totalFrameCost <= 0 || frameList.empty()) return -1;
  return static_cast<float>(frameList.size()) / totalFrameCost;
}

float WebGLSceneProfile::GetLowFps(float percent) const {
  // Rounds down: 250 frames at 0.01 use the 2 slowest, while 50 frames give 0 and so -1.
  const auto count = static_cast<int>(static_cast<float>(frameList.size()) * percent);
  if (count < 1) return -1;
  sortScratch.assign(frameList.begin(), frameList.end());
  std::sort(sortScratch.begin(), sortScratch.end());
  float slowest = 0;
  for (size_t i = sortScratch.size() - static_cast<size_t>(count); i < sortScratch.size(); ++i)
    slowest += sortScratch[i];
  // Frame times are averaged before inverting: 0.05 s and 0.15 s have a mean of 0.1 s, hence 10
  // frames a second.
  return 1.0f / (slowest / static_cast<float>(count));
}

std::pair<int32_t, int32_t> WebGLSceneProfile::GetSceneDC() const {
  return AverageAndMax(glRenderInfoList, &GLRenderInfoItem::dc);
}

std::pair<int32_t, int32_t> WebGLSceneProfile::GetSceneTriangle() const {
  return AverageAndMax(glRenderInfoList, &GLRenderInfoItem::triangle);
}

void WebGLSceneProfile::ClearFpsData() {
  frameList.clear();
  curFramePointer = 0;
  totalFrameCost = 0;
}

void WebGLSceneProfile::TryRecordScene() {
  if (!sceneItem) return;
  // A visit starts at the end of its load: a load whose end never came (it failed, or began before recording) is
  // no visit, rather than one as long as the whole run.
  if (sceneItem->isLoading) return;
  RecordItem& record = recordDic.FindOrAdd(sceneItem->name, [&] { return RecordItem{.sceneName = sceneItem->name}; });
  ++record.enterCount;
  record.playTotalTime += SRPTime::GetFrameTime() - sceneItem->enterTime;
  // The -1 that stands for too few frames cannot win here, since the stored figure starts at 0.
  record.avgFps = std::max(record.avgFps, GetAverageFps());
  record.lowFps = std::max(record.lowFps, GetLowFps(0.01f));
  // Only after both frame rates are read; the next visit has to start with an empty ring.
  ClearFpsData();
  const auto [avgDc, maxDc] = GetSceneDC();
  record.avgDC = std::max(record.avgDC, avgDc);
  record.maxDC = std::max(record.maxDC, maxDc);
  const auto [avgTriangle, maxTriangle] = GetSceneTriangle();
  record.avgTriangle = std::max(record.avgTriangle, avgTriangle);
  record.maxTriangle = std::max(record.maxTriangle, maxTriangle);
  glRenderInfoList.clear();
}

std::string WebGLSceneProfile::BuildReport() const {
  std::string text = "name, enterCount, totalTime(s), fps, 1%low, avgDC, maxDC, avgTriangle(k), maxTriangle(k)\n";
  for (const auto& [name, record] : recordDic) {
    // Seconds and thousands of triangles are cut, not rounded: 1999 triangles print as 1.
    fmt::format_to(std::back_inserter(text), "{},{},{},{},{},{},{},{},{}\n", record.sceneName, record.enterCount,
                   static_cast<int64_t>(record.playTotalTime), OneDecimal(record.avgFps), OneDecimal(record.lowFps),
                   record.avgDC, record.maxDC, record.avgTriangle / 1000, record.maxTriangle / 1000);
  }
  return text;
}

}  // namespace Quorvel
