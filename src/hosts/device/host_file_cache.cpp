/*
 * Asks the host page about the files a mini-game host keeps and reads, writes or deletes them
 * there. Bundles are addressed by name, md5 and extension, while a decompressed pack is addressed
 * by a path derived from the pack's own. Nothing is remembered between calls, so each question
 * goes to the page again.
 */
#include "hosts/device/host_file_cache.h"

#include <fmt/format.h>

#include "foundation/text/text_edit.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/seams/host_page.h"
#include "platform/assets/archive/archive.h"

namespace Quorvel {
namespace {

// "ui_brotli_7" gives "ui_brotli_decompress_7". Reader and writer both go through here, so they
// agree on where the copy lies.
std::string DecompressedPath(std::string_view packPath) {
  return ReplaceAll(packPath, "_brotli_", "_brotli_decompress_");
}

}  // namespace

bool HostFileCache::IsExistFileInWxCache(std::string_view path) {
  return HostPage::Call("IsExistFileInWxCache", {path}).AsBool();
}

int32_t HostFileCache::GetWxFileSize(std::string_view path) { return HostPage::Call("GetWxFileSize", {path}).AsInt(); }

int32_t HostFileCache::TryLoadBytesInWxCache(std::string_view path, SharedBuffer& buffer) {
  return static_cast<int32_t>(HostPage::ReadCachedFile(path, buffer.bytes));
}

void HostFileCache::WriteTextInWxCache(std::string_view name, std::string_view text) {
  HostPage::Call("WriteTextInWxCache", {name, text});
}

void HostFileCache::DelFile(std::string_view fileName) {
  if (HostChoice::IsWeixin()) HostPage::Call("DelFile", {fileName});
}

bool HostFileCache::IsExistABInWxCache(std::string_view bundleName, std::string_view md5) {
  return IsExistFileInWxCache(fmt::format("{}_{}", bundleName, md5));
}

Archive* HostFileCache::TryLoadABInWxCache(std::string_view bundleName, std::string_view md5,
                                           std::string_view extension, bool /*isLua*/, int32_t size) {
  const std::string path = fmt::format("{}_{}{}", bundleName, md5, extension);
  // The kept size must equal the expected one before a buffer is allocated, so an outdated or
  // cut-off file counts as a miss. A size of zero or less is a miss too, which keeps a negative
  // number out of the buffer's length.
  if (size <= 0 || GetWxFileSize(path) != size) return nullptr;
  Bytes bytes(size);
  // A short read is a miss as well, and so is content that does not open as an archive.
  if (HostPage::ReadCachedFile(path, bytes) != bytes.size()) return nullptr;
  return Archive::Open(bytes).ValueOr(nullptr);
}

// Empty both on hosts other than Weixin and when no copy is kept.
std::optional<int32_t> HostFileCache::IsExistLzmaDecompressInWxCache(std::string_view path) {
  if (!HostChoice::IsWeixin() || !IsExistFileInWxCache(DecompressedPath(path))) return std::nullopt;
  return GetWxFileSize(DecompressedPath(path));
}

int32_t HostFileCache::TryLoadLzmaDecompressInWxCache(std::string_view path, SharedBuffer& buffer) {
  return HostChoice::IsWeixin() ? TryLoadBytesInWxCache(DecompressedPath(path), buffer) : 0;
}

void HostFileCache::WriteDecompressLzmaBytesInWxCache(std::string_view name, std::string_view md5,
                                                      const SharedBuffer& buffer) {
  if (!HostChoice::IsWeixin() || !WebGLChannelAgent::IsQQ()) return;
  HostPage::Call(WebGLDevice::IsIosWx() ? "WriteBytesInWxCacheIos" : "WriteBytesInWxCache",
                 {DecompressedPath(fmt::format("{}_{}", name, md5)), AsText(buffer.Span())});
}

}  // namespace Quorvel
