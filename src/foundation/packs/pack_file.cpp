/*
 * Turns a pack into a shared buffer that holds its payload, and builds packs in the same layout.
 * Reading checks the header first, and no payload buffer is taken before that has passed; then the
 * body is either used as it is or decompressed. The overload that owns its download can keep a
 * stored payload in place, and leaves the other cases to the overload that works on borrowed
 * bytes.
 */
#include "foundation/packs/pack_file.h"

#include <algorithm>
#include <stdexcept>

#include "platform/io/compression.h"

namespace Quorvel {
namespace {

constexpr size_t kHeaderSize = MemoryStreamUtility::LzmaHeadByteSize;

Result<PackHeader> CheckHeader(ByteSpan file) {
  const std::optional<PackHeader> header = MemoryStreamUtility::TryReadLzmaHeader(file);
  if (!header) return Fail("the pack has no valid header");
  // The total is a raw int32 and may be negative. This comparison never finds a negative value
  // equal to a size, while a plain one would first convert it to unsigned.
  if (std::cmp_not_equal(header->totalSize, file.size())) {
    return Fail("the pack has {} bytes, but its header says {}", file.size(), header->totalSize);
  }
  return *header;
}

bool IsStored(const PackHeader& header, PackEncoding encoding) {
  return encoding == PackEncoding::Stored || (encoding == PackEncoding::AsFlagged && !header.isCompressed);
}

SharedBufferPtr AllocatePayload(size_t size, const PackOptions& options) {
  // With a class of 3 MB, a payload of 2 MB gets the 3 MB buffer and a length of 2 MB. The
  // buffer's size stays that of the class, because the pool matches on it for reuse.
  const bool fitsClass =
      options.sizeType != BufferSizeType::Dynamic && size <= WebGLSharedBuffers::GetBufferSize(options.sizeType);
  SharedBufferPtr buffer = fitsClass ? WebGLSharedBuffers::Allocate(options.sizeType, options.bufferName)
                                     : WebGLSharedBuffers::Allocate(size, options.bufferName);
  buffer->length = size;
  return buffer;
}

}  // namespace

std::optional<PackHeader> MemoryStreamUtility::TryReadLzmaHeader(ByteSpan file) {
  ByteReader reader(file);
  const int32_t totalSize = reader.Int32();
  const int32_t flag = reader.Int32();
  const int32_t payloadSize = reader.Int32();
  // The sign has to be tested before the cast below, which would turn a negative size into an
  // enormous one.
  if (!reader.Ok() || (flag != 0 && flag != 1) || payloadSize < 0 || payloadSize >= kPayloadLimit) return std::nullopt;
  return PackHeader{totalSize, flag == 1, static_cast<size_t>(payloadSize)};
}

bool MemoryStreamUtility::CheckVaildLzmaBytes(ByteSpan file) { return static_cast<bool>(CheckHeader(file)); }

Result<> MemoryStreamUtility::DeCompressToFixStreamInBrotli(ByteSpan stream, SharedBuffer& destination) {
  const Result<size_t> decoded = DecompressBrotli(stream, destination.Span());
  if (!decoded) return Fail("the pack cannot be decompressed: {}", decoded.Error());
  // A short stream would leave the bytes of the buffer's last user to be read as payload.
  if (*decoded != destination.length) {
    return Fail("the pack decompresses to {} bytes, but its header says {}", *decoded, destination.length);
  }
  return {};
}

Result<OpenedPack> OpenPack(SharedBufferPtr download, const PackOptions& options) {
  if (!download) return Fail("there is no pack");
  const Result<PackHeader> header = CheckHeader(download->Span());
  if (header && IsStored(*header, options.encoding)) return OpenedPack{std::move(download), kHeaderSize};

  // The decoder reads from the download's memory, so the release must wait until the payload is
  // complete.
  Result<OpenedPack> pack = OpenPack(download->Span(), options);
  WebGLSharedBuffers::Release(std::move(download), DestroyType::Delay);
  return pack;
}

Result<OpenedPack> OpenPack(ByteSpan file, const PackOptions& options) {
  const Result<PackHeader> header = CheckHeader(file);
  if (!header) return Failure{header.Error()};
  const ByteSpan body = file.subspan(kHeaderSize);

  if (IsStored(*header, options.encoding)) {
    SharedBufferPtr copy = AllocatePayload(body.size(), options);
    std::ranges::copy(body, copy->bytes.begin());
    return OpenedPack{std::move(copy)};
  }

  SharedBufferPtr payload = AllocatePayload(header->payloadSize, options);
  const bool isFromCopy = header->isCompressed && options.loadCopy && options.loadCopy(*payload);
  // The callback may have changed the length. It is set again because the decoder takes it both as
  // the room it may fill and as the count it must reach.
  payload->length = header->payloadSize;
  if (isFromCopy) return OpenedPack{std::move(payload)};

  if (const Result<> decoded = MemoryStreamUtility::DeCompressToFixStreamInBrotli(body, *payload); !decoded) {
    // Not kept: a damaged header may have asked for a size that nobody will want again.
    WebGLSharedBuffers::Release(std::move(payload), DestroyType::Immediate);
    return Failure{decoded.Error()};
  }
  return OpenedPack{.buffer = std::move(payload), .wasDecompressed = true};
}

Bytes WritePack(ByteSpan payload, PackEncoding encoding) {
  if (std::cmp_greater_equal(payload.size(), MemoryStreamUtility::kPayloadLimit)) {
    throw std::length_error(fmt::format("{} bytes are too many for one pack", payload.size()));
  }
  const bool compress = encoding != PackEncoding::Stored;
  const Bytes compressed = compress ? CompressBrotli(payload) : Bytes{};
  const ByteSpan body = compress ? ByteSpan(compressed) : payload;

  ByteWriter writer;
  // A stored payload of 5 bytes gets the header 17, 0, 5.
  writer.Int32(static_cast<int32_t>(kHeaderSize + body.size()));
  writer.Int32(compress ? 1 : 0);
  writer.Int32(static_cast<int32_t>(payload.size()));
  return writer.Append(body).Take();
}

}  // namespace Quorvel
