#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Engine {

/// One picture of the emoji atlas.
struct EmojiInfo {
  enum Kind : int32_t { Normal = 1, Big = 2, Long = 4, IgnoreScale = 8 };

  /// More than any line holds. It bounds what a few characters of chat can grow into.
  static constexpr int32_t kMostPlaceholders = 64;

  /// Its bottom left corner and its size, in texture coordinates.
  float x = 0, y = 0, size_x = 0, size_y = 0;
  /// How many characters wide a long emoji is.
  int32_t emojiCount = 0;
  /// Bits of Kind.
  int32_t advanced = 0;

  bool IsNormalEmoji() const { return advanced & Normal; }
  bool IsBigEmoji() const { return advanced & Big; }
  bool IsLongEmoji() const { return advanced & Long; }
  bool IsIgnoreScale() const { return advanced & IgnoreScale; }
  /// How many characters stand for it in a text: at least one.
  int PlaceholderCount() const;
  /// The k-th cell of a long emoji: its cells, `size_x` a side, run left to right along a row of the atlas and on from
  /// the left of the next row up. None for a size outside (0, 1] or a first cell outside the atlas.
  std::optional<EmojiInfo> Cell(int k) const;
};

/// By name; case counts.
using EmojiTable = std::map<std::u16string, EmojiInfo, std::less<>>;

/// The text form is a header line and then one line for each emoji, with tabs between: a number that is not read, the
/// name, `emojiCount`, `x`, `y`, `size_x`, `size_y` and `advanced`. A bad line or a repeated name is logged and
/// skipped.
EmojiTable ReadEmojiTable(std::string_view text);
std::string WriteEmojiTable(const EmojiTable& table);

}  // namespace Engine
