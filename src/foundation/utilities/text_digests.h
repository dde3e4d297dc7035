#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel {

/// The first four bytes of an MD5 digest, as a little-endian number.
class MD5 {
 public:
  static uint32_t GetMD5FromString(std::string_view data);
  /// Throws std::runtime_error when the file cannot be read.
  static uint32_t GetMD5FromFile(const std::string& filePath);
};

class MD52 {
 public:
  /// The whole digest, as 32 lower-case hexadecimal digits.
  static std::string GetMD5(std::string_view data);
};

class StringUtil {
 public:
  /// In UTF-16 code units, so a character beyond the basic plane counts twice.
  static int32_t GetCharacterCount(std::string_view text);
  static std::string ToBase64Str(std::string_view text);
  /// Throws std::runtime_error when the text is not Base64.
  static std::string FromBase64String(std::string_view base64Str);
};

}  // namespace Quorvel
