#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/packs/shared_buffers.h"

namespace Quorvel {

/// A pack of reduced or minimal pictures, as the table of packs knows it.
struct LodPack {
  explicit LodPack(std::string_view packName);

  /// Under the content address.
  std::string Path() const { return name + '_' + md5; }
  std::string Url() const;
  /// One attempt. `done` gets null for a failure, and is called only while `interest` lasts.
  void Request(bool mayUseHostCache, std::weak_ptr<bool> interest, std::function<void(SharedBufferPtr)> done) const;

  std::string name;
  std::string md5;
};

/// The name of the bundle that one below `folder`, such as "uis/lods/", stands in for.
std::string RealBundleName(std::string_view bundleName, std::string_view folder);

}  // namespace Quorvel
