/*
 * Reads and writes the emoji table as tab-separated text, and places the cells of a long emoji in
 * the atlas. Reading cuts off one line at a time and peels fields from its front, so the order of
 * the reads in AddEntry is the order of the columns, and WriteEmojiTable has to keep to it.
 */
#include "widgets/emoji/emoji_table.h"

#include <charconv>
#include <cmath>

#include "platform/canvas/text/utf16.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"

namespace Engine {
namespace {

/// Takes what stands before the next separator off the text.
std::string_view TakeUntil(std::string_view& text, char separator) {
  // Without a separator `find` gives npos and the whole text is taken; the `min` then stops the
  // removal at the end.
  const std::string_view taken = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(taken.size() + 1, text.size()));
  return taken;
}

template <class T>
bool TakeNumber(std::string_view& line, T& value) {
  const std::string_view field = TakeUntil(line, '\t');
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The number must fill its field: "12x" and an empty field both fail.
  return error == std::errc{} && end == field.data() + field.size();
}

bool AddEntry(EmojiTable& table, std::string_view line) {
  TakeUntil(line, '\t');
  const std::string_view name = TakeUntil(line, '\t');
  EmojiInfo info;
  // The insertion stands last in the chain, so a line with a bad number adds nothing. A repeated
  // name keeps its first entry.
  return TakeNumber(line, info.emojiCount) && TakeNumber(line, info.x) && TakeNumber(line, info.y) &&
         TakeNumber(line, info.size_x) && TakeNumber(line, info.size_y) && TakeNumber(line, info.advanced) &&
         table.emplace(ToUtf16(name), info).second;
}

}  // namespace

int EmojiInfo::PlaceholderCount() const { return IsLongEmoji() ? Math::Clamp(emojiCount, 1, kMostPlaceholders) : 1; }

std::optional<EmojiInfo> EmojiInfo::Cell(int k) const {
  // The table comes from downloads and scripts: a cell wider than the atlas, or none, has no place in a row.
  if (!(size_x > 0 && size_x <= 1) || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  const int perRow = Math::FloorToInt(1 / size_x), first = Math::FloorToInt(x / size_x);
  if (first < 0 || first >= perRow) return std::nullopt;
  EmojiInfo cell = *this;
  cell.size_y = size_x;
  // With `size_x` 0.25 and `x` 0.5 a row has four cells and the first is number 2. Cells 0 and 1
  // stay on its row; cell 2 has `past` 0, so it lies at `x` 0 with `y` raised by 0.25.
  if (k < perRow - first) {
    cell.x = x + size_x * static_cast<float>(k);
    return cell;
  }
  const int past = k - (perRow - first);
  cell.x = size_x * static_cast<float>(past % perRow);
  cell.y = y + size_x * static_cast<float>(1 + past / perRow);
  return cell;
}

EmojiTable ReadEmojiTable(std::string_view text) {
  EmojiTable table;
  TakeUntil(text, '\n');
  for (int number = 2; !text.empty(); ++number) {
    std::string_view line = TakeUntil(text, '\n');
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty() && !AddEntry(table, line)) {
      Log::Error("[EmojiTexts] line {} of the emoji table is malformed or repeats a name", number);
    }
  }
  return table;
}

std::string WriteEmojiTable(const EmojiTable& table) {
  std::string text = "id\tname\tcount\tx\ty\twidth\theight\tkind\n";
  int id = 0;
  for (const auto& [name, e] : table) {
    text += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", ++id, ToUtf8(name), e.emojiCount, e.x, e.y, e.size_x,
                        e.size_y, e.advanced);
  }
  return text;
}

}  // namespace Engine
