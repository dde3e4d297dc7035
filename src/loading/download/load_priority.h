#pragma once

#include <algorithm>
#include <cstdint>

namespace Quorvel {

/// How urgent a download or a creation is. Higher goes first.
enum class LoadPriority : int32_t {
  Steal,
  AttachEffect,
  SceneLow,
  Low,
  SceneActorLow,
  SceneActorNormal,
  Normal,
  ActorAnimationClip,
  SceneActorHigh,
  UISprite,
  UIRawImage,
  High,
  RenderSync,
  UIRenderSync,
  Sync,
  LogicSync,
  WxSync,
  MaxPriorityCount,  ///< The number of priorities; not one itself.
};

constexpr int kLoadPriorityCount = static_cast<int>(LoadPriority::MaxPriorityCount);

/// A priority that a request may carry. Scripts can name MaxPriorityCount, which has no queue.
constexpr LoadPriority ClampedPriority(LoadPriority priority) {
  return std::clamp(priority, LoadPriority::Steal, LoadPriority::WxSync);
}

/// The module that asks for a download. Each is one bit, so that a shared download knows who still wants it.
enum class LoadRequester : int32_t {
  Unknown = 1 << 0,
  SpritePool = 1 << 1,
  SpriteAtlasPool = 1 << 2,
  TexturePool = 1 << 3,
  MaterialPool = 1 << 4,
  MeshPool = 1 << 5,
  AvatarPool = 1 << 6,
  AnimationPool = 1 << 7,
  SkeletonPool = 1 << 8,
  PrefabPool = 1 << 9,
  Scene = 1 << 10,
  Steal = 1 << 11,
  SceneMeshLoader = 1 << 12,
  SceneMeshHighLoader = 1 << 13,
  Dependence = 1 << 14,
  SceneMeshPools = 1 << 15,
  AssetCheckProfile = 1 << 16,
};

enum class LoadResult : int32_t {
  Succ,
  NotExists,      ///< The manifest does not know the bundle.
  ErrorFile,      ///< The file has the wrong size, or could not be stored.
  BadError,       ///< The transfer failed; as a rule, the network.
  ExceptionFile,  ///< The transfer looked whole, but gave no bundle.
  Cancel,         ///< Every requester withdrew.
};

/// Priorities that share one limit of transfers in flight.
enum class LimitCountGroup : int32_t { Steal, Low, Middle, High, Sync, Max };

}  // namespace Quorvel
