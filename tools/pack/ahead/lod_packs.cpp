/*
 * Shrinks the pictures of the bundles that lods.json names and publishes them as packs, each with
 * a row in the UILod section. The patterns go through PicturesMatching, the pictures through
 * Shrink into an Archives, which gives one file for each bundle, and the files on to Publish.
 * Entries of "packs" hold pictures with sides a quarter as long, and their atlases stay atlases.
 * "minimal" makes a single pack at a sixteenth, where each atlas entry is a picture of its own.
 * The two settings are changed in place on the way, so they must be imported before this runs.
 */
#include "tools/pack/ahead/lod_packs.h"

#include <algorithm>
#include <set>

#include "loading/packs/pack_index.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/picture.h"
#include "platform/graphics/resources/texture.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"
#include "tools/pack/context.h"
#include "tools/pack/importers/atlases.h"
#include "tools/pack/output/bundles.h"

namespace Quorvel::Pack {
namespace {

constexpr std::string_view kLodList = "lods.json";
// How many times shorter the sides get.
constexpr int kReducedBy = 4;
// A 64 by 64 picture becomes 16 by 16 in a reduced pack and 4 by 4 in the minimal one.
constexpr int kMinimalBy = 16;

/// The archives of one pack, by name.
class Archives {
 public:
  /// Of two pictures with one name the first stays.
  void Add(const std::string& bundle, const std::string& name, Asset& asset) {
    // The set decides before any writer is touched, so a repeated pair of bundle and name changes
    // nothing. A bundle's writer is made when its first picture arrives.
    if (names_.emplace(bundle, name).second) writers_.try_emplace(bundle, bundle).first->second.Add(name, asset);
  }

  // The files come out in the order of their bundle names, and the packs and their rows keep that
  // order. One archive that cannot be finished ends the whole step.
  std::map<std::string, Bytes> Finish() {
    std::map<std::string, Bytes> files;
    for (auto& [name, writer] : writers_) {
      Result<Bytes> file = writer.Finish();
      if (!file) throw SourceError(kLodList, file.Error());
      files[name] = *std::move(file);
    }
    return files;
  }

