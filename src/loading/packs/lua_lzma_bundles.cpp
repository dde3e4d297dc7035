/*
 * Opens a compressed script pack and serves its scripts one at a time from a single buffer.
 * ReadLzma checks and indexes the download, then hands payload and index to a bundle, which turns
 * the index into offsets. Loading a script marks it as used and adds to the used bytes; compaction
 * copies the unused scripts to a smaller buffer and starts the counts again. Spans from
 * LoadLuaBytes point into the buffer, so they must not be used after a compaction or disposal.
 */
#include "loading/packs/lua_lzma_bundles.h"

#include "foundation/log/login_log.h"
#include "foundation/profile_hooks.h"
#include "loading/packs/downloaded_pack.h"
#include "loading/packs/pack_index.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

/// Packs no larger than this are not worth a new buffer.
constexpr size_t kSmallPack = 5120;

Result<PackIndex> OpenScripts(DownloadedPack& pack, BufferSizeType sizeType) {
  const Result<> opened = pack.Open({"Decompress_" + pack.Name(), PackEncoding::Brotli, sizeType});
  if (!opened) return Failure{opened.Error()};
  Result<PackIndex> index = ReadPackIndex(pack.Payload(), NameLength::Int32);
  if (!index) return index;

  // Compaction gives each script room of its own, so entries that overlap could make it allocate without bound.
  size_t total = 0;
  for (const PackEntry& entry : index->entries) total += entry.bytes.size();
  // Two entries that cover the same 60 bytes of a 100-byte payload add up to 120 and are refused.
  if (total > pack.Payload().size()) return Fail("its scripts overlap");
  return index;
}

}  // namespace

// The entries of `index` must point into this very payload, since the offsets come from
// subtracting addresses.
LuaLzmaBundle::LuaLzmaBundle(std::string_view name, SharedBufferPtr payload, const PackIndex& index,
                             ClearState clearState)
    : name(name), clearState(clearState), sharedBuffer(std::move(payload)), headEndPos(index.headEndPos) {
  const uint8_t* scripts = sharedBuffer->bytes.data() + headEndPos;
  for (const PackEntry& entry : index.entries) {
    const Header header{static_cast<size_t>(entry.bytes.data() - scripts), entry.bytes.size()};
    // The first of two scripts with one name wins. The second is not counted, so compaction leaves
    // its bytes behind.
    if (!headerDic.emplace(entry.name, header).second) continue;
    luaNames.emplace_back(entry.name);
    totalSize += header.size;
  }
}

std::optional<ByteSpan> LuaLzmaBundle::LoadLuaBytes(std::string_view scriptName) {
  const auto found = headerDic.find(scriptName);
  if (found == headerDic.end() || !sharedBuffer) {
    Log::Error("[WebGLLuaLzmaBundles] LoadLuaBytes Error，{} 不在{}包里", scriptName, name);
    return std::nullopt;
  }
  Header& header = found->second;
  // Tested and marked in one step. A second load has to fail, because compaction may have dropped
  // the bytes and left a stale offset in the header.
  if (std::exchange(header.loaded, true)) {
    Log::Error("[WebGLLuaLzmaBundles] BigBug！！！重复加载lua文件，{}", scriptName);
    return std::nullopt;
  }
  costSize += header.size;
  return sharedBuffer->Span().subspan(headEndPos + header.offset, header.size);
}

void LuaLzmaBundle::ReleaseLoadedBuffer(DestroyType destroyType) {
  // Takes effect once, as the state then moves on. A pack that began with its own buffer, or was
  // disposed of, stops here.
  if (clearState != ClearState::WaitRelease) return;
  clearState = ClearState::WaitCompaction;
  Compact(destroyType, "ReleaseLoadedBuffer");
}

void LuaLzmaBundle::TryCompactionBuffer() {
  // With 10000 bytes held, 5000 used ones are not enough and 5001 are. The counts restart at each
  // compaction, so the next one is measured against what was left.
  if (clearState == ClearState::WaitCompaction && totalSize > kSmallPack && costSize * 2 > totalSize) {
    Compact(DestroyType::Immediate, "TryCompactionBuffer");
  }
}

