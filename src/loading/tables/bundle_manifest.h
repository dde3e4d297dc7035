#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Quorvel {

struct LzmaItem;

/// Which bundles and script packs exist, and where each is fetched from.
class WebGLAssetBundleManifest {
 public:
  /// The file to fetch for a bundle: its own, or, if `lzmaName` is not empty, that of the pack that carries it.
  struct DownloadInfo {
    std::string_view md5;
    int32_t size = 0;
    std::string_view lzmaName;
  };

  struct LuaAssetBundleItem {
    std::string name;
    std::string md5;
    int32_t size = 0;
    int32_t assetCount = 0;
    int32_t decompressSize = 0;
  };

  static bool ReadDataInBuffer(ByteSpan section);
  static bool ReadLuaDataInBuffer(ByteSpan section);
  /// A bundle stays with the first pack that lists it.
  static void AddLzma(const std::shared_ptr<const LzmaItem>& pack);
  static void Clear();

  static bool IsExists(std::string_view bundleName);
  /// These two give 0 for an unknown bundle.
  static int32_t TryGetABSize(std::string_view bundleName);
  static int32_t GetABAssetCount(std::string_view bundleName);
  static std::optional<DownloadInfo> TryGetInfo(std::string_view bundleName);
  static const std::vector<std::string>& GetABDepList(std::string_view bundleName);
  /// Every bundle name, in the order of the manifest's table.
  static const std::vector<std::string>& BundleNames();

  static inline std::vector<LuaAssetBundleItem> luaAbList;
};

}  // namespace Quorvel
