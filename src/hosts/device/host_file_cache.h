#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/packs/shared_buffers.h"

namespace Engine {
class Archive;
}

namespace Quorvel {

/// The files that a mini-game host keeps for the client: bundles, packs, and packs already decompressed. A miss is no
/// error, since the loaders then download or decompress for themselves; without a host everything is a miss.
class HostFileCache {
 public:
  static bool IsExistFileInWxCache(std::string_view path);
  static int32_t GetWxFileSize(std::string_view path);
  /// The number of bytes read into the buffer.
  static int32_t TryLoadBytesInWxCache(std::string_view path, SharedBuffer& buffer);
  static void WriteTextInWxCache(std::string_view name, std::string_view text);
  static void DelFile(std::string_view fileName);

  static bool IsExistABInWxCache(std::string_view bundleName, std::string_view md5);
  static Engine::Archive* TryLoadABInWxCache(std::string_view bundleName, std::string_view md5,
                                             std::string_view extension, bool isLua, int32_t size);

  /// These take the path of the pack itself; its decompressed copy lies beside it. The first gives its size.
  static std::optional<int32_t> IsExistLzmaDecompressInWxCache(std::string_view path);
  static int32_t TryLoadLzmaDecompressInWxCache(std::string_view path, SharedBuffer& buffer);
  static void WriteDecompressLzmaBytesInWxCache(std::string_view name, std::string_view md5,
                                                const SharedBuffer& buffer);
};

}  // namespace Quorvel
