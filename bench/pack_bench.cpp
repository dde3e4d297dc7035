/*
 * Times opening a compressed pack through the pooled buffers, and decoding the same Brotli stream
 * with the bare library as a baseline. Both work on one sample built from a fixed seed and count
 * the same payload bytes, so the gap between their rates is what the buffers and the pack handling
 * cost.
 */
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>
#include <random>

#include "foundation/packs/pack_file.h"

namespace Quorvel {
namespace {

constexpr size_t kPayloadSize = 2 * 1024 * 1024;

/// Names among numbers, which compresses about as well as real bundles do.
const Bytes& SamplePack() {
  // Built at the first call and kept; both benchmarks ask for it before their loops, so packing is
  // never timed.
  static const Bytes pack = [] {
    std::mt19937 random(1);
    ByteWriter payload;
    while (payload.Size() < kPayloadSize) {
      payload.SizedText(fmt::format("uis/views/window_{}/icon_{}", random() % 40, random() % 500));
      payload.Float(static_cast<float>(random() % 4096) / 16).Int32(static_cast<int32_t>(random() % 100));
    }
    // The last record may run past the size, so the payload is cut to it exactly, which is also
    // the size the baseline gives its output.
    return WritePack(payload.View().first(kPayloadSize));
  }();
  return pack;
}

/// From a downloaded buffer to the payload, and both back to the pool.
void OpenDownloadedPack(benchmark::State& state) {
  const Bytes& file = SamplePack();
  const PackOptions options{.bufferName = "payload", .sizeType = BufferSizeType::ABDecompressBr};
  WebGLSharedBuffers::Initialize();
  for (auto _ : state) {
    // OpenPack takes the buffer over, so every pass needs another one.
    SharedBufferPtr download = WebGLSharedBuffers::Allocate(BufferSizeType::CompressBr, "download");
    std::ranges::copy(file, download->bytes.begin());
    // The copy does not resize the buffer, which must already have room for the file; the length
    // says how much of it is filled.
    download->length = file.size();
    const Result<OpenedPack> pack = OpenPack(std::move(download), options);
    if (!pack) {
      state.SkipWithError(pack.Error().c_str());
      break;
    }
    WebGLSharedBuffers::Release(pack->buffer, DestroyType::Delay);
  }
  state.SetBytesProcessed(state.iterations() * kPayloadSize);
  WebGLSharedBuffers::OnGameStop();
}
BENCHMARK(OpenDownloadedPack)->Name("Pack/Open");

void DecodeWithBareBrotli(benchmark::State& state) {
  // The pack's head comes before the Brotli stream, and the decoder must not be given it.
  const ByteSpan stream = ByteSpan(SamplePack()).subspan(MemoryStreamUtility::LzmaHeadByteSize);
  Bytes payload(kPayloadSize);
  for (auto _ : state) {
    // Goes in as the room available and comes out as the bytes written, so it is set anew for each
    // pass.
    size_t size = payload.size();
    if (BrotliDecoderDecompress(stream.size(), stream.data(), &size, payload.data()) != BROTLI_DECODER_RESULT_SUCCESS) {
      state.SkipWithError("the stream is damaged");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kPayloadSize);
}
BENCHMARK(DecodeWithBareBrotli)->Name("Pack/OpenBaseline");

}  // namespace
}  // namespace Quorvel
