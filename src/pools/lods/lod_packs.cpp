/*
 * Downloads packs of reduced pictures and maps the names of their bundles to the ones they stand
 * in for. The checksum is looked up when a pack is built and becomes part of its address.
 */
#include "pools/lods/lod_packs.h"

#include <algorithm>

#include "loading/download/load_utility.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "pools/lods/ui_lods.h"

namespace Quorvel {
namespace {

constexpr int kTryCount = 1;
constexpr int kTimeoutSeconds = 15;

}  // namespace

LodPack::LodPack(std::string_view packName) : name(packName), md5(WebGLLzmaBundles::GetLzmaMd5(packName)) {}

std::string LodPack::Url() const { return WebGLUpdateUrl::GetUpdateUrl() + '/' + Path(); }

void LodPack::Request(bool mayUseHostCache, std::weak_ptr<bool> interest,
                      std::function<void(SharedBufferPtr)> done) const {
  const auto onAnswer = [interest, done](bool success, SharedBufferPtr buffer) {
    // The buffer has one owner: it goes either to `done` or, after a failure or lost interest, to
    // the release below.
    if (success && !interest.expired()) return done(std::move(buffer));
    WebGLSharedBuffers::Release(std::move(buffer), DestroyType::Delay);
    if (!interest.expired()) done(nullptr);
  };
  WebGLLoadUtility::RequestGetLzma(Url(), onAnswer, kTryCount, kTimeoutSeconds, mayUseHostCache);
}

// Slashes are unified first, or the folder might not match. With "uis/lods/", the name
// "uis\lods\a" becomes kRealFolder followed by "a". Only the first match is replaced.
std::string RealBundleName(std::string_view bundleName, std::string_view folder) {
  std::string name(bundleName);
  std::ranges::replace(name, '\\', '/');
  if (const size_t at = name.find(folder); at != name.npos) name.replace(at, folder.size(), UILods::kRealFolder);
  return name;
}

}  // namespace Quorvel
