#include "tools/pack/output/bundles.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <set>

#include "loading/packs/pack_index.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/io/digests.h"
#include "pools/interface/font_loader.h"
#include "tools/pack/context.h"

namespace Quorvel::Pack {
namespace {

constexpr std::string_view kPackList = "packs.json";
/// The client finds these in its cache and never downloads them, so nothing lists them as a dependency.
constexpr std::string_view kStartupBundles[] = {kSettingsBundle, kMaterialsBundle, kShadersBundle,
                                                FontLoader::kFontsBundle};

struct ListedPacks {
  std::vector<LzmaItem> rows;
};

bool IsStartupBundle(std::string_view name) { return std::ranges::count(kStartupBundles, name) > 0; }

std::string FolderOfBundle(std::string_view name) { return fmt::format("{}/{}", SourceTree::kContentFolder, name); }

void WriteNames(ByteWriter& out, const std::vector<std::string>& names) {
  out.Int32(static_cast<int32_t>(names.size()));
  for (const std::string& name : names) out.SizedText<int16_t>(name);
}

void BuildBundles(Context& context) {
  std::map<std::string, ArchiveWriter, std::less<>> writers;
  const auto writerOf = [&](std::string_view name) -> ArchiveWriter& {
    return writers.try_emplace(std::string(name), std::string(name)).first->second;
  };
  writerOf(kSettingsBundle);
  writerOf(kShadersBundle);
  for (const SourceAsset* asset : context.assets.All()) {
    if (asset->IsInPackage() || asset->objects.empty()) continue;
    for (const Ref<Asset> object : asset->objects) writerOf(asset->bundle).Add(asset->name, *object);
    ++context.bundles[asset->bundle].assetCount;
  }

  for (auto& [name, writer] : writers) {
    Result<Bytes> file = writer.Finish();
    if (!file) throw SourceError(FolderOfBundle(name), file.Error());
    BuiltBundle& bundle = context.bundles[name];
    bundle.file = *std::move(file);
    std::ranges::remove_copy_if(writer.Dependencies(), std::back_inserter(bundle.dependencies), IsStartupBundle);
  }
}

/// The client fetches the dependencies that a bundle lists, but not theirs.
std::vector<std::string> AllDependencies(const Context& context, const std::string& name) {
  std::vector<std::string> found{name};
  for (size_t i = 0; i < found.size(); ++i) {
    for (const std::string& next : context.bundles.at(found[i]).dependencies) {
      if (std::ranges::find(found, next) == found.end()) found.push_back(next);
    }
  }
  found.erase(found.begin());
  return found;
}

/// A bundle's name, or the beginning of some followed by "*".
std::vector<std::string> BundlesMatching(const Context& context, const JsonNode& pattern) {
  const std::string_view text = pattern.Text();
  std::vector<std::string> names;
  for (const auto& [name, bundle] : context.bundles) {
    if (text.ends_with('*') ? name.starts_with(text.substr(0, text.size() - 1)) : name == text) names.push_back(name);
  }
  if (names.empty()) pattern.Fail("there is no bundle \"{}\"", text);
  return names;
}

/// A bundle goes into the first pack that names it.
std::map<std::string, std::vector<std::string>> PlanPacks(Context& context) {
  std::map<std::string, std::vector<std::string>> packs;
  std::set<std::string> packed;
  const auto add = [&](const std::string& pack, const std::string& bundle) {
    if (packed.insert(bundle).second) packs[pack].push_back(bundle);
  };
  for (const auto& [name, bundle] : context.bundles) {
    if (IsStartupBundle(name)) add(std::string(WebGLLzmaBundles::initResLzma), name);
  }
  if (!context.tree.Has(kPackList)) return packs;

  for (const JsonNode& pack : context.tree.ReadJson(kPackList).Members()) {
    const std::string& name = pack.Key();
    CheckPackName(pack);
    for (const JsonNode& pattern : pack.Items()) {
      for (const std::string& bundle : BundlesMatching(context, pattern)) add("lzmas/" + name + "_brotli", bundle);
    }
  }
  return packs;
}

}  // namespace

void CheckPackName(const JsonNode& pack) {
  if (pack.Key().find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
    pack.Fail("a pack may be named with small letters, digits and \"_\" only");
  }
}

void WriteBundles(Context& context) {
  BuildBundles(context);
  ByteWriter manifest;
  manifest.Int32(static_cast<int32_t>(context.bundles.size()));
  for (const auto& [name, bundle] : context.bundles) {
    manifest.Int32(context.StringId(name)).Int32(context.StringId(context.Publish(name, bundle.file)));
    manifest.Int32(static_cast<int32_t>(bundle.file.size())).Int32(bundle.assetCount);
    WriteNames(manifest, AllDependencies(context, name));
    if (bundle.dependencies.empty()) continue;
    context.Warn(FolderOfBundle(name), fmt::format("depends on {}, which the client reports as costly",
                                                   fmt::join(bundle.dependencies, ", ")));
  }
  context.SetSection(Context::Section::AssetBundleManifest, manifest.Take());
}

void AddListedPack(Context& context, std::string name, Bytes file) {
  const auto size = static_cast<int32_t>(file.size());
  std::string md5 = context.Publish(name, std::move(file));
  context.Shared<ListedPacks>().rows.push_back({std::move(name), std::move(md5), size});
}

void WriteBundlePacks(Context& context) {
  std::vector<LzmaItem> table = context.Shared<ListedPacks>().rows;
  for (auto& [name, bundleNames] : PlanPacks(context)) {
    if (name == WebGLLzmaBundles::initResLzma) {
      // Listed for its checksum alone: with no size and no bundles, the row draws no request to it.
      context.startupPacks[name] = PackBundles(context, bundleNames);
      table.push_back({name, Md5Hex(context.startupPacks[name])});
    } else {
      table.push_back(PublishBundlePack(context, name, std::move(bundleNames)));
    }
  }
  context.SetSection(Context::Section::LzmaInfo, WritePackTable(table));
}

Bytes PackBundles(const Context& context, std::span<const std::string> bundleNames, PackEncoding encoding) {
  std::vector<PackEntry> entries;
  for (const std::string& name : bundleNames) entries.push_back({name, context.bundles.at(name).file});
  return WritePack(WritePackIndex(entries, NameLength::Int16), encoding);
}

LzmaItem PublishBundlePack(Context& context, std::string name, std::vector<std::string> bundleNames) {
  Bytes file = PackBundles(context, bundleNames);
  const auto size = static_cast<int32_t>(file.size());
  std::string md5 = context.Publish(name, std::move(file));
  return {std::move(name), std::move(md5), size, std::move(bundleNames)};
}

Bytes WritePackTable(std::span<const LzmaItem> packs) {
  ByteWriter out;
  out.Int32(static_cast<int32_t>(packs.size()));
  for (const LzmaItem& pack : packs) {
    out.SizedText<int16_t>(pack.lzmaName).SizedText<int16_t>(pack.md5).Int32(pack.size);
    WriteNames(out, pack.abNameList);
  }
  return out.Take();
}

}  // namespace Quorvel::Pack
