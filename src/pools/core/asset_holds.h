#pragma once

#include "platform/assets/asset.h"

namespace Quorvel {

/// Counts the records, of all pools, that rely on an object. One object can stand behind several: a picture is a
/// texture to one pool and part of a sprite to another, and an archive answers to more than one spelling of a name.
/// A sprite or an atlas is held and destroyed together with its textures.
class AssetHolds {
 public:
  static void Add(Ref<Object> object);
  static void Remove(Ref<Object> object);
  static bool IsHeld(Ref<Object> object);
  /// Destroys as much of the asset as nobody holds.
  static void DestroyUnheld(Ref<Asset> asset);
};

}  // namespace Quorvel
