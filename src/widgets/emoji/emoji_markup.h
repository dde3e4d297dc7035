#pragma once

#include <vector>

#include "platform/canvas/text/rich_text.h"
#include "platform/canvas/text/text_settings.h"
#include "widgets/emoji/emoji_table.h"

// The markup of chat text:
//
//     [name]                        an emoji; [!name] is that text itself
//     <button><12>...</button>      a range to tap, with its index
//     <line>...</line>              an underlined range
//     <flash>...</flash>            a flashing range
//
// Any other label is left for the text generator. The text may come from other players: nothing in it is an error, and
// the work grows no faster than its length.
namespace Engine {

/// Stands in the laid-out string for an emoji, which is drawn in this glyph's box.
inline constexpr char16_t kEmojiChar = u'\u6CE2';

enum EmojiLayer : uint8_t { emojiLayer = 1, buttonLayer = 2, underLineLayer = 4, flashLayer = 8 };

/// What the markup says of one character.
struct CharInfo {
  uint8_t customLayer = 0;
  /// -1 outside such a range, and in a button range without an index.
  int32_t buttonIndex = -1;
  int32_t lineIndex = -1;
  EmojiInfo emoji;

  bool Has(EmojiLayer layer) const { return customLayer & layer; }
};

struct EmojiTextSetting {
  int fontSize = 0;
  float emojiScale = 1;
  float bigEmojiScale = 1;
  float longEmojiScale = 1;
  /// The ranges that an emoji inside them does not belong to. Entity texts never flash an emoji; classic ones never
  /// underline it, so that an underline stops on either side of it.
  uint8_t emojiDropsLayers = flashLayer;
  /// Entity texts read a button's index as up to nine digits; classic ones read any signed 32-bit number.
  bool isSignedButtonIndex = false;
  /// The largest size label an emoji gets. Classic texts write the scaled size as it is; the font bounds what it draws.
  int largestEmojiSize = 999;
};

/// The result of a parse: the string to lay out, and what each of its characters is. Which quad draws a character is
/// the text generator's to say, so the two cannot disagree, however the labels pair up.
class EmojiTextHandle {
 public:
  /// Spaces become no-break spaces. Without a table the content stays as it is, markup and all.
  void Parse(std::u16string_view content, const EmojiTable* table, const EmojiTextSetting& setting);
  /// Puts a line feed before each long emoji that a layout with these settings would split.
  void KeepLongEmojiWhole(TextGenerationSettings settings);
  void Clear();

  const std::u16string& Text() const { return text_; }
  const std::vector<CharInfo>& Chars() const { return chars_; }
  /// Where `KeepLongEmojiWhole` put a line feed: before these positions of the text as it was, ascending.
  const std::vector<int32_t>& LineFeedOffsets() const { return lineFeedOffsets_; }
  bool HasEmoji() const;
  /// For each placeholder, how many drawn characters come before it.
  std::vector<int32_t> GetEmojiIndex() const;
  /// The position of each drawn character, in drawing order: tabs, line feeds and labels that take effect are not
  /// drawn. `labels` is room to work in.
  void FindDrawn(std::vector<int32_t>& positions, std::vector<RichLabel>& labels) const;

 private:
  class Parser;

  std::u16string text_;
  std::vector<CharInfo> chars_;
  std::vector<int32_t> lineFeedOffsets_;
};

/// The size to draw an emoji at: the text's size times the scale of its kind, at most the setting's largest, or -1 for
/// the text's own size, which an emoji that ignores scales and a scale of exactly 1 keep.
int GetEmojiSize(const EmojiTextSetting& setting, const EmojiInfo& emoji);

/// The text without its "<size=N>" and "</size>" labels.
std::u16string WithoutSizeLabels(std::u16string_view text);

}  // namespace Engine
