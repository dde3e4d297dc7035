/*
 * Compresses and decompresses whole buffers with Brotli and raw LZMA1. The compressors allocate
 * for the worst case, trim to the size written, and throw if the library fails. The decompressors
 * fill the caller's span and report a bad stream as a Failure. LZMA streams open with their
 * properties, from which DecompressLzma restores the filter options before it decodes the rest.
 */
#include "platform/io/compression.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Engine {
namespace {

// 1 MiB, the furthest back that a match may reach. The size is stored in the properties, so
// streams written with another value stay readable.
constexpr uint32_t kLzmaDictionarySize = 1 << 20;

/// One raw LZMA1 filter and the coder that runs it.
struct LzmaCoder {
  LzmaCoder() = default;
  // `filters` points at `options` in the same object, and `stream` owns the library's state. A
  // copy would point into the original and free that state twice.
  LzmaCoder(const LzmaCoder&) = delete;
  LzmaCoder& operator=(const LzmaCoder&) = delete;
  ~LzmaCoder() { lzma_end(&stream); }

  // All input is there from the start, hence LZMA_FINISH. The loop ends with LZMA_STREAM_END on
  // success; when no more progress is possible, the library answers LZMA_BUF_ERROR.
  lzma_ret Run(ByteSpan input, std::span<uint8_t> output) {
    stream.next_in = input.data();
    stream.avail_in = input.size();
    stream.next_out = output.data();
    stream.avail_out = output.size();
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK) status = lzma_code(&stream, LZMA_FINISH);
    return status;
  }

  lzma_options_lzma options{};
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream stream = LZMA_STREAM_INIT;
};

// Needs at least kLzmaPropertiesSize bytes, which the caller checks. Without an allocator the
// library uses malloc for the options, so they are copied out and freed here.
bool ReadLzmaProperties(ByteSpan stream, lzma_options_lzma& options) {
  lzma_filter filter{LZMA_FILTER_LZMA1, nullptr};
  if (lzma_properties_decode(&filter, nullptr, stream.data(), kLzmaPropertiesSize) != LZMA_OK) return false;
  options = *static_cast<lzma_options_lzma*>(filter.options);
  std::free(filter.options);
  return true;
}

}  // namespace

Bytes CompressBrotli(ByteSpan data, int quality) {
  Bytes stream(BrotliEncoderMaxCompressedSize(data.size()));
  // Goes in as the room available and comes back as the bytes written.
  size_t size = stream.size();
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(), data.data(), &size,
                             stream.data())) {
    throw std::runtime_error("Brotli compression failed");
  }
  stream.resize(size);
  return stream;
}

Result<size_t> DecompressBrotli(ByteSpan stream, std::span<uint8_t> output) {
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) throw std::bad_alloc();

  const uint8_t* in = stream.data();
  size_t inLeft = stream.size();
  uint8_t* out = output.data();
  size_t outLeft = output.size();
  // The streaming call tells a stream that ends early from an output that is full; the one-shot
  // decoder would report both as a plain error.
  switch (BrotliDecoderDecompressStream(decoder.get(), &inLeft, &in, &outLeft, &out, nullptr)) {
    case BROTLI_DECODER_RESULT_SUCCESS: return output.size() - outLeft;
    case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT: return Failure{"the Brotli stream is cut short"};
    case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT: return Failure{"the Brotli stream holds more than expected"};
    default: return Failure{"the Brotli stream is damaged"};
  }
}

Bytes CompressLzma(ByteSpan data) {
  LzmaCoder coder;
  lzma_lzma_preset(&coder.options, LZMA_PRESET_DEFAULT);
  coder.options.dict_size = kLzmaDictionarySize;

  // Raw LZMA cannot store data as it is, so noise grows by a few percent.
  Bytes stream(kLzmaPropertiesSize + lzma_stream_buffer_bound(data.size() + data.size() / 2));
  if (lzma_properties_encode(coder.filters, stream.data()) != LZMA_OK ||
      lzma_raw_encoder(&coder.stream, coder.filters) != LZMA_OK ||
      coder.Run(data, std::span(stream).subspan(kLzmaPropertiesSize)) != LZMA_STREAM_END) {
    throw std::runtime_error("LZMA compression failed");
  }
  // `total_out` counts only what the coder wrote, after the properties: 95 bytes make a stream of
  // 100.
  stream.resize(kLzmaPropertiesSize + coder.stream.total_out);
  return stream;
}

Result<size_t> DecompressLzma(ByteSpan stream, std::span<uint8_t> output) {
  if (stream.size() < kLzmaPropertiesSize) return Failure{"the LZMA stream is cut short"};
  LzmaCoder coder;
  if (!ReadLzmaProperties(stream, coder.options)) return Failure{"the LZMA properties are invalid"};
  // No match can reach further back than the output is long, whatever dictionary the stream asks for.
  coder.options.dict_size = static_cast<uint32_t>(std::min<size_t>(coder.options.dict_size, output.size()));
  if (lzma_raw_decoder(&coder.stream, coder.filters) != LZMA_OK) return Failure{"the LZMA properties are invalid"};

  switch (coder.Run(stream.subspan(kLzmaPropertiesSize), output)) {
    // Without a size field, only the end marker leads here. Filling `output` is not enough.
    case LZMA_STREAM_END: return static_cast<size_t>(coder.stream.total_out);
    case LZMA_BUF_ERROR: return Failure{"the LZMA stream is cut short, or holds more than expected"};
    default: return Failure{"the LZMA stream is damaged"};
  }
}

}  // namespace Engine
