/*
 * Keeps one count per object for all pools, and passes the first hold and the last release of a
 * sprite or atlas on to its textures, which have counts of their own.
 */
#include "pools/core/asset_holds.h"

#include <algorithm>
#include <unordered_map>

#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"

namespace Quorvel {
namespace {

struct Hold {
  int count = 0;
  /// Noted down, since the object may be gone by the time it is let go.
  std::vector<Ref<Texture>> textures;
};

std::unordered_map<Ref<Object>, Hold> holds;

std::vector<Ref<Texture>> TexturesOf(const Object* object) {
  std::vector<Ref<Texture>> textures;
  if (const auto* sprite = Cast<Sprite>(object)) textures.push_back(sprite->Data().texture);
  if (const auto* atlas = Cast<SpriteAtlas>(object)) {
    for (const SpriteAtlas::Entry& entry : atlas->Entries()) {
      // Entries of an atlas may share a texture; it is listed once, so one hold of the atlas adds
      // one to its count.
      if (std::ranges::find(textures, entry.data.texture) == textures.end()) textures.push_back(entry.data.texture);
    }
  }
  return textures;
}

}  // namespace

void AssetHolds::Add(Ref<Object> object) {
  if (!object) return;
  Hold& hold = holds[object];
  if (hold.count++ > 0) return;
  hold.textures = TexturesOf(object.Get());
  // `hold` stays valid while this adds to the map, since an unordered_map does not move its
  // elements when it grows. Two sprites on one texture give it a count of 2; a second Add of
  // either sprite leaves that at 2.
  for (const Ref<Texture> texture : hold.textures) Add(texture);
}

void AssetHolds::Remove(Ref<Object> object) {
  const auto found = holds.find(object);
  // Objects without a hold, null among them, are ignored.
  if (found == holds.end() || --found->second.count > 0) return;
  const auto ended = holds.extract(found);
  for (const Ref<Texture> texture : ended.mapped().textures) Remove(texture);
}

bool AssetHolds::IsHeld(Ref<Object> object) { return holds.contains(object); }

void AssetHolds::DestroyUnheld(Ref<Asset> asset) {
  if (IsHeld(asset)) return;
  // A texture that something else holds survives its sprite.
  for (const Ref<Texture> texture : TexturesOf(asset.Get())) DestroyUnheld(texture);
  DestroyImmediate(asset);
}

}  // namespace Quorvel
