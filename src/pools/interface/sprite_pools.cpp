/*
 * Starts the pool of loose sprites and passes fetches on to the shared pool code, which gets the
 * default memory tag and no alias type.
 */
#include "pools/interface/sprite_pools.h"

#include "platform/canvas/sprite.h"

namespace Quorvel {

void SpritePools::Initialize() { Start({.loadRequester = LoadRequester::SpritePool}); }

Sprite* SpritePools::TryGetOrLoadSprite(Name bundleName, Name assetName, AliasAtlasType, LoadPriority loadPriority,
                                        bool isRetryDownloadAgain) {
  return GetOrLoad(bundleName, assetName, loadPriority, isRetryDownloadAgain, MemoryTag::Defualt);
}

}  // namespace Quorvel
