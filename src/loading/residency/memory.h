#pragma once

#include <cstdint>
#include <string_view>

#include "platform/objects/object.h"

namespace Quorvel {

/// The class of device, by how much memory it has.
enum class MemoryCapacity : int32_t { Big, Normal, Low };
enum class MemoryState : int32_t { Safe, Warm, Dangerous, Crash };
enum class MemoryTag : int32_t {
  Defualt,
  SceneTexture,
  SceneMesh,
  ActorTexture,
  ActorMesh,
  UIRawImage,
  UIIconSpriteAtlas,
  MaxCount,
};
enum class AssetUnloadPolicy : int32_t { Normal, UnloadInMemWarm, UnloadInMemDangerous, NotUnload };
enum class GoDestroyPolicy : int32_t { Normal, DestroyInMemWarm, DestroyInMemDangerous, NotDestroy };

/// Measures memory once a second and decides how hard the pools must save it.
class WebGLMemory {
 public:
  /// Takes thresholds and warming sizes from `memoryCapacity`.
  static void Initialize();
  static void Update();
  static void OnGameStop();

  /// In MiB, for the four states in their order.
  static void SetMemoryThreshold(int32_t mem0, int32_t mem1, int32_t mem2, int32_t mem3);
  static void SetMemoryTagWarmingSizeMbs(int32_t sceneTextureMem, int32_t sceneMeshMem, int32_t actorTextureMem,
                                         int32_t actorMeshMem, int32_t uiRawimageMem, int32_t uiIconAtlasMem);

  /// Whether an asset, or a pooled object, whose time is up should really go.
  static bool IsNeedUnloadAsset(AssetUnloadPolicy unloadPolicy);
  static bool IsNeedDestroy(GoDestroyPolicy destroyPolicy);

  /// Defualt is not counted.
  static void IncMemoryTagSize(MemoryTag memoryTag, int64_t size);
  static void DecMemoryTagSize(MemoryTag memoryTag, int64_t size) { IncMemoryTagSize(memoryTag, -size); }
  static int64_t GetMemoryTagSize(MemoryTag memoryTag);
  static bool IsMemoryTagWarming(MemoryTag memoryTag) {
    const auto tag = static_cast<uint32_t>(memoryTag);
    return tag < 32 && (warmingTags_ >> tag & 1) != 0;
  }
  /// One bit for each tag that is over its warming size (bit 1 for SceneTexture, and so on).
  static uint32_t WarmingMemoryTags() { return warmingTags_; }

  /// The estimate that the thresholds are tuned to, for a texture, render target, sprite or mesh; otherwise 0.
  static int64_t CalcAssetMemSize(const Object* asset);

  /// Set by the device layer before Initialize.
  static inline MemoryCapacity memoryCapacity = MemoryCapacity::Low;
  /// Pools add the estimate of what they load, and subtract it when they let go.
  static inline int64_t graphicMem = 0;

  // As of the last measurement.
  static inline MemoryState memoryState = MemoryState::Safe;
  static inline int64_t reserveMem = 0;
  static inline int64_t heapMem = 0;
  static inline int32_t curMemMb = 0;
  /// What has no more than this fraction of its life left may go early.
  static inline float curKillLessHpPercent = 0;

 private:
  static void UpdateWarming(MemoryTag memoryTag);

  /// Kept as sizes and warming sizes change, since the pools ask for every tag in every frame. Until the warming
  /// sizes are set they are all zero, and every counted tag is over them.
  static inline uint32_t warmingTags_ = (1u << static_cast<uint32_t>(MemoryTag::MaxCount)) - 2;
};

}  // namespace Quorvel
