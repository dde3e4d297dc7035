/*
 * Packs entity templates in two stages. Declaring claims the source files and binds
 * ImportEntityTemplate to them; an import reads a window, stores its classic form in the asset and
 * moves the window into the shared EntityTemplates. WriteEntityData must run after the imports, as
 * it reads that store: it puts the start-up bundles into one blob, gives each other bundle its
 * own, and writes an index that maps bundles to blobs.
 */
#include "tools/pack/entity/entity_steps.h"

#include <set>

#include "foundation/packs/pack_file.h"
#include "platform/assets/archive/archive_format.h"
#include "tools/pack/context.h"
#include "tools/pack/entity/blob_writer.h"
#include "tools/pack/entity/classic_template.h"
#include "tools/pack/entity/window_reader.h"

namespace Quorvel::Pack {
namespace {

constexpr std::string_view kEnding = ".entity.json";
constexpr std::string_view kStartupBlob = "entities_startup";

struct EntityTemplates {
  /// By bundle, then by asset.
  std::map<std::string, std::map<std::string, std::pair<const SourceAsset*, WindowSource>>> bundles;
  /// Those whose templates come with the start-up configuration.
  std::set<std::string> startupBundles;
};

std::string_view StemOf(std::string_view file) {
  const std::string_view name = FileNameOf(file);
  // Cuts by length alone, so the file must have the ending, in whatever case: "Login.entity.json"
  // has 17 characters, and 12 less leaves "Login".
  return name.substr(0, name.size() - kEnding.size());
}

void ImportEntityTemplate(Context& context, SourceAsset& asset) {
  const JsonNode root = context.tree.ReadJson(asset.file);
  WindowSource window = ReadWindow(context, root, StemOf(asset.file));
  // Needs the window whole, so it comes before the move into the store.
  BuildClassicTemplate(context, window, asset.Add<ObjectTemplate>());

  auto& templates = context.Shared<EntityTemplates>();
  // Moving a deque leaves its elements in place, so the views and pointers in the records still
  // lead to the window's texts, curves and gradients.
  templates.bundles[asset.bundle].try_emplace(asset.name, &asset, std::move(window));
  if (const auto startup = root.Find("startup"); startup && startup->Bool()) {
    templates.startupBundles.insert(asset.bundle);
  }
}

/// Adds the blob's row to the index, and returns the blob.
Bytes PublishBlob(Context& context, std::string name, const std::set<std::string>& bundles,
                  std::vector<EntityIndexRow>& rows) {
  EntityIndexRow& row = rows.emplace_back(EntityIndexRow{std::move(name)});
  EntityBlobWriter writer;
  for (const std::string& bundle : bundles) {
    row.bundleIds.push_back(context.StringId(bundle));
    for (const auto& [assetName, source] : context.Shared<EntityTemplates>().bundles[bundle]) {
      const Result<> added = writer.AddTree(bundle, assetName, source.second);
      if (!added) throw SourceError(source.first->file, added.Error());
    }
  }
  Bytes blob = writer.Finish();
  // Without start-up bundles the row still stands, with an empty md5, and nothing is published for
  // it.
  if (!bundles.empty()) row.md5 = context.Publish("lzmas/" + row.name, WritePack(blob));
  return blob;
}

}  // namespace

void DeclareEntityTemplates(Context& context) {
  for (const std::string& file : context.tree.UnclaimedFiles(SourceTree::kContentFolder)) {
    const std::string bundle = AssetCatalog::BundleOf(file);
    // A file without a bundle stays unclaimed, for DeclareAssets to refuse.
    if (bundle.empty() || !ArchiveFormat::LowerCase(file).ends_with(kEnding)) continue;
    context.tree.Claim(file);
    context.assets.Declare(file, bundle, fmt::format("{}.prefab", StemOf(file)),
                           std::bind_front(ImportEntityTemplate, std::ref(context)));
  }
}

void WriteEntityData(Context& context) {
  const auto& templates = context.Shared<EntityTemplates>();
  std::vector<EntityIndexRow> rows;
  // The inline blob is published too, for a client that has released it and needs it again.
  const Bytes inlineBlob = PublishBlob(context, std::string(kStartupBlob), templates.startupBundles, rows);
  for (const auto& [bundle, windows] : templates.bundles) {
    if (!templates.startupBundles.contains(bundle)) PublishBlob(context, "entities/" + bundle, {bundle}, rows);
  }
  context.SetSection(Context::Section::RGUIDatas, WriteEntityIndex(rows, inlineBlob));
}

// Bundles 7 and 9 in the first blob and 12 in the second give: 2, two pairs of name and md5, 3,
// then (7, 0), (9, 0), (12, 1), a zero and the inline blob. The second number of a pair is the
// row's position, so the order of the rows matters.
Bytes WriteEntityIndex(std::span<const EntityIndexRow> rows, ByteSpan inlineBlob) {
  ByteWriter blobs, bundles;
  int32_t bundleCount = 0;
  for (size_t id = 0; id < rows.size(); ++id) {
    blobs.SizedText<int16_t>(rows[id].name).SizedText<int16_t>(rows[id].md5);
    for (int32_t bundleId : rows[id].bundleIds) bundles.Int32(bundleId).Int16(static_cast<int16_t>(id));
    bundleCount += static_cast<int32_t>(rows[id].bundleIds.size());
  }
  ByteWriter out;
  out.Int32(static_cast<int32_t>(rows.size())).Append(blobs.View());
  out.Int32(bundleCount).Append(bundles.View());
  return out.Int32(0).Append(inlineBlob).Take();
}

}  // namespace Quorvel::Pack
