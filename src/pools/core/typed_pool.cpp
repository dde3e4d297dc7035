/*
 * Maps each asset type, by its address, to the generic pool that serves it.
 */
#include "pools/core/typed_pool.h"

#include <unordered_map>

namespace Quorvel {
namespace {

// Holds the pools without owning them, so a pool must be removed before it goes.
std::unordered_map<const Type*, WebGLAssetPools*> builtinPools;

}  // namespace

// A second pool for the same type replaces the first.
void BuiltinAssetPools::Add(const Type& assetType, WebGLAssetPools& pools) { builtinPools[&assetType] = &pools; }

void BuiltinAssetPools::Remove(const WebGLAssetPools& pools) {
  std::erase_if(builtinPools, [&](const auto& entry) { return entry.second == &pools; });
}

WebGLAssetPools* BuiltinAssetPools::Find(const Type& assetType) {
  const auto found = builtinPools.find(&assetType);
  return found == builtinPools.end() ? nullptr : found->second;
}

}  // namespace Quorvel
