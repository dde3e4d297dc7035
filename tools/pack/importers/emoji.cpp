#include "tools/pack/importers/emoji.h"

#include <algorithm>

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

/// The atlas is a grid of square cells: a picture in the middle of a cell, and a long emoji's picture cut into cells
/// that follow one another along a row and on from the left of the next row up, which is how the texts read them. Its
/// cells touch; the texts keep a sixty-fourth of a cell off each edge. A power of two of them to a row puts each edge
/// exactly where its texture coordinate says, which the texts need to find a long emoji's column.
class EmojiGrid {
 public:
  explicit EmojiGrid(std::span<const Emoji> emoji) {
    int cells = 0;
    for (const Emoji& each : emoji) {
      cell_ = std::max({cell_, each.picture.height, CeilDiv(each.picture.width, each.options.cells)});
      cells += each.options.cells;
    }
    while (perRow_ * perRow_ < cells) perRow_ *= 2;
  }

  int Side() const { return perRow_ * cell_; }

  /// Pastes the picture into the cells from `first` on, each slice in the middle of its cell, and gives its entry.
  EmojiInfo Paste(Picture& page, const Emoji& emoji, int first) const {
    const Picture& picture = emoji.picture;
    const int cells = emoji.options.cells;
    for (int k = 0; k < cells; ++k) {
      const int sliceLeft = picture.width * k / cells, sliceWidth = picture.width * (k + 1) / cells - sliceLeft;
      const int left = (first + k) % perRow_ * cell_ + (cell_ - sliceWidth) / 2;
      const int bottom = (first + k) / perRow_ * cell_ + (cell_ - picture.height) / 2;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < sliceWidth; ++x) page.At(left + x, bottom + y) = picture.At(sliceLeft + x, y);
      }
    }
    const auto atlas = [side = static_cast<float>(Side())](int pixels) { return static_cast<float>(pixels) / side; };
    if (cells > 1) {
      return {atlas(first % perRow_ * cell_),
              atlas(first / perRow_ * cell_),
              atlas(cell_),
              atlas(cell_),
              cells,
              emoji.options.Kind()};
    }
    // One cell: only its picture, so that a smaller one keeps its size beside the others.
    return {atlas(first % perRow_ * cell_ + (cell_ - picture.width) / 2),
            atlas(first / perRow_ * cell_ + (cell_ - picture.height) / 2),
            atlas(picture.width),
            atlas(picture.height),
            cells,
            emoji.options.Kind()};
  }

 private:
  static int CeilDiv(int a, int b) { return (a + b - 1) / b; }

  int cell_ = 1;
  int perRow_ = 1;
};

EmojiTable DeclareAtlas(Context& context, std::span<const Emoji> emoji) {
  const std::string_view folder = FolderOf(emoji.front().file);
  const EmojiGrid grid(emoji);
  if (grid.Side() > AtlasLayout::kMaxPageSide) {
    throw SourceError(folder,
                      fmt::format("the emoji must fit one texture of {} pixels a side", AtlasLayout::kMaxPageSide));
  }

  EmojiTable table;
  Picture page = Picture::Filled(grid.Side(), grid.Side(), Color32::Clear());
  int first = 0;
  for (const Emoji& each : emoji) {
    if (!table.emplace(ToUtf16(each.options.name), grid.Paste(page, each, first)).second) {
      throw SourceError(each.file, "another emoji has this name");
    }
    first += each.options.cells;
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