 private:
  std::map<std::string, ArchiveWriter> writers_;
  std::set<std::pair<std::string, std::string>> names_;
};

/// Colours count by their alpha, so that what cannot be seen does not tint its neighbours.
Color32 Average(const Picture& picture, PixelRect block) {
  int64_t red = 0, green = 0, blue = 0, alpha = 0;
  for (int y = block.y; y < block.y + block.height; ++y) {
    for (int x = block.x; x < block.x + block.width; ++x) {
      const Color32 pixel = picture.At(x, y);
      red += pixel.r * pixel.a;
      green += pixel.g * pixel.a;
      blue += pixel.b * pixel.a;
      alpha += pixel.a;
    }
  }
  // The count is 0 for a fully transparent block, and the mean is then 0 instead of a division by
  // zero. An opaque red pixel beside a clear green one gives red 255 * 255 / 255 = 255, green 0
  // and alpha 255 / 2 = 127.
  const auto mean = [](int64_t sum, int64_t count) { return static_cast<uint8_t>(count ? sum / count : 0); };
  return {mean(red, alpha), mean(green, alpha), mean(blue, alpha), mean(alpha, int64_t{block.width} * block.height)};
}

Picture Shrink(const Picture& picture, PixelRect area, int divisor) {
  Picture small = Picture::Filled(std::max(area.width / divisor, 1), std::max(area.height / divisor, 1), {});
  for (int y = 0; y < small.height; ++y) {
    // Edges are scaled from the index, not stepped by the divisor, so the blocks cover the area
    // without gaps even when it does not divide evenly. Ten pixels reduced by 4 give two blocks, 0
    // to 5 and 5 to 10; three pixels give one, 0 to 3, since a side is at least 1.
    const int bottom = y * area.height / small.height, top = (y + 1) * area.height / small.height;
    for (int x = 0; x < small.width; ++x) {
      const int left = x * area.width / small.width, right = (x + 1) * area.width / small.width;
      small.At(x, y) = Average(picture, {area.x + left, area.y + bottom, right - left, top - bottom});
    }
  }
  return small;
}

Picture Shrink(const Texture2D& texture, int divisor) {
  return Shrink(texture.GetPicture(), {0, 0, texture.Width(), texture.Height()}, divisor);
}

/// One picture for each of the atlas's entries.
std::vector<Picture> Shrink(const SpriteAtlas& atlas, int divisor) {
  // Several entries can lie on one page, whose picture is then fetched only once.
  std::map<Ref<Texture>, Picture> pages;
  std::vector<Picture> pictures;
  for (const SpriteAtlas::Entry& entry : atlas.Entries()) {
    const auto [page, isNew] = pages.try_emplace(entry.data.texture);
    if (isNew) page->second = Cast<Texture2D>(entry.data.texture.Get())->GetPicture();
    const Rect& rect = entry.data.textureRect;
    // Pushed in the order of Entries(), because PublishMinimal pairs pictures and entries by
    // index.
    pictures.push_back(Shrink(page->second, {int(rect.x), int(rect.y), int(rect.width), int(rect.height)}, divisor));
  }
  return pictures;
}

// The catalog owns the texture as an unlisted object until its own destructor runs, so the
// reference outlives the Archives that it is added to.
Texture2D& MakeTexture(Context& context, const Picture& picture) {
  auto& texture = context.assets.MakeUnlisted<Texture2D>();
  std::ignore = texture.LoadImageToStore(EncodePng(picture));
  return texture;
}

SpriteAtlas& MakeReducedAtlas(Context& context, const SpriteAtlas& atlas) {
  // A copy, so that the full-size atlas keeps its own borders and scale.
  std::vector<SpriteAtlas::Entry> entries = atlas.Entries();
  // With larger pixels, a reduced sprite and its borders take the room of the real ones.
  for (SpriteAtlas::Entry& entry : entries) {
    entry.data.border = entry.data.border / float{kReducedBy};
    // A sprite 64 pixels wide at 100 pixels per unit measures 0.64 units; reduced, it has 16
    // pixels at 25 per unit, again 0.64. A border of 8 pixels becomes 2, which is 0.08 units
    // either way.
    entry.data.pixelsPerUnit /= kReducedBy;
  }
  PlaceOnPages(context, Shrink(atlas, kReducedBy), entries);
  auto& reduced = context.assets.MakeUnlisted<SpriteAtlas>();
  reduced.SetEntries(std::move(entries));
  return reduced;
}

// Looks at the first object only, so an asset that stores a texture and then its sprite counts as
// a texture. Null for a name without objects.
template <class T>
T* ObjectOf(const SourceAsset& asset) {
  return asset.objects.empty() ? nullptr : Cast<T>(asset.objects.front().Get());
}

/// The textures and atlases of the bundles that a list names, each in full or by its beginning and "*".
std::vector<const SourceAsset*> PicturesMatching(Context& context, const JsonNode& patterns) {
  std::vector<const SourceAsset*> found;
  for (const JsonNode& pattern : patterns.Items()) {
    const std::string_view text = pattern.Text();
    // Below later cuts this folder off by its length alone, so each pattern has to start with it.
    // A "*" counts only at the end, and what precedes it is a plain prefix: one ending in "shop*"
    // takes a bundle "shopping" too.
    if (!text.starts_with(UILods::kRealFolder)) pattern.Fail("expected a bundle below \"{}\"", UILods::kRealFolder);
    // Counted for each pattern, so one that finds nothing fails even if others found pictures. An
    // asset that two patterns match is listed twice, and Archives keeps the first.
    const size_t before = found.size();
    for (const SourceAsset* asset : context.assets.All()) {
      const bool matches =
          text.ends_with('*') ? asset->bundle.starts_with(text.substr(0, text.size() - 1)) : asset->bundle == text;
      if (matches && (ObjectOf<Texture2D>(*asset) || ObjectOf<SpriteAtlas>(*asset))) found.push_back(asset);
    }
    if (found.size() == before) pattern.Fail("there are no pictures in \"{}\"", text);
  }
  return found;
}

// Exchanges the leading real folder for another and keeps the rest of the path.
std::string Below(std::string_view folder, std::string_view bundle) {
  return fmt::format("{}{}", folder, bundle.substr(UILods::kRealFolder.size()));
}

LzmaItem Publish(Context& context, std::string_view name, Bytes file) {
  // Read before the file is moved away on the next line.
  const auto size = static_cast<int32_t>(file.size());
  return {std::string(name), context.Publish(name, std::move(file)), size};
}

LzmaItem PublishReduced(Context& context, std::string_view name, const JsonNode& patterns) {
  Archives archives;
  for (const SourceAsset* asset : PicturesMatching(context, patterns)) {
    // The path below the folder and the asset's name stay the same, so only the folder tells a
    // reduced picture from the real one.
    const std::string bundle = Below(UILods::kLodFolder, asset->bundle);
    if (const auto* atlas = ObjectOf<SpriteAtlas>(*asset)) {
      archives.Add(bundle, asset->name, MakeReducedAtlas(context, *atlas));
    } else {
      archives.Add(bundle, asset->name, MakeTexture(context, Shrink(*ObjectOf<Texture2D>(*asset), kReducedBy)));
    }
  }

  const std::map<std::string, Bytes> files = archives.Finish();
  std::vector<PackEntry> entries;
  for (const auto& [bundle, file] : files) entries.push_back({bundle, file});
  LzmaItem row = Publish(context, name, WritePack(WritePackIndex(entries, NameLength::Int16)));
  for (const auto& [bundle, file] : files) row.abNameList.push_back(bundle);
  return row;
}

LzmaItem PublishMinimal(Context& context, const JsonNode& patterns) {
  Archives archives;
  for (const SourceAsset* asset : PicturesMatching(context, patterns)) {
    if (const auto* atlas = ObjectOf<SpriteAtlas>(*asset)) {
      const std::vector<Picture> pictures = Shrink(*atlas, kMinimalBy);
      for (size_t i = 0; i < pictures.size(); ++i) {
        // Without the atlas, a picture is found by its entry's name: an entry "coin" becomes
        // "coin.png" in the atlas's own bundle below the minimal folder.
        archives.Add(Below(UIMinLods::kFolder, asset->bundle), atlas->Entries()[i].name + ".png",
                     MakeTexture(context, pictures[i]));
      }
    } else {
      // Single textures share one bundle whatever folder they came from, so only their names tell
      // them apart: of two called "bg.png" the first found stays.
      archives.Add(Below(UIMinLods::kFolder, UIMinLods::rawimagesAbName), asset->name,
                   MakeTexture(context, Shrink(*ObjectOf<Texture2D>(*asset), kMinimalBy)));
    }
  }

  const std::map<std::string, Bytes> files = archives.Finish();
  // The payload is a count, then an id, an offset and a size for each bundle, then all files in
  // one run. Offsets count from the start of that run. Files of 100 and 50 bytes get offsets 0 and
  // 100; the table takes 4 + 2 * 12 = 28 bytes, so the second file starts at byte 128.
  ByteWriter table, data;
  table.Int32(static_cast<int32_t>(files.size()));
  for (const auto& [bundle, file] : files) {
    // The id points into the start-up string pool, so this has to happen before
    // Context::WriteSections writes the pool.
    table.Int32(context.StringId(bundle)).Int32(static_cast<int32_t>(data.View().size()));
    table.Int32(static_cast<int32_t>(file.size()));
    data.Append(file);
  }
  return Publish(context, UIMinLods::lzmaName, WritePack(table.Append(data.View()).View(), PackEncoding::Stored));
}

/// The game's own, or the one with the defaults.
template <class Setting>
Setting& SettingOf(Context& context) {
  // The object is the catalog's own, so a change made through the returned reference is seen by
  // whatever writes the settings later.
  const SourceAsset& asset = *context.assets.Find(kSettingsBundle, Setting::kAssetName);
  auto* setting = ObjectOf<Setting>(asset);
  if (!setting) throw SourceError(asset.file, fmt::format("expected a {}", Setting::kType.name));
  return *setting;
}

void AddTemplate(Context& context, UILodsSetting& setting, const JsonNode& name, std::string_view packName) {
  const SourceAsset& asset = context.assets.Named(name);
  if (asset.IsInPackage() || !ObjectOf<ObjectTemplate>(asset)) name.Fail("expected a template under content/");
  const UILodsSetting::PrefabItem wanted{context.StringId(asset.bundle), context.StringId(asset.name)};
  auto item = std::ranges::find_if(setting.prefabs, [&](const UILodsSetting::PrefabItem& each) {
    return each.abNameStrId == wanted.abNameStrId && each.assetNameStrId == wanted.assetNameStrId;
  });
  // A template has one item however many packs name it, and each pack adds its name to that item's
  // list. The iterator is taken from insert, which can invalidate the one that find_if gave.
  if (item == setting.prefabs.end()) item = setting.prefabs.insert(item, wanted);
  item->packageStrIdList.push_back(context.StringId(packName));
}

LzmaItem AddPack(Context& context, const JsonNode& pack) {
  pack.AllowOnly({"pictures", "templates", "background"});
  CheckPackName(pack);
  // The key "shop" gives "lzmas/lods/shop". The templates' items, the background list and the
  // published row all use this same text, which ties them together.
  const std::string name = "lzmas/lods/" + pack.Key();
  auto& setting = SettingOf<UILodsSetting>(context);
  // Reached only when there is a pack; an empty "packs" leaves the setting as it was imported.
  setting.isUse = true;
  for (const JsonNode& window : pack.ItemsOf("templates")) AddTemplate(context, setting, window, name);
  if (const auto background = pack.Find("background"); background && background->Bool()) {
    setting.stealLoadPackage.push_back(name);
  }
  return PublishReduced(context, name, pack.At("pictures"));
}

}  // namespace

void WriteLodPacks(Context& context) {
  // Without the list the settings stay untouched, and the section keeps the empty table from
  // Context's constructor.
  if (!context.tree.Has(kLodList)) return;
  const JsonNode root = context.tree.ReadJson(kLodList);
  root.AllowOnly({"packs", "minimal"});
  std::vector<LzmaItem> table;
  for (const JsonNode& pack : root.MembersOf("packs")) table.push_back(AddPack(context, pack));
  if (const std::optional<JsonNode> minimal = root.Find("minimal")) {
    SettingOf<UIMinLodsSetting>(context).isUse = true;
    table.push_back(PublishMinimal(context, *minimal));
  }
  context.SetSection(Context::Section::UILod, WritePackTable(table));
}

}  // namespace Quorvel::Pack
