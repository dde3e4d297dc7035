/*
 * Keeps the tables that tell which bundles exist and what to fetch for each. The start-up
 * configuration fills them section by section, and AddLzma lays packs over the bundles they carry.
 * Bundle records name their hashes by string id, so the string pool must be read first. A lookup
 * prefers a valid pack and falls back to the bundle's own file. Reading also sizes the shared
 * buffers by the largest entries seen.
 */
#include "loading/tables/bundle_manifest.h"

#include "foundation/log/logs.h"
#include "foundation/packs/pack_file.h"
#include "foundation/tables/system_infos.h"
#include "foundation/text/string_map.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

/// Bundles of this size or more are too rare to size the shared buffers by.
constexpr int32_t kLargeBundle = 3 * 1024 * 1024;

struct AssetBundleItem {
  int32_t md5StrId = 0;
  int32_t size = 0;
  int32_t assetCount = 0;
};

StringMap<AssetBundleItem> abMd5Dic;
// `valid` is checked at each lookup, not when the pack is added, so a pack marked invalid later
// gives its bundles back to their own files.
StringMap<std::shared_ptr<const LzmaItem>> abLzmaDic;
StringMap<std::vector<std::string>> abDepDic;
std::vector<std::string> abNameList;

// A listed bundle of size 0 looks the same as an unknown one here; IsExists tells them apart.
AssetBundleItem ItemOrZeros(std::string_view bundleName) {
  const auto found = abMd5Dic.find(bundleName);
  return found == abMd5Dic.end() ? AssetBundleItem{} : found->second;
}

/// The sizes come from the network, and no pack may be larger than the limit.
void GrowBuffers(BufferSizeType sizeType, int32_t size) {
  WebGLSharedBuffers::SetBufferSize(sizeType, std::min(size, MemoryStreamUtility::kPayloadLimit));
}

}  // namespace

bool WebGLAssetBundleManifest::ReadDataInBuffer(ByteSpan section) {
  abMd5Dic.clear();
  abNameList.clear();
  ByteReader in(section);
  in.Skip(sizeof(int32_t));
  int32_t largest = 0;
  while (!in.AtEnd()) {
    const std::string_view name = StringPool::GetString(in.Int32());
    const auto item = in.Read<AssetBundleItem>();
    std::vector<std::string> dependencies(in.Count(sizeof(int16_t)));
    for (std::string& dependency : dependencies) dependency = in.SizedText<int16_t>();
    // A record cut short is dropped before it is stored. Those ahead of it stay, though the result
    // is false.
    if (!in.Ok()) break;

    if (!dependencies.empty()) {
      Log::Error("[WebGLAssetBundleManifest] ReadDataInBuffer，不要使用任何依赖！！，将导致加载性能和内存压力。 {}, {}",
                 name, dependencies.size());
    }
    // The first entry of a name wins. A repeat adds nothing to the name list and does not count
    // towards the buffer size.
    if (abMd5Dic.emplace(name, item).second) {
      abNameList.emplace_back(name);
      if (!dependencies.empty()) abDepDic.insert_or_assign(std::string(name), std::move(dependencies));
      // Sizes of 1, 2 and 5 MiB give 2 MiB. One of exactly 3 MiB would be left out too.
      if (item.size < kLargeBundle) largest = std::max(largest, item.size);
    } else if (SystemInfos::GetIsDebugMode()) {
      WebGLLogs::LogError(
          WebGLLogType::Error_One,
          fmt::format("[WebGLAssetBundleManifest]重复的AssetBundle名字,请检查打包日志 : {}, {}", name, item.md5StrId));
    }
  }
  GrowBuffers(BufferSizeType::AssetBundle, largest);
  return in.Ok();
}

bool WebGLAssetBundleManifest::ReadLuaDataInBuffer(ByteSpan section) {
  luaAbList.clear();
  ByteReader in(section);
  in.Skip(sizeof(int32_t));
  int32_t largestFile = 0;
  int32_t largestPayload = 0;
  while (!in.AtEnd()) {
    LuaAssetBundleItem& pack = luaAbList.emplace_back();
    pack.name = StringPool::GetString(in.Int32());
    pack.md5 = StringPool::GetString(in.Int32());
    pack.size = in.Int32();
    pack.assetCount = in.Int32();
    pack.decompressSize = in.Int32();
    largestFile = std::max(largestFile, pack.size);
    largestPayload = std::max(largestPayload, pack.decompressSize);
  }
  // The two maxima may come from different packs: files of 2 and 3 MiB that unpack to 9 and 5 MiB
  // ask for 3 and 9 MiB, before the limit.
  GrowBuffers(BufferSizeType::CompressBr, largestFile);
  GrowBuffers(BufferSizeType::LuaDecompressBr, largestPayload);
  return in.Ok();
}

void WebGLAssetBundleManifest::AddLzma(const std::shared_ptr<const LzmaItem>& pack) {
  for (const std::string& bundleName : pack->abNameList) abLzmaDic.emplace(bundleName, pack);
}

// Leaves `luaAbList` alone, which ReadLuaDataInBuffer empties itself.
void WebGLAssetBundleManifest::Clear() {
  abMd5Dic.clear();
  abNameList.clear();
  abDepDic.clear();
  abLzmaDic.clear();
}

bool WebGLAssetBundleManifest::IsExists(std::string_view bundleName) { return abMd5Dic.contains(bundleName); }

int32_t WebGLAssetBundleManifest::TryGetABSize(std::string_view bundleName) { return ItemOrZeros(bundleName).size; }

int32_t WebGLAssetBundleManifest::GetABAssetCount(std::string_view bundleName) {
  return ItemOrZeros(bundleName).assetCount;
}

std::optional<WebGLAssetBundleManifest::DownloadInfo> WebGLAssetBundleManifest::TryGetInfo(
    std::string_view bundleName) {
  // The pack is tried without asking abMd5Dic, so a bundle listed only in a valid pack has a file
  // here although IsExists denies it.
  if (const auto pack = abLzmaDic.find(bundleName); pack != abLzmaDic.end() && pack->second->valid) {
    return DownloadInfo{pack->second->md5, pack->second->size, pack->second->lzmaName};
  }
  const auto bundle = abMd5Dic.find(bundleName);
  if (bundle == abMd5Dic.end()) return std::nullopt;
  return DownloadInfo{StringPool::GetString(bundle->second.md5StrId), bundle->second.size, {}};
}

const std::vector<std::string>& WebGLAssetBundleManifest::BundleNames() { return abNameList; }

const std::vector<std::string>& WebGLAssetBundleManifest::GetABDepList(std::string_view bundleName) {
  static const std::vector<std::string> kEmptyDepList;
  const auto found = abDepDic.find(bundleName);
  return found == abDepDic.end() ? kEmptyDepList : found->second;
}

}  // namespace Quorvel
