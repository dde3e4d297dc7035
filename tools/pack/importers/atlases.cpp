/*
 * Turns the pictures of bundles whose names end in "_atlas" into sprite atlases. DeclareAtlases
 * claims them and declares one atlas per bundle, then those that alias_atlases.json composes from
 * the same files. It has to run before DeclareAssets, which goes over the files still unclaimed.
 * Decoding and packing wait until ImportAtlas runs for a declared atlas; it reads pictures and
 * options and has PlaceOnPages fill in textures and rectangles.
 */
#include "tools/pack/importers/atlases.h"

#include "platform/assets/archive/archive_format.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "tools/pack/context.h"
#include "tools/pack/importers/atlas_pictures.h"
#include "tools/pack/importers/file_importers.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

using ArchiveFormat::LowerCase;

constexpr std::string_view kAtlasEnding = "_atlas";
constexpr std::string_view kAliasList = "alias_atlases.json";

/// Files by sprite name.
using SpriteFiles = std::map<std::string, std::string>;

void ImportAtlas(Context& context, const SpriteFiles& sprites, SourceAsset& asset) {
  std::vector<SpriteAtlas::Entry> entries;
  std::vector<Picture> pictures;
  for (const auto& [name, file] : sprites) {
    // Pictures and entries grow together, as PlaceOnPages matches them by position.
    pictures.push_back(ReadAtlasPicture(context, file));
    // The reference into the vector holds until the next entry is added, which is after its last
    // use.
    SpriteData& data = entries.emplace_back(SpriteAtlas::Entry{name, {.packed = true}}).data;
    if (const std::optional<JsonNode> options = context.tree.ReadOptions(file)) {
      JsonFields fields(context, *options);
      ReadSpriteOptions(fields, data);
      fields.Finish();
    }
  }

  // Runs after the options are read, so the texture and rectangle set here are final.
  if (const size_t pages = PlaceOnPages(context, pictures, entries); pages > 1) {
    context.Warn(asset.file, fmt::format("needs {} textures; it would load sooner if split", pages));
  }
  asset.Add<SpriteAtlas>().SetEntries(std::move(entries));
}

void DeclareAtlas(Context& context, std::string_view blamed, std::string_view bundle, SpriteFiles sprites) {
  // The importer holds its own copy of the sprite list, as it runs in a later step.
  context.assets.Declare(blamed, bundle, SpriteAtlasPools::imageAtlasName,
                         std::bind_front(ImportAtlas, std::ref(context), std::move(sprites)));
}

/// By bundle. Each picture keeps its name in the catalog, so that it can be given an asset id.
std::map<std::string, SpriteFiles> ClaimAtlasPictures(Context& context) {
  std::map<std::string, SpriteFiles> atlases;
  for (const std::string& file : context.tree.UnclaimedFiles(SourceTree::kContentFolder)) {
    const std::string bundle = AssetCatalog::BundleOf(file);
    if (!bundle.ends_with(kAtlasEnding) || !IsPictureFile(file)) continue;
    const std::string name = LowerCase(FileNameOf(file));
    // The sprite name ends at the first dot, in lower case: "Icon.Big.png" becomes "icon" and so
    // clashes with "icon.png".
    const auto [entry, isNew] = atlases[bundle].emplace(name.substr(0, name.find('.')), file);
    if (!isNew) throw SourceError(file, fmt::format("{} makes a sprite of the same name", entry->second));
    // Keeps later steps for unclaimed files from declaring the picture a second time.
    context.tree.Claim(file);
    context.assets.Declare(file, bundle, name);
  }
  return atlases;
}

std::string_view AliasBundleOf(const JsonNode& alias) {
  using A = WebGLAliasAtlas;
  constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
      {A::aliasAtlasName_Login, A::aliasAtlasAbName_Login},
      {A::aliasAtlasName_Xinshou0, A::aliasAtlasAbName_Xinshou0},
      {A::aliasAtlasName_MainUI, A::aliasAtlasAbName_MainUI},
      {A::aliasAtlasName_MainUITask, A::aliasAtlasAbName_MainUITask},
      {A::aliasAtlasName_ItemIcon, A::aliasAtlasAbName_ItemIcon},
      {A::aliasAtlasName_Common, A::aliasAtlasAbName_Common},
  };
  for (const auto& [name, bundle] : kAliases) {
    if (alias.Key() == name) return bundle;
  }
  alias.Fail("the shared atlases are Login, Xinshou0, MainUI, MainUITask, ItemIcon and Common");
}

