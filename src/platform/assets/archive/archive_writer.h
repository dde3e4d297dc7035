#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/io/bytes.h"
#include "platform/io/result.h"

namespace Engine {

/// Writes what Archive opens. Equal assets give equal bytes.
///
/// A reference is stored as its target's Location, so add every asset to its writer before finishing any of them. A
/// target without a location is stored in this archive, unlisted.
class ArchiveWriter {
 public:
  explicit ArchiveWriter(std::string name) : name_(std::move(name)) {}

  /// Sets the asset's location, and its name if it has none. The asset must live until Finish.
  void Add(std::string_view name, Asset& asset);
  Result<Bytes> Finish();

  /// The other archives that the assets refer to. Known after Finish.
  const std::set<std::string>& Dependencies() const { return dependencies_; }

 private:
  struct Entry {
    std::string name;
    Ref<Asset> asset;
    bool listed;
  };

  AssetLocation Locate(Asset& asset);

  std::string name_;
  std::vector<Entry> entries_;
  std::set<std::string> dependencies_;
};

}  // namespace Engine
