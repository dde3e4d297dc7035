#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/io/bytes.h"
#include "platform/io/result.h"

// The decoders write into the caller's buffer and never beyond it, so a stream cannot choose how much is allocated.
namespace Engine {

constexpr int kDefaultBrotliQuality = 9;

/// `quality` runs from 0 (fastest) to 11 (smallest).
Bytes CompressBrotli(ByteSpan data, int quality = kDefaultBrotliQuality);
/// Decodes a whole stream and returns the decoded size. Fails if it is damaged, cut short or does not fit `output`.
Result<size_t> DecompressBrotli(ByteSpan stream, std::span<uint8_t> output);

/// The byte of lc/lp/pb and the 32-bit dictionary size that open an LZMA stream.
constexpr size_t kLzmaPropertiesSize = 5;

/// The properties, then raw LZMA data closed by the end marker. There is no size field.
Bytes CompressLzma(ByteSpan data);
/// Decodes what CompressLzma writes and returns the decoded size. Fails like DecompressBrotli.
Result<size_t> DecompressLzma(ByteSpan stream, std::span<uint8_t> output);

}  // namespace Engine
