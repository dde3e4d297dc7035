#include "foundation/text/decode_utility.h"

#include <charconv>

#include "platform/canvas/text/utf16.h"
#include "platform/io/digests.h"
#include "platform/objects/log.h"
#include "platform/objects/object.h"

namespace Quorvel {

std::string DecodeUtility::DecodeBase64(std::string_view answer, std::string_view key) {
  const Result<Bytes> bytes = Engine::DecodeBase64(answer);
  // The service scrambles UTF-16 units, not bytes.
  std::u16string text = bytes ? ToUtf16(AsText(*bytes)) : u"";
  if (text.empty() || text[0] < '0' || text[0] > '9') {
    Log::Error("Base64Decode fail:{}", bytes ? ToUtf8(text.substr(0, 1)) : bytes.Error());
    return {};
  }
  text.erase(0, 1 + text[0] - '0');

  const std::u16string keyUnits = ToUtf16(key);
  if (keyUnits.empty()) return {};
  for (size_t i = 0; i < text.size(); ++i) text[i] ^= keyUnits[i % keyUnits.size()];
  return ToUtf8(text);
}

std::string DecodeUtility::UrlDecode(std::string_view text) {
  constexpr size_t kEscapeSize = 3;
  std::string decoded;
  while (!text.empty()) {
    uint8_t code = 0;
    const bool isEscape =
        text[0] == '%' && text.size() >= kEscapeSize &&
        std::from_chars(&text[1], text.data() + kEscapeSize, code, 16).ptr == text.data() + kEscapeSize;
    if (isEscape) {
      decoded += ToUtf8(std::u16string(1, code));
    } else {
      decoded += text[0];
    }
    text.remove_prefix(isEscape ? kEscapeSize : 1);
  }
  return decoded;
}

}  // namespace Quorvel
