#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/packs/shared_buffers.h"
#include "foundation/text/string_map.h"
#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Quorvel {

struct PackIndex;

/// A script pack in memory. Hands out each script once, and shrinks as they are used.
class LuaLzmaBundle {
 public:
  enum class ClearState : int32_t {
    None,
    WaitRelease,     ///< The payload lies in the buffer that all script packs take turns with.
    WaitCompaction,  ///< The payload has a buffer of its own.
    Destroy,
  };

  /// `index` describes `payload`.
  LuaLzmaBundle(std::string_view name, SharedBufferPtr payload, const PackIndex& index, ClearState clearState);
  LuaLzmaBundle(const LuaLzmaBundle&) = delete;
  LuaLzmaBundle& operator=(const LuaLzmaBundle&) = delete;
  ~LuaLzmaBundle() { Dispose(DestroyType::Immediate); }

  /// Not a copy: compile it before anything else touches the pack. An unknown or repeated name is logged.
  std::optional<ByteSpan> LoadLuaBytes(std::string_view scriptName);
  /// Gives the shared buffer back, and keeps only the scripts that were not handed out yet.
  void ReleaseLoadedBuffer(DestroyType destroyType);
  /// Shrinks again once more than half of what is held was handed out.
  void TryCompactionBuffer();
  void Dispose(DestroyType destroyType);

  /// In the pack's order.
  const std::vector<std::string>& GetAllAssetNames() const { return luaNames; }
  size_t BufferLength() const { return sharedBuffer ? sharedBuffer->length : 0; }

 private:
  struct Header {
    size_t offset = 0;  ///< From headEndPos.
    size_t size = 0;
    bool loaded = false;
  };

  void Compact(DestroyType destroyType, std::string_view reason);

  std::string name;
  StringMap<Header> headerDic;
  std::vector<std::string> luaNames;
  /// The bytes of the scripts in the buffer, and of those among them that were handed out.
  size_t totalSize = 0;
  size_t costSize = 0;
  ClearState clearState;
  SharedBufferPtr sharedBuffer;
  size_t headEndPos;
};

class WebGLLuaLzmaBundles {
 public:
  /// Takes the buffer over. Null if the pack is unreadable; its cached copy at `filePath` is then gone.
  /// `useFixedDecompressSize` asks for a buffer of its own; `cacheable` allows the host's decompressed copies.
  static std::unique_ptr<LuaLzmaBundle> ReadLzma(std::string_view lzmaName, std::string_view md5,
                                                 SharedBufferPtr buffer, std::string_view filePath,
                                                 bool useFixedDecompressSize, bool cacheable);
};

}  // namespace Quorvel
