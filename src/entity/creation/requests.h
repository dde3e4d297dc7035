#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>

#include "loading/tables/bundle_manifest.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"
#include "pools/core/load_groups.h"

// What loads and creations by id have in common.
namespace Quorvel {

/// Who hears of a request's end: a script function by its id, or else a native callback, or nobody.
template <class T>
struct Completion {
  using Callback = std::function<void(int id, T*)>;
  using ScriptRoute = std::function<void(int funId, int id, T*)>;

  Callback callback;
  int funId = 0;

  /// A failure in one completion must not cost the others theirs.
  void Call(const ScriptRoute& callScript, int id, T* result) const {
    Guarded([&] {
      if (funId > 0 && callScript) callScript(funId, id, result);
      if (funId < 1 && callback) callback(id, result);
    });
  }
};

/// A name that a script passes by number.
inline std::string_view NameInId(int nameId) { return StringPool::IdToLuaString(nameId); }

inline bool IsInManifest(std::string_view bundleName, std::string_view assetName) {
  return !bundleName.empty() && !assetName.empty() && WebGLAssetBundleManifest::IsExists(bundleName);
}

/// The priority as an index of the waiting lists. A script may pass any number, and gets an error for a bad one.
inline size_t ListIndexOf(LoadPriority priority) {
  if (!IsValidPriority(priority)) throw std::out_of_range(fmt::format("{} is no load priority", int(priority)));
  return static_cast<size_t>(priority);
}

}  // namespace Quorvel
