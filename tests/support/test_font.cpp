/*
 * Makes fonts for tests, either from the installed font file or from a table of equal boxes that
 * needs no file.
 */
#include "tests/support/test_font.h"

#include "platform/io/files.h"

namespace Engine {

Font& NewTestFont() {
  // Read once and shared by later calls; a failed read is remembered too.
  static const Result<Bytes> file = ReadFile(kTestFontPath);
  Font& font = *New<Font>();
  if (!file || !font.LoadOutlines(*file)) throw std::runtime_error(fmt::format("cannot load {}", kTestFontPath));
  return font;
}

Font& NewBoxFont(std::u32string_view characters) {
  std::vector<BitmapCharacter> table;
  for (const char32_t code : characters) table.push_back({code, {0, 0, 10, 10}, {0, 0, 1, 1}, 10});
  Font& font = *New<Font>();
  font.SetBitmapCharacters(10, {.ascent = 10, .height = 10}, std::move(table), nullptr);
  return font;
}

}  // namespace Engine
