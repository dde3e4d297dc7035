#pragma once

#include <string>
#include <string_view>

// Text is UTF-8 everywhere but in layout and editing, whose indices count UTF-16 units.
namespace Engine {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

/// Whatever is not valid UTF-8 becomes the replacement character. The second form reuses the room of `out`.
std::u16string ToUtf16(std::string_view text);
void ToUtf16(std::string_view text, std::u16string& out);
/// Half a surrogate pair becomes the replacement character.
std::string ToUtf8(std::u16string_view text);
/// The character's bytes, for any value of up to 21 bits, as far as a four-byte lead reaches.
void AppendUtf8(char32_t code, std::string& out);

/// The character that starts at `index`. It is above U+FFFF exactly when it takes two units.
constexpr char32_t CodePointAt(std::u16string_view text, size_t index) {
  const char32_t unit = text[index];
  if (IsHighSurrogate(unit) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
    return 0x10000 + ((unit - 0xD800) << 10) + (text[index + 1] - 0xDC00);
  }
  return IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacementCharacter : unit;
}

}  // namespace Engine
