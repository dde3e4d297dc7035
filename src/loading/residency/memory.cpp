/*
 * Turns a periodic memory reading into a state, a kill percent and a flag for unloading, which the
 * pools query between readings. Update does nothing before Initialize; after that it measures
 * first, because the flag and the crash schedule both rest on the new state. The warming bits
 * follow a separate path: they are worked out again whenever a tag's size or its limit changes,
 * without waiting for Update.
 */
#include "loading/residency/memory.h"

#include <algorithm>
#include <array>

#include "foundation/time/srp_time.h"
#include "loading/residency/memory_gauge.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using Self = WebGLMemory;

constexpr int64_t kMebibyte = 1024 * 1024;
constexpr size_t kStateCount = 4;
constexpr auto kTagCount = static_cast<size_t>(MemoryTag::MaxCount);

using Thresholds = std::array<int32_t, kStateCount>;
using TagSizes = std::array<int32_t, kTagCount>;

// In MiB, by MemoryCapacity.
constexpr Thresholds kThresholds[] = {{0, 600, 800, 1200}, {0, 300, 360, 450}, {0, 240, 300, 350}};
// In MiB, a row for each MemoryCapacity and a column for each MemoryTag. The first column belongs
// to Defualt, which is not counted, so its figure is not compared.
constexpr TagSizes kWarmingSizes[] = {
    {999, 60, 80, 60, 40, 60, 100},
    {999, 30, 40, 30, 30, 50, 60},
    {999, 15, 20, 10, 10, 10, 25},
};

/// The kill percent on entering each state. It climbs to the next entry over the first kRampMb above the threshold.
constexpr std::array<float, kStateCount + 1> kKillPercents = {0, 0, 0.3f, 0.8f, 0.95f};
constexpr float kRampMb = 30;

constexpr float kCheckInterval = 1;
/// Unloading goes on for this long after memory is safe again.
constexpr float kUnloadAfterglow = 5;
constexpr float kFirstCrashUnloadDelay = 5;
constexpr float kCrashUnloadInterval = 15;

Thresholds memThresholds{};
TagSizes memoryTagWarmingSizeMbs{};
std::array<int64_t, kTagCount> memoryTagSizeBytes{};

struct Watch {
  bool isInitialized = false;
  float nextCheckMemTime = 0;
  bool isNeedUnloadAsset = false;
  float unloadEndTime = 0;
  /// Zero while none is planned.
  float nextUnloadAllUnUseTime = 0;
  int unloadAllUnUseTimes = 0;
} watch;

// Also guards the index into the size tables, since MaxCount lies one past their end.
bool IsCounted(MemoryTag tag) { return tag > MemoryTag::Defualt && tag < MemoryTag::MaxCount; }

void Measure() {
  Self::reserveMem = MemoryGauge::ReservedBytes();
  Self::heapMem = MemoryGauge::HeapBytes();
  // Divided after adding, so a part of a MiB is dropped once, not twice.
  Self::curMemMb = static_cast<int32_t>((Self::reserveMem + Self::graphicMem) / kMebibyte);

  // Goes down from Crash to the first threshold that is reached; reaching it exactly is enough.
  // Safe needs no test, so even a reading below its threshold ends there.
  size_t state = kStateCount - 1;
  while (state > 0 && Self::curMemMb < memThresholds[state]) --state;
  Self::memoryState = static_cast<MemoryState>(state);

  // With thresholds 0, 240, 300 and 350, a reading of 315 is Dangerous and halfway up the ramp:
  // 0.3 + (0.8 - 0.3) * 0.5 = 0.55. From 330 it stays at 0.8 until Crash begins. In Safe both ends
  // are zero.
  const float ramp = std::min(static_cast<float>(int64_t{Self::curMemMb} - memThresholds[state]) / kRampMb, 1.0f);
  Self::curKillLessHpPercent = kKillPercents[state] + (kKillPercents[state + 1] - kKillPercents[state]) * ramp;
}

void UpdateCrash(float now) {
  // Leaving Crash cancels the plan, so coming back waits the first delay again. If Crash is
  // entered at 100, unloads fall due at 105, 120 and 135.
  if (Self::memoryState < MemoryState::Crash) {
    watch.nextUnloadAllUnUseTime = 0;
  } else if (watch.nextUnloadAllUnUseTime == 0) {
    watch.nextUnloadAllUnUseTime = now + kFirstCrashUnloadDelay;
  } else if (now >= watch.nextUnloadAllUnUseTime) {
    watch.nextUnloadAllUnUseTime = now + kCrashUnloadInterval;
    MemoryGauge::UnloadUnusedAssets();
    Log::Error("[WebGLMemory] UpdateCrash，达到崩溃值 {}/{}，UnloadUnusedAssets：{}次", Self::curMemMb,
               memThresholds.back(), ++watch.unloadAllUnUseTimes);
  }
}

}  // namespace