void LuaLzmaBundle::Dispose(DestroyType destroyType) {
  clearState = ClearState::Destroy;
  WebGLSharedBuffers::Release(std::move(sharedBuffer), destroyType);
}

// Take a 100-byte index and scripts of 300, 600 and 100 bytes, the second one used. The new length
// is 100 + 1000 - 600 = 500, the third script's offset goes from 900 to 300, and totalSize ends at
// 400.
void LuaLzmaBundle::Compact(DestroyType destroyType, std::string_view reason) {
  const size_t newLength = headEndPos + totalSize - costSize;
  SharedBufferPtr old = std::exchange(sharedBuffer, WebGLSharedBuffers::Allocate(newLength, "LuaBuffer_" + name));
  const uint8_t* from = old->bytes.data();
  // The index is copied along, so headEndPos holds for the new buffer too.
  uint8_t* scripts = std::copy_n(from, headEndPos, sharedBuffer->bytes.data());

  totalSize = costSize = 0;
  for (const std::string& scriptName : luaNames) {
    Header& header = headerDic.find(scriptName)->second;
    if (header.loaded) continue;
    std::copy_n(from + headEndPos + header.offset, header.size, scripts + totalSize);
    header.offset = totalSize;
    totalSize += header.size;
  }

  if (auto* profile = ProfileHooks::listener; profile && profile->IsMemoryProfileOpen()) {
    const int64_t saved = static_cast<int64_t>(old->length) - static_cast<int64_t>(newLength);
    profile->AddMemoryLog(fmt::format("[WebGLLuaLzmaBundles] ClearLoadedBuffer， {} # {}:  {}kb=>{}kb，内存节省{}m",
                                      reason, name, old->length / 1024, newLength / 1024, saved / (1024 * 1024)));
  }
  WebGLSharedBuffers::Release(std::move(old), destroyType);
}

std::unique_ptr<LuaLzmaBundle> WebGLLuaLzmaBundles::ReadLzma(std::string_view lzmaName, std::string_view md5,
                                                             SharedBufferPtr buffer, std::string_view filePath,
                                                             bool useFixedDecompressSize, bool cacheable) {
  DownloadedPack pack(lzmaName, md5, std::move(buffer), filePath, cacheable);
  if (!pack.HasSoundHeader()) {
    Log::Error("[WebGLLuaLzmaBundles] ReadLzma Fail, 大小不一致， {}, {}, {}", pack.Name(), pack.FileLength(),
               pack.ClaimedLength());
    pack.Reject();
    return nullptr;
  }
  const Result<PackIndex> index =
      OpenScripts(pack, useFixedDecompressSize ? BufferSizeType::Dynamic : BufferSizeType::LuaDecompressBr);
  if (!index) {
    Log::Error("[WebGLLuaLzmaBundles] ReadLzma Fail, {}: {}", pack.Name(), index.Error());
    pack.Reject();
    return nullptr;
  }

  if (WebGLLoginLog::isOpenLog) {
    WebGLLoginLog::LogStep(fmt::format("[WebGLLuaLzmaBundles] ReadLzma，{},  {}, Cost: {}s ", pack.Name(),
                                       pack.DescribeSizes(), pack.SecondsTaken()));
  }
  // Has to come before TakePayloadBuffer, which moves out the buffer that Accept reads.
  pack.Accept();
  using enum LuaLzmaBundle::ClearState;
  // A payload in the shared buffer must first leave it through ReleaseLoadedBuffer. One with its
  // own buffer may go straight to TryCompactionBuffer.
  return std::make_unique<LuaLzmaBundle>(pack.Name(), pack.TakePayloadBuffer(), *index,
                                         useFixedDecompressSize ? WaitCompaction : WaitRelease);
}

}  // namespace Quorvel
