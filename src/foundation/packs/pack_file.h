#pragma once

#include <functional>
#include <optional>
#include <string>

#include "foundation/packs/shared_buffers.h"
#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "platform/objects/object.h"

// A pack is the envelope of everything downloaded in bulk: three little-endian int32 (file size, 1 if compressed,
// payload size), then the payload, as it is or as one Brotli stream.
namespace Quorvel {

struct PackHeader {
  /// What the header claims; TryReadLzmaHeader does not compare it with the file.
  int32_t totalSize = 0;
  bool isCompressed = false;
  size_t payloadSize = 0;
};

class MemoryStreamUtility {
 public:
  static constexpr size_t LzmaHeadByteSize = 12;
  /// Payloads must be smaller than this.
  static constexpr int32_t kPayloadLimit = 100 * 1024 * 1024;

  /// Nothing when the file is too short, the flag is not 0 or 1, or the payload size is out of range.
  static std::optional<PackHeader> TryReadLzmaHeader(ByteSpan file);
  /// The header is valid and its total size is the file's.
  static bool CheckVaildLzmaBytes(ByteSpan file);
  /// Decodes a Brotli stream, which must fill the `length` of `destination` exactly.
  static Result<> DeCompressToFixStreamInBrotli(ByteSpan stream, SharedBuffer& destination);
};

/// How a kind of pack holds its payload.
enum class PackEncoding {
  Brotli,     ///< Compressed, whatever the header's flag says.
  Stored,     ///< As it is, whatever the flag says.
  AsFlagged,  ///< Either, by the flag.
};

struct PackOptions {
  /// The name of the payload's buffer in the memory log.
  std::string bufferName;
  PackEncoding encoding = PackEncoding::Brotli;
  /// The class of the payload's buffer. A payload too large for it gets a Dynamic one.
  BufferSizeType sizeType = BufferSizeType::Dynamic;
  /// For hosts that keep decompressed copies. Asked first when the flag is set, with a buffer whose `length` is the
  /// payload size; returns whether it filled exactly that many bytes.
  std::function<bool(SharedBuffer& payload)> loadCopy = nullptr;
};

/// The caller releases `buffer` when done with the payload.
struct OpenedPack {
  SharedBufferPtr buffer;
  /// Where the payload starts in the buffer.
  size_t offset = 0;
  /// It was neither stored nor taken from a copy, so a host may want to keep it.
  bool wasDecompressed = false;

  ByteSpan Payload() const { return buffer->Span().subspan(offset); }
};

/// Checks the header and obtains the payload. Takes over `download`: it becomes the result's buffer when the payload
/// is stored, and is otherwise released with Delay, on failure too.
Result<OpenedPack> OpenPack(SharedBufferPtr download, const PackOptions& options = {});
/// The same for bytes that the caller keeps.
Result<OpenedPack> OpenPack(ByteSpan file, const PackOptions& options = {});

/// Wraps a payload; anything but Stored compresses it. Throws std::length_error for a payload no reader would accept.
Bytes WritePack(ByteSpan payload, PackEncoding encoding = PackEncoding::Brotli);

}  // namespace Quorvel
