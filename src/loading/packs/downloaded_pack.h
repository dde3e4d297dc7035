#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/packs/pack_file.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// A downloaded pack on its way through one of the readers. Holds the payload's buffer, makes use of the host's
/// decompressed copies, and sees to it that a damaged pack does not stay in the data folder.
class DownloadedPack {
 public:
  /// Takes the download over. `filePath` is the pack's path under the content address.
  DownloadedPack(std::string_view name, std::string_view md5, SharedBufferPtr download, std::string_view filePath,
                 bool useHostCopy = true);
  DownloadedPack(const DownloadedPack&) = delete;
  DownloadedPack& operator=(const DownloadedPack&) = delete;
  ~DownloadedPack();

  const std::string& Name() const { return name; }
  size_t FileLength() const { return fileLength; }
  /// The length that the header claims for the file.
  int32_t ClaimedLength() const { return claimedLength; }
  bool HasSoundHeader() const { return hasSoundHeader; }

  Result<> Open(PackOptions options);
  ByteSpan Payload() const { return opened.Payload(); }
  /// For a reader that keeps the payload.
  SharedBufferPtr TakePayloadBuffer() { return std::move(opened.buffer); }
  void ReleasePayload(DestroyType destroyType);

  /// The pack has proved sound: lets the host keep the payload, if it was decompressed here.
  void Accept() const;
  /// Deletes the cached copy, so that the next request goes to the network.
  void Reject() const;

  /// "解压大小：1m => 3m", for the login log.
  std::string DescribeSizes() const;
  float SecondsTaken() const;

 private:
  bool LoadHostCopy(SharedBuffer& payload) const;

  std::string name;
  std::string md5;
  std::string filePath;
  bool useHostCopy;
  SharedBufferPtr download;
  size_t fileLength;
  int32_t claimedLength;
  bool hasSoundHeader;
  float startTime;
  OpenedPack opened;
};

}  // namespace Quorvel
