/*
 * Puts a text interface on the platform's MD5 and Base64 routines, turning their failed results
 * into exceptions, and counts characters straight from UTF-8 bytes.
 */
#include "foundation/utilities/text_digests.h"

#include <stdexcept>

#include "platform/io/digests.h"
#include "platform/io/files.h"

namespace Quorvel {

using namespace Engine;

namespace {

// A digest that begins with the bytes d4 1d 8c d9 gives 0xd98c1dd4.
uint32_t Fold(ByteSpan data) { return ByteReader(Md5(data)).UInt32(); }

}  // namespace

uint32_t MD5::GetMD5FromString(std::string_view data) { return Fold(AsBytes(data)); }

uint32_t MD5::GetMD5FromFile(const std::string& filePath) {
  const Result<Bytes> content = ReadFile(filePath);
  if (!content) throw std::runtime_error("GetMD5FromFile fail:" + content.Error());
  return Fold(*content);
}

std::string MD52::GetMD5(std::string_view data) { return Md5Hex(AsBytes(data)); }

int32_t StringUtil::GetCharacterCount(std::string_view text) {
  int32_t count = 0;
  for (const uint8_t byte : AsBytes(text)) {
    // Continuation bytes look like 10xxxxxx and add nothing; a lead byte from 0xF0 starts a
    // four-byte sequence. A one-, a two- and a four-byte character thus count 1 + 1 + 2 = 4. The
    // text is not validated.
    const bool continuesCharacter = (byte & 0xC0) == 0x80;
    const bool startsSurrogatePair = byte >= 0xF0;
    if (!continuesCharacter) count += startsSurrogatePair ? 2 : 1;
  }
  return count;
}

std::string StringUtil::ToBase64Str(std::string_view text) { return EncodeBase64(AsBytes(text)); }

std::string StringUtil::FromBase64String(std::string_view base64Str) {
  const Result<Bytes> bytes = DecodeBase64(base64Str);
  if (!bytes) throw std::runtime_error(bytes.Error());
  return std::string(AsText(*bytes));
}

}  // namespace Quorvel
