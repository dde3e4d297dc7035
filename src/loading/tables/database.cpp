/*
 * Maps asset identifiers to bundle and asset names, all three held as string pool ids and turned
 * into text at lookup.
 */
#include "loading/tables/database.h"

#include <unordered_map>
#include <unordered_set>

#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

struct AssetItem {
  int32_t guidStrId;
  int32_t bundleNameId;
  int32_t assetNameId;
};

std::unordered_map<int32_t, AssetItem> assetDic;
std::unordered_set<int32_t> errorGuidCache;

}  // namespace

bool WebGLDatabase::ReadDataInBuffer(ByteSpan section) {
  assetDic.clear();
  // The division absorbs the four leading bytes: 1000 records take 12,004 bytes, and 12,004 / 12
  // gives 1000.
  assetDic.reserve(section.size() / sizeof(AssetItem));
  ByteReader in(section);
  in.Skip(sizeof(int32_t));
  while (!in.AtEnd()) {
    const auto item = in.Read<AssetItem>();
    if (in.Ok()) assetDic.emplace(item.guidStrId, item);
  }
  return in.Ok();
}

std::optional<AssetPath> WebGLDatabase::GuidToPath(int32_t guidStrId) {
  if (const auto found = assetDic.find(guidStrId); found != assetDic.end()) {
    return AssetPath{StringPool::GetString(found->second.bundleNameId),
                     StringPool::GetString(found->second.assetNameId)};
  }
  // The insertion succeeds once per id, which keeps a repeated miss from flooding the log. Reading
  // the table again does not empty this set.
  if (errorGuidCache.insert(guidStrId).second) {
    Log::Error("[WebGLAssetDatabase] GuidToPath 失败，database找不到对应的guid, {}, {}", guidStrId,
               StringPool::GetString(guidStrId));
  }
  return std::nullopt;
}

}  // namespace Quorvel