void WebGLMemory::Initialize() {
  watch.isInitialized = true;
  // Overwrites whatever the two setters stored, so they have to be called after this.
  memThresholds = kThresholds[static_cast<size_t>(memoryCapacity)];
  memoryTagWarmingSizeMbs = kWarmingSizes[static_cast<size_t>(memoryCapacity)];
  memoryTagSizeBytes = {};
  for (size_t tag = 0; tag < kTagCount; ++tag) UpdateWarming(MemoryTag(tag));
}

void WebGLMemory::Update() {
  if (!watch.isInitialized) return;
  const float now = SRPTime::GetFrameTime();
  if (now < watch.nextCheckMemTime) return;
  watch.nextCheckMemTime = now + kCheckInterval;

  Measure();
  // Each check above Safe moves the end forward. If the last one was at 50, a check at 54 still
  // allows unloading and one at 55 does not.
  if (memoryState > MemoryState::Safe) watch.unloadEndTime = now + kUnloadAfterglow;
  watch.isNeedUnloadAsset = now < watch.unloadEndTime;
  UpdateCrash(now);
}

void WebGLMemory::OnGameStop() {
  // Clears isInitialized too, so Update rests until the next Initialize, and the first Update
  // after that measures at once.
  watch = {};
  memoryState = MemoryState::Safe;
  curKillLessHpPercent = 0;
  graphicMem = 0;
}

void WebGLMemory::SetMemoryThreshold(int32_t mem0, int32_t mem1, int32_t mem2, int32_t mem3) {
  // Takes effect at the next measurement; the state is not worked out again here.
  memThresholds = {mem0, mem1, mem2, mem3};
}

void WebGLMemory::SetMemoryTagWarmingSizeMbs(int32_t sceneTextureMem, int32_t sceneMeshMem, int32_t actorTextureMem,
                                             int32_t actorMeshMem, int32_t uiRawimageMem, int32_t uiIconAtlasMem) {
  // The slot for Defualt is carried over, as there is no parameter for it.
  memoryTagWarmingSizeMbs = {memoryTagWarmingSizeMbs[0],
                             sceneTextureMem,
                             sceneMeshMem,
                             actorTextureMem,
                             actorMeshMem,
                             uiRawimageMem,
                             uiIconAtlasMem};
  for (size_t tag = 0; tag < kTagCount; ++tag) UpdateWarming(MemoryTag(tag));
}

bool WebGLMemory::IsNeedUnloadAsset(AssetUnloadPolicy unloadPolicy) {
  switch (unloadPolicy) {
    case AssetUnloadPolicy::UnloadInMemWarm: return watch.isNeedUnloadAsset && memoryState >= MemoryState::Warm;
    // The flag can outlast the state: in the afterglow, back at Safe, Normal assets still go but
    // those that wait for Warm or Dangerous do not.
    case AssetUnloadPolicy::UnloadInMemDangerous:
      return watch.isNeedUnloadAsset && memoryState >= MemoryState::Dangerous;
    case AssetUnloadPolicy::NotUnload: return false;
    default: return watch.isNeedUnloadAsset;
  }
}

// Goes by the state alone, without the afterglow. Unlike a Normal asset, a Normal object goes even
// when memory is Safe.
bool WebGLMemory::IsNeedDestroy(GoDestroyPolicy destroyPolicy) {
  switch (destroyPolicy) {
    case GoDestroyPolicy::DestroyInMemWarm: return memoryState >= MemoryState::Warm;
    case GoDestroyPolicy::DestroyInMemDangerous: return memoryState >= MemoryState::Dangerous;
    case GoDestroyPolicy::NotDestroy: return false;
    default: return true;
  }
}

void WebGLMemory::IncMemoryTagSize(MemoryTag memoryTag, int64_t size) {
  if (!IsCounted(memoryTag)) return;
  memoryTagSizeBytes[static_cast<size_t>(memoryTag)] += size;
  UpdateWarming(memoryTag);
}

int64_t WebGLMemory::GetMemoryTagSize(MemoryTag memoryTag) {
  return IsCounted(memoryTag) ? memoryTagSizeBytes[static_cast<size_t>(memoryTag)] : 0;
}

void WebGLMemory::UpdateWarming(MemoryTag memoryTag) {
  // Callers pass tags below MaxCount, which keeps the shift within 32 bits.
  const uint32_t bit = 1u << static_cast<uint32_t>(memoryTag);
  const bool isWarming =
      IsCounted(memoryTag) &&
      GetMemoryTagSize(memoryTag) >= memoryTagWarmingSizeMbs[static_cast<size_t>(memoryTag)] * kMebibyte;
  warmingTags_ = isWarming ? warmingTags_ | bit : warmingTags_ & ~bit;
}

}  // namespace Quorvel
