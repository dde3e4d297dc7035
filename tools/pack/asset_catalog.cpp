/*
 * Keeps the declared assets by bundle and name, finds them from the short names in JSON texts, and
 * runs their importers on demand. Declare fills two maps: one owns the assets, the other points
 * into it by bare file name for TryNamed. Resolve goes from a name to its asset, imports it and
 * picks an object of the wanted type; an importer may call Resolve in turn. Declarations belong
 * before the first lookup, since a name is judged missing or ambiguous by what is declared so far.
 */
#include "tools/pack/asset_catalog.h"

#include <algorithm>
#include <ranges>

#include "platform/assets/archive/archive_format.h"
#include "platform/assets/resources.h"
#include "tools/pack/source/source_tree.h"

namespace Quorvel::Pack {
namespace {

using ArchiveFormat::LowerCase;

// The added slash keeps "contents/a" from counting as below "content".
bool IsBelow(std::string_view file, std::string_view folder) { return file.starts_with(fmt::format("{}/", folder)); }

/// A bundle's name is part of its address.
bool IsFitForAddress(std::string_view bundle) {
  // Capitals fail too, so a bundle has to arrive in lower case, as BundleOf gives it. The
  // package's empty name passes.
  return bundle.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-./") == bundle.npos;
}

}  // namespace

// A built-in object that Resolve returned is in neither list, so it is not destroyed here.
AssetCatalog::~AssetCatalog() {
  for (const SourceAsset& asset : assets_ | std::views::values) {
    for (const Ref<Asset> object : asset.objects) DestroyImmediate(object);
  }
  for (const Ref<Asset> object : unlisted_.objects) DestroyImmediate(object);
}

std::string AssetCatalog::BundleOf(std::string_view file) {
  if (!IsBelow(file, SourceTree::kContentFolder)) return {};
  return LowerCase(FolderOf(file.substr(SourceTree::kContentFolder.size() + 1)));
}

SourceAsset& AssetCatalog::Declare(std::string_view file, std::string_view bundle, std::string_view name,
                                   std::function<void(SourceAsset&)> import) {
  if (!IsFitForAddress(bundle)) {
    throw SourceError(file, "a bundle's folders may be named with letters, digits, \"_\", \"-\" and \".\" only");
  }
  SourceAsset declared{std::string(file), std::string(bundle), LowerCase(name), std::move(import)};
  const auto [entry, isNew] = assets_.try_emplace({declared.bundle, declared.name}, declared);
  SourceAsset& asset = entry->second;
  if (!isNew) throw SourceError(file, fmt::format("{} gives an asset \"{}\" too", asset.file, asset.name));
  // The pointer stays valid as more assets are declared, because a std::map does not move its
  // elements.
  byFileName_.emplace(FileNameOf(asset.name), &asset);
  return asset;
}

SourceAsset* AssetCatalog::Find(std::string_view bundle, std::string_view name) {
  const auto found = assets_.find({std::string(bundle), LowerCase(name)});
  return found == assets_.end() ? nullptr : &found->second;
}

std::vector<SourceAsset*> AssetCatalog::All() {
  std::vector<SourceAsset*> all;
  for (SourceAsset& asset : assets_ | std::views::values) all.push_back(&asset);
  return all;
}

SourceAsset* AssetCatalog::TryNamed(const JsonNode& name) {
  // The leading slash makes a match begin at a whole folder name: "shop/a.png" finds
  // "ui/shop/a.png" but not "ui/workshop/a.png".
  const std::string wanted = '/' + LowerCase(std::string_view(name.Text()).substr(0, name.Text().find('#')));
  const std::string ownBundle = BundleOf(name.File());
  const bool isForPackage = IsBelow(name.File(), SourceTree::kPackageFolder);
  // 0 is the asking file's own bundle, 1 another bundle on the same side, 2 the other side of the
  // divide between package and download.
  const auto distance = [&](const SourceAsset& asset) {
    if (asset.IsInPackage() != isForPackage) return 2;
    return asset.bundle == ownBundle ? 0 : 1;
  };

  std::multimap<int, SourceAsset*> byDistance;
  const auto [first, last] = byFileName_.equal_range(FileNameOf(wanted));
  for (SourceAsset* asset : std::ranges::subrange(first, last) | std::views::values) {
    if (fmt::format("/{}/{}", asset->bundle, asset->name).ends_with(wanted))
      byDistance.emplace(distance(*asset), asset);
  }
  if (byDistance.empty()) return nullptr;

  const auto [nearest, asset] = *byDistance.begin();
  // Only a tie at the nearest distance is ambiguous. Candidates at 0, 1 and 1 give the first; two
  // at 1 need a folder in the text.
  if (byDistance.count(nearest) > 1) {
    name.Fail("\"{}\" could be {} or {}; add its folder", name.Text(), asset->file,
              std::next(byDistance.begin())->second->file);
  }
  if (isForPackage && !asset->IsInPackage()) name.Fail("the package cannot use {}, which is downloaded", asset->file);
  return asset;
}

SourceAsset& AssetCatalog::Named(const JsonNode& name) {
  SourceAsset* asset = TryNamed(name);
  if (!asset) name.Fail("there is no asset \"{}\"", name.Text());
  return *asset;
}

Asset& AssetCatalog::Resolve(const JsonNode& name, const Type& type) {
  // A declared asset hides a built-in one of the same name. If there is neither, Named reports it
  // below.
  if (Asset* builtIn = TryNamed(name) ? nullptr : Resources::Load(name.Text(), type)) {
    if (!builtIn->Location().IsSet()) builtIn->SetLocation({{}, name.Text()});
    return *builtIn;
  }
  SourceAsset& asset = Named(name);
  Import(asset);
  // "file#part" picks one of several objects of the type by name, such as one animation of a model.
  const size_t mark = name.Text().find('#');
  const std::string part = mark == std::string::npos ? std::string() : LowerCase(name.Text().substr(mark + 1));
  const auto found = std::ranges::find_if(asset.objects, [&](Ref<Asset> object) {
    return object->IsA(type) && (part.empty() || LowerCase(object->Name()) == part);
  });
  if (found == asset.objects.end()) {
    if (!part.empty()) name.Fail("{} gives no {} named \"{}\"", asset.file, type.name, part);
    name.Fail("{} gives no {}", asset.file, type.name);
  }
  return **found;
}

void AssetCatalog::Import(SourceAsset& asset) {
  // Cleared before the call, so that assets that name each other do not recurse: if A's import
  // leads to B and B resolves A, A has no importer left and gives the objects it has added so far.
  if (const auto import = std::exchange(asset.import, nullptr)) import(asset);
}

}  // namespace Quorvel::Pack
