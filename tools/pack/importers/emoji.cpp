#include "tools/pack/importers/emoji.h"

#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "tools/pack/context.h"
#include "tools/pack/importers/atlas_pictures.h"
#include "tools/pack/output/bundles.h"
#include "tools/pack/source/json_fields.h"
#include "ui/graphics/text/rgui_emoji_texts.h"
#include "widgets/emoji/emoji_mesh.h"

namespace Quorvel::Pack {
namespace {

/// What may stand beside an emoji's picture.
struct EmojiOptions {
  std::string name;
  bool big = false;
  /// More than one makes it a long emoji.
  int32_t cells = 1;
  bool ignoreScale = false;

  void Describe(Fields& f) {
    f.Field("name", name);
    f.Field("big", big);
    f.Field("cells", cells);
    f.Field("ignoreScale", ignoreScale);
  }

  int32_t Kind() const {
    const int32_t kind = cells > 1 ? EmojiInfo::Long : (big ? EmojiInfo::Big : EmojiInfo::Normal);
    return ignoreScale ? kind | EmojiInfo::IgnoreScale : kind;
  }
};

struct Emoji {
  std::string file;
  Picture picture;
  EmojiOptions options;
};

Emoji ReadEmoji(Context& context, const std::string& file) {
  const std::string_view fileName = FileNameOf(file);
  EmojiOptions options{std::string(fileName.substr(0, fileName.rfind('.')))};
  if (const std::optional<JsonNode> json = context.tree.ReadOptions(file)) JsonFields(context, *json).Read(options);

  if (options.name.empty() || options.name.starts_with('!') ||
      options.name.find_first_of("<[]\t\r\n") != std::string::npos) {
    throw SourceError(file, "an emoji's name may not be empty, start with \"!\" or hold <, [, ], tabs or line breaks");
  }
  if (options.cells < 1 || options.cells > EmojiInfo::kMostPlaceholders) {
    throw SourceError(file, fmt::format("an emoji has 1 to {} cells", EmojiInfo::kMostPlaceholders));
  }
  return {file, ReadAtlasPicture(context, file), options};
}

EmojiTable DeclareAtlas(Context& context, std::span<const Emoji> emoji) {
  const std::string_view folder = FolderOf(emoji.front().file);
  std::vector<PixelSize> boxes;
  for (const Emoji& each : emoji) boxes.push_back(SizeWithMargin(each.picture));
  const AtlasLayout layout = LayOutAtlas(boxes);
  if (layout.pages.size() > 1) {
    throw SourceError(folder, fmt::format("the emoji must fit one texture of {} pixels a side", layout.kMaxPageSide));
  }

  EmojiTable table;
  Picture page = Picture::Filled(layout.pages.front().width, layout.pages.front().height, Color32::Clear());
  for (size_t i = 0; i < emoji.size(); ++i) {
    const auto& [file, picture, options] = emoji[i];
    const Rect at = PasteWithMargin(page, picture, layout.places[i]);
    const EmojiInfo info{at.x / page.width,       at.y / page.height, at.width / page.width,
                         at.height / page.height, options.cells,      options.Kind()};
    if (!table.emplace(ToUtf16(options.name), info).second) throw SourceError(file, "another emoji has this name");
  }
  SourceAsset& atlas = context.assets.Declare(folder, RGUIEmojiTexts::kAtlasBundle, RGUIEmojiTexts::kAtlas);
  std::ignore = atlas.Add<Texture2D>().LoadImageToStore(EncodePng(page));
  return table;
}

}  // namespace

void DeclareEmoji(Context& context) {
  std::vector<Emoji> emoji;
  for (const std::string& file : context.tree.UnclaimedFiles(SourceTree::kContentFolder)) {
    if (AssetCatalog::BundleOf(file) != RGUIEmojiTexts::kAtlasBundle || !IsPictureFile(file)) continue;
    emoji.push_back(ReadEmoji(context, file));
  }
  const EmojiTable table = emoji.empty() ? EmojiTable() : DeclareAtlas(context, emoji);
  context.assets.Declare("the emoji table", kSettingsBundle, RGUIEmojiTexts::kTable).Add<TextAsset>().text =
      WriteEmojiTable(table);
  // The same table as a setting asset, for the classic texts.
  auto& classic =
      context.assets.Declare("the emoji table", kSettingsBundle, EmojiTexts::kTableAsset).Add<EmojiTableObject>();
  for (const auto& [name, info] : table) classic.emojiInfoTabs.push_back({ToUtf8(name), info});
  classic.emojiCount = static_cast<int32_t>(classic.emojiInfoTabs.size());
}

void DeclareEmojiMaterial(Context& context) {
  constexpr std::string_view kName = RGUIEmojiTexts::kMaterial;
  if (context.assets.Find(kSettingsBundle, kName)) return;
  context.assets.Declare(kName, kSettingsBundle, kName).Add<Material>(Shader::Find(kEmojiShader));
}

}  // namespace Quorvel::Pack
