/*
 * Runs the general steps of asset packing. DeclareAssets gives the remaining files their
 * importers, DeclareDefaultSettings then fills in settings that no file supplies, and ImportAssets
 * does the work that the declarations put off. RefuseUnclaimedFiles belongs after the steps that
 * claim files.
 */
#include "tools/pack/importers/asset_steps.h"

#include "platform/assets/archive/archive_format.h"
#include "tools/pack/context.h"
#include "tools/pack/output/bundles.h"
#include "tools/pack/recipe.h"

namespace Quorvel::Pack {
namespace {

const Importer* ImporterFor(std::string_view file) {
  const std::string name = ArchiveFormat::LowerCase(file);
  const Importer* best = nullptr;
  for (const Importer& importer : Importers()) {
    // The longest ending wins: with ".json" and ".anim.json" on offer, "run.anim.json" goes to the
    // second. Endings must be in lower case, as the file name is lowered first.
    if (name.ends_with(importer.ending) && (!best || importer.ending.size() > best->ending.size())) best = &importer;
  }
  return best;
}

void Declare(Context& context, std::string_view file, std::string_view bundle, std::string_view name) {
  constexpr std::string_view kJson = ".json";
  const Importer* importer = ImporterFor(file);
  // The file stays unclaimed, for RefuseUnclaimedFiles to report.
  if (!importer) return;
  if (importer->ending.ends_with(kJson)) name.remove_suffix(kJson.size());
  context.tree.Claim(file);
  context.assets.Declare(file, bundle, name, std::bind_front(importer->import, std::ref(context)));
}

}  // namespace

void DeclareAssets(Context& context) {
  for (const std::string& file : context.tree.UnclaimedFiles(SourceTree::kPackageFolder)) {
    Declare(context, file, {}, file.substr(SourceTree::kPackageFolder.size() + 1));
  }
  for (const std::string& file : context.tree.UnclaimedFiles(SourceTree::kContentFolder)) {
    const std::string bundle = AssetCatalog::BundleOf(file);
    if (bundle.empty()) throw SourceError(file, "content must lie in a folder, which names its bundle");
    Declare(context, file, bundle, FileNameOf(file));
  }
}

void DeclareDefaultSettings(Context& context) {
  for (const auto& [name, type] : DefaultSettings()) {
    if (context.assets.Find(kSettingsBundle, name)) continue;
    context.assets.Declare(name, kSettingsBundle, name).Adopt(*Cast<Asset>(type->create()));
  }
}

void ImportAssets(Context& context) {
  for (size_t imported = 0; imported < context.assets.All().size();) {
    const std::vector<SourceAsset*> all = context.assets.All();
    // The list is a snapshot, as an import may declare more. If 10 assets declare 2 on the way, a
    // second round covers 12, so Import must put up with an asset that is done already.
    for (SourceAsset* asset : all) context.assets.Import(*asset);
    imported = all.size();
  }
}

void RefuseUnclaimedFiles(Context& context) {
  for (const auto folder : {SourceTree::kPackageFolder, SourceTree::kContentFolder, SourceTree::kScriptFolder}) {
    const std::vector<std::string> files = context.tree.UnclaimedFiles(folder);
    if (!files.empty()) throw SourceError(files.front(), "the packer has no use for such a file in this place");
  }
}

}  // namespace Quorvel::Pack
