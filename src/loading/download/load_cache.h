#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "loading/download/load_utility.h"
#include "platform/io/bytes.h"

namespace Quorvel {

/// Keeps downloaded files in the data folder, and knows which files were shipped in the package.
/// Names come from the network: one that would lead outside the data folder is neither read nor written.
class WebGLLoadCache {
 public:
  /// Switches the cache on for the rest of the process, and reads the package's list of files.
  static void Initialize();
  /// Writes a few of the waiting bundles.
  static void Update();
  /// Drops the waiting writes without calling them back, and the package's list.
  static void Clear();

  static bool IsUseCache() { return isUseCache; }
  static bool IsInStreamingAssets(std::string_view path);
  /// Where a shipped file is, or the empty text. Unless `isAssetsPath`, it is looked up under "AssetBundle/".
  static std::string GetStreamingAssetPath(std::string_view relativePath, bool isAssetsPath);
  /// Where a cached file is, or the empty text.
  static std::string TryGetCacheFilePath(std::string_view relativePath);
  static std::string PathToLocalUrl(std::string_view localPath);

  /// Opens a bundle from the data folder, if the file there has the right size, or else from the package.
  static Archive* TryReadCache(std::string_view bundleName, std::string_view md5, std::string_view extension,
                               int32_t size);
  /// Stores a downloaded bundle and opens it, at once if `isSync` and otherwise in a later Update. The callback gets a
  /// bundle that the bundle cache does not know yet. Bytes that are no bundle are not stored; the caller has held them
  /// to their checksum.
  static void TryWriteCache(std::string_view bundleName, std::string_view md5, std::string_view extension, int32_t size,
                            Bytes content, BundleCallback writeComplete, bool isSync);

  /// These two never overwrite.
  static void TryCacheTextToFile(std::string_view relativePath, std::string_view text);
  static void TryCacheBytesToFile(std::string_view relativePath, ByteSpan data);
  /// For a file that turned out to be damaged, so that the next request fetches it anew.
  static void DeleteCacheFile(std::string_view relativePath);

  static inline bool isUseCache = false;
};

}  // namespace Quorvel
