/*
 * Converts between UTF-8 and the UTF-16 units that layout and editing count in. Going to UTF-16,
 * ASCII bytes are copied straight over and the rest goes through TakeCodePoint, which takes at
 * least one byte whatever it finds, so the loop ends on broken input too. Going back, each step
 * reads one whole character and appends its bytes.
 */
#include "platform/canvas/text/utf16.h"

#include <cstdint>

namespace Engine {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

/// Takes one character off the front of `text`. A broken sequence ends before the first byte that cannot belong to it.
char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  // 80 to BF only continue a character, C0 and C1 could only begin an overlong form, and leads
  // above F4 lie past the last code point.
  if (lead < 0xC2 || lead > 0xF4) return kReplacementCharacter;

  const int trailing = lead < 0xE0 ? 1 : (lead < 0xF0 ? 2 : 3);
  // Keeps the 5, 4 or 3 payload bits of the lead. E2 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t code = lead & (0x3F >> trailing);
  for (int i = 0; i < trailing; ++i) {
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacementCharacter;
    code = code << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }

  constexpr char32_t kLeastOfLength[] = {0, 0x80, 0x800, 0x10000};
  // The bytes are already taken here, so the overlong E0 80 80 yields one replacement character,
  // not three.
  const bool valid =
      code >= kLeastOfLength[trailing] && code <= kLastCodePoint && !IsHighSurrogate(code) && !IsLowSurrogate(code);
  return valid ? code : kReplacementCharacter;
}

}  // namespace

void AppendUtf8(char32_t code, std::string& out) {
  constexpr uint8_t kLeadOfLength[] = {0, 0xC0, 0xE0, 0xF0};
  int trailing = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
  out += static_cast<char>(kLeadOfLength[trailing] | code >> 6 * trailing);
  while (trailing-- > 0) out += static_cast<char>(0x80 | (code >> 6 * trailing & 0x3F));
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  ToUtf16(text, out);
  return out;
}

void ToUtf16(std::string_view text, std::u16string& out) {
  // No character takes more units than bytes, so the units go straight into room made once.
  out.resize(text.size());
  char16_t* at = out.data();
  while (!text.empty()) {
    if (const auto lead = static_cast<uint8_t>(text.front()); lead < 0x80) {
      *at++ = lead;
      text.remove_prefix(1);
      continue;
    }
    const char32_t code = TakeCodePoint(text);
    if (code < 0x10000) {
      *at++ = static_cast<char16_t>(code);
    } else {
      *at++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      *at++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
  }
  out.resize(at - out.data());
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t code = CodePointAt(text, i);
    AppendUtf8(code, out);
    // A whole pair took two units, so its second half is skipped.
    if (code > 0xFFFF) ++i;
  }
  return out;
}

}  // namespace Engine
