#include "loading/download/checksums.h"

#include <algorithm>

#include "loading/packs/lzma_bundles.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/io/digests.h"

namespace Quorvel::Download {
namespace {

constexpr size_t kDigestDigits = 32;
constexpr std::string_view kLoginPack = "lzmas/lua_login_brotli";
constexpr std::string_view kProfileFolder = "lzmas/profile/";

}  // namespace

bool IsDigest(std::string_view checksum) {
  return checksum.size() == kDigestDigits && checksum.find_first_not_of("0123456789abcdef") == checksum.npos;
}

bool MatchesChecksum(ByteSpan file, std::string_view checksum) {
  return !IsDigest(checksum) || Md5Hex(file) == checksum;
}

std::string ChecksumOfPack(std::string_view relativePath) {
  // Scripts built for profiling may differ from the ordinary ones, whose checksums they borrow.
  const size_t split = relativePath.rfind('_');
  if (split == relativePath.npos || relativePath.starts_with(kProfileFolder)) return {};

  // The first resources and the login scripts are named for the content version, which is the checksum of the start-up
  // configuration alone. Theirs are in its tables.
  const std::string_view name = relativePath.substr(0, split);
  if (name == WebGLLzmaBundles::initResLzma) return WebGLLzmaBundles::GetListedMd5(name);
  if (name == kLoginPack) {
    const auto& listed = WebGLAssetBundleManifest::luaAbList;
    const auto pack = std::ranges::find(listed, name, &WebGLAssetBundleManifest::LuaAssetBundleItem::name);
    return pack == listed.end() ? std::string() : pack->md5;
  }
  return std::string(relativePath.substr(split + 1));
}

}  // namespace Quorvel::Download
