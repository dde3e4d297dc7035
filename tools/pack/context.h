#pragma once

#include <array>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/packs/string_table.h"
#include "loading/tables/init_cfg_bundle.h"
#include "tools/pack/asset_catalog.h"
#include "tools/pack/source/source_tree.h"

namespace Quorvel::Pack {

/// A bundle in its finished form.
struct BuiltBundle {
  Bytes file;
  /// The names that can be loaded from it. The client closes a bundle once it has loaded this many, so it is exact.
  int32_t assetCount = 0;
  std::vector<std::string> dependencies;
};

/// What the importers and build steps of one run share. All is built in memory, and in an order that depends on the
/// sources alone.
class Context {
 public:
  using Files = std::map<std::string, Bytes>;
  using Section = WebGLInitCfgLzmaBundle::SerializeID;

  explicit Context(std::filesystem::path sourceFolder);

  /// The text's id in the start-up string pool. The empty text is 0.
  int32_t StringId(std::string_view text) { return strings_.Add(text); }
  /// The id by which binary data names an asset, and which the asset database turns back into bundle and name.
  int32_t AssetId(std::string_view bundle, std::string_view name);
  /// The same for the asset that a JSON text names, which must be one that is downloaded.
  int32_t AssetId(const JsonNode& name);

  /// A section of the start-up configuration. One that nobody sets is written in its empty form.
  void SetSection(Section section, Bytes bytes) { sections_.at(static_cast<size_t>(section)) = std::move(bytes); }
  /// The payload of the start-up configuration, with the string pool and the asset database as they stand.
  Bytes WriteSections();

  /// Adds a file for the content network as "name_checksum", and gives the checksum.
  std::string Publish(std::string_view name, Bytes file);

  void Warn(std::string_view file, std::string_view text) { warnings.push_back(fmt::format("{}: {}", file, text)); }

  /// The run's one T: where an importer gathers what its own build step writes out.
  template <class T>
  T& Shared() {
    std::shared_ptr<void>& slot = shared_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  SourceTree tree;
  AssetCatalog assets;
  /// By name; filled by WriteBundles.
  std::map<std::string, BuiltBundle> bundles;
  /// The two outputs, by relative path.
  Files package;
  Files cdn;
  /// The packs that are fetched before the manifest is known, by name. They carry the content version as checksum.
  Files startupPacks;
  std::string version;
  std::vector<std::string> warnings;

 private:
  StringTableWriter strings_;
  /// From an asset's id to those of its bundle and name.
  std::map<int32_t, std::pair<int32_t, int32_t>> database_;
  std::array<Bytes, WebGLInitCfgLzmaBundle::kSectionCount> sections_;
  std::map<std::type_index, std::shared_ptr<void>> shared_;
};

}  // namespace Quorvel::Pack
