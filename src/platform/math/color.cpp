/*
 * Parses a hex colour strictly: a missing '#', another length or a bad digit gives nullopt.
 */
#include "platform/math/color.h"

#include <charconv>

namespace Engine {

std::optional<Color32> ParseHexColor(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

  const size_t digits = text.size() <= 4 ? 1 : 2;
  uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * digits < text.size(); ++i) {
    const char* first = text.data() + i * digits;
    // Parsing stops at the first bad character, so a short stop means failure.
    if (std::from_chars(first, first + digits, channels[i], 16).ptr != first + digits) return std::nullopt;
    // Doubles the digit: 8 becomes 0x88, F becomes 255.
    if (digits == 1) channels[i] *= 0x11;
  }
  return Color32{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace Engine
