#pragma once

#include <string>
#include <string_view>

namespace Quorvel {

/// Unscrambles the answer of the audit query service: `UrlDecode(DecodeBase64(answer, key))`.
class DecodeUtility {
 public:
  /// Undoes Base64, drops the filler that a leading digit counts, and XORs the rest with the repeating key.
  /// Gives the empty text for a malformed answer or an empty key.
  static std::string DecodeBase64(std::string_view answer, std::string_view key);

  /// Each "%xx" becomes the character with that code; escapes are not joined into UTF-8 sequences.
  static std::string UrlDecode(std::string_view text);
};

}  // namespace Quorvel
