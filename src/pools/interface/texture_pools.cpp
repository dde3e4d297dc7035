/*
 * Hands out loose textures by passing each request on to the shared pool code, under the load
 * requester set in Initialize.
 */
#include "pools/interface/texture_pools.h"

#include "platform/graphics/resources/texture.h"

namespace Quorvel {

void TexturePools::Initialize() { Start({.loadRequester = LoadRequester::TexturePool}); }

Texture* TexturePools::TryGetOrLoadTexture(Name bundleName, Name assetName, LoadPriority loadPriority,
                                           bool isRetryDownloadAgain, MemoryTag memoryTag) {
  return GetOrLoad(bundleName, assetName, loadPriority, isRetryDownloadAgain, memoryTag);
}

Texture* TexturePools::TryGetTexture(Name bundleName, Name assetName) { return Get(bundleName, assetName); }

bool TexturePools::TryLoadTexture(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain,
                                  MemoryTag memoryTag) {
  pools.TryLoadAsset(bundleName, assetName, loadPriority, isRetryDownloadAgain, memoryTag);
  // Read after the request, so a texture already in the pool gives true at once. False does not
  // tell a pending load from a failed one.
  return IsExistsTexture(bundleName, assetName);
}

}  // namespace Quorvel