/// Files by "bundle/sprite", for a list of such keys, each of which may end in "*".
SpriteFiles SpritesMatching(const std::map<std::string, SpriteFiles>& atlases, const JsonNode& patterns) {
  SpriteFiles found;
  for (const JsonNode& pattern : patterns.Items()) {
    const std::string_view text = pattern.Text();
    bool matches = false;
    for (const auto& [bundle, sprites] : atlases) {
      for (const auto& [name, file] : sprites) {
        const std::string key = bundle + "/" + name;
        // The pattern "item_atlas/sword*" takes "item_atlas/sword1", and a lone "*" takes every
        // sprite. The sprite's part of a key is in lower case, so a pattern must be too.
        if (text.ends_with('*') ? !key.starts_with(text.substr(0, text.size() - 1)) : key != text) continue;
        // Patterns may overlap; a key that was found before is kept once.
        found.emplace(key, file);
        matches = true;
      }
    }
    if (!matches) pattern.Fail("no atlas has a sprite \"{}\"", text);
  }
  return found;
}

void DeclareAliasAtlases(Context& context, const std::map<std::string, SpriteFiles>& atlases) {
  ByteWriter table;
  for (const JsonNode& alias : context.tree.ReadJson(kAliasList).Members()) {
    const std::string_view bundle = AliasBundleOf(alias);
    const SpriteFiles sprites = SpritesMatching(atlases, alias);
    // An entry of the table is the alias, its bundle, the number of sprites, then two ids for each
    // sprite.
    table.Int32(context.StringId(alias.Key())).Int32(context.StringId(bundle));
    table.Int32(static_cast<int32_t>(sprites.size()));
    // A copy is named by its key, which no other sprite has.
    for (const auto& [key, file] : sprites) table.Int32(context.StringId(key)).Int32(context.StringId(key));
    DeclareAtlas(context, kAliasList, bundle, sprites);
  }
  context.SetSection(Context::Section::AliasAtlas, table.Take());
}

}  // namespace

size_t PlaceOnPages(Context& context, std::span<const Picture> pictures, std::span<SpriteAtlas::Entry> entries) {
  std::vector<PixelSize> boxes;
  for (const Picture& picture : pictures) boxes.push_back(SizeWithMargin(picture));
  // Places come in the order of the boxes, so place i belongs to picture i and entry i, and the
  // two spans must be equally long. Without pictures there is no page, and the result is 0.
  const AtlasLayout layout = LayOutAtlas(boxes);
  for (size_t page = 0; page < layout.pages.size(); ++page) {
    auto& texture = context.assets.MakeUnlisted<Texture2D>();
    // Space that no picture covers stays transparent.
    Picture pixels = Picture::Filled(layout.pages[page].width, layout.pages[page].height, {0, 0, 0, 0});
    for (size_t i = 0; i < entries.size(); ++i) {
      const AtlasLayout::Place place = layout.places[i];
      if (place.page != page) continue;
      entries[i].data.texture = &texture;
      entries[i].data.textureRect = PasteWithMargin(pixels, pictures[i], place);
    }
    std::ignore = texture.LoadImageToStore(EncodePng(pixels));
  }
  return layout.pages.size();
}

void DeclareAtlases(Context& context) {
  // The claimed pictures come first, since the alias lists choose from them.
  const std::map<std::string, SpriteFiles> atlases = ClaimAtlasPictures(context);
  // A bundle enters the map together with a picture, so it has a first sprite to take the folder
  // from.
  for (const auto& [bundle, sprites] : atlases)
    DeclareAtlas(context, FolderOf(sprites.begin()->second), bundle, sprites);
  if (context.tree.Has(kAliasList)) DeclareAliasAtlases(context, atlases);
}

}  // namespace Quorvel::Pack
