/*
 * Gathers what the build steps share and turns it into the start-up configuration: texts become
 * pool ids, assets become rows of ids, and sections wait in their slots until WriteSections joins
 * them.
 */
#include "tools/pack/context.h"

#include "foundation/packs/section_table.h"
#include "platform/io/digests.h"

namespace Quorvel::Pack {

Context::Context(std::filesystem::path sourceFolder) : tree(std::move(sourceFolder)) {
  // Taken first, so that the empty text gets id 0.
  StringId("");

  // A zeroed int32 is a count of 0, hence a table without rows.
  const Bytes noRows(sizeof(int32_t));
  const Bytes twoEmptyLists(2 * sizeof(int32_t));

  using enum WebGLInitCfgLzmaBundle::SerializeID;
  for (const Section section : {AssetBundleManifest, LuaAssetBundleManifest, LzmaInfo, UILod}) {
    SetSection(section, noRows);
  }
  for (const Section section : {StealDownload, StealDownload1, StealLoad, StealLoad1}) {
    SetSection(section, twoEmptyLists);
  }
}

int32_t Context::AssetId(std::string_view bundle, std::string_view name) {
  // An asset's id is itself a pooled text, "bundle:name", so asking twice gives the same id and
  // one row.
  const int32_t id = StringId(fmt::format("{}:{}", bundle, name));
  const int32_t bundleId = StringId(bundle);
  database_.try_emplace(id, bundleId, StringId(name));
  return id;
}

int32_t Context::AssetId(const JsonNode& name) {
  const SourceAsset& asset = assets.Named(name);
  if (asset.IsInPackage()) name.Fail("{} is in the package; this needs an asset under content/", asset.file);
  return AssetId(asset.bundle, asset.name);
}

Bytes Context::WriteSections() {
  ByteWriter database;
  database.Int32(static_cast<int32_t>(database_.size()));
  for (const auto& [id, path] : database_) database.Int32(id).Int32(path.first).Int32(path.second);
  SetSection(Section::Database, database.Take());
  // A text pooled after this point is missing from the result.
  SetSection(Section::StringPool, strings_.Write());
  return WriteSectionTable(sections_);
}

std::string Context::Publish(std::string_view name, Bytes file) {
  std::string md5 = Md5Hex(file);
  cdn[fmt::format("{}_{}", name, md5)] = std::move(file);
  return md5;
}

}  // namespace Quorvel::Pack
