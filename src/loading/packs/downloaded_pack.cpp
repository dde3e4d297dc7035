/*
 * Carries one downloaded pack from its compressed bytes to a readable payload. The constructor
 * measures the download, Open trades it for the opened payload, and the caller then settles the
 * matter with Accept or Reject. Accept and DescribeSizes read the payload's buffer, so they have
 * to run after a successful Open and before that buffer is taken or released.
 */
#include "loading/packs/downloaded_pack.h"

#include "loading/download/load_cache.h"
#include "loading/download/webgl_load.h"
#include "platform/objects/loop/time.h"

namespace Quorvel {

// The lengths and the header check are taken here because Open gives the download away. They read
// the `download` member, which is declared, and so initialized, before them.
DownloadedPack::DownloadedPack(std::string_view name, std::string_view md5, SharedBufferPtr download,
                               std::string_view filePath, bool useHostCopy)
    : name(name),
      md5(md5),
      filePath(filePath),
      useHostCopy(useHostCopy),
      download(download ? std::move(download) : WebGLSharedBuffers::Wrap({}, this->name)),
      fileLength(this->download->length),
      claimedLength(ByteReader(this->download->Span()).Int32()),
      hasSoundHeader(MemoryStreamUtility::CheckVaildLzmaBytes(this->download->Span())),
      startTime(Time::RealTime()) {}

DownloadedPack::~DownloadedPack() {
  WebGLSharedBuffers::Release(std::move(download), DestroyType::Delay);
  ReleasePayload(DestroyType::Delay);
}

Result<> DownloadedPack::Open(PackOptions options) {
  options.loadCopy = [this](SharedBuffer& payload) { return LoadHostCopy(payload); };
  // The download is moved out, so a pack can be opened only once.
  Result<OpenedPack> pack = OpenPack(std::move(download), options);
  if (!pack) return Failure{pack.Error()};
  opened = *std::move(pack);
  return {};
}

void DownloadedPack::ReleasePayload(DestroyType destroyType) {
  WebGLSharedBuffers::Release(std::move(opened.buffer), destroyType);
}

bool DownloadedPack::LoadHostCopy(SharedBuffer& payload) const {
  IWebGLLoad* host = WebGLLoadUtility::iWebglLoad;
  if (!host || !useHostCopy) return false;
  const auto size = static_cast<int32_t>(payload.length);
  // Both lengths must equal the payload's: for a payload of 1000 bytes, a copy of 900 is refused
  // before it is read.
  return host->IsExistLzmaDecompressInWxCache(fmt::format("{}_{}", name, md5)) == size &&
         host->TryLoadLzmaDecompressInWxCache(filePath, payload) == size;
}

void DownloadedPack::Accept() const {
  IWebGLLoad* host = WebGLLoadUtility::iWebglLoad;
  if (host && useHostCopy && opened.wasDecompressed) host->WriteDecompressLzmaBytesInWxCache(name, md5, *opened.buffer);
}

void DownloadedPack::Reject() const { WebGLLoadCache::DeleteCacheFile(filePath); }

std::string DownloadedPack::DescribeSizes() const {
  constexpr float kMebibyte = 1024 * 1024;
  return fmt::format("解压大小：{}m => {}m", static_cast<float>(fileLength) / kMebibyte,
                     static_cast<float>(opened.buffer->length) / kMebibyte);
}

float DownloadedPack::SecondsTaken() const { return Time::RealTime() - startTime; }

}  // namespace Quorvel
