#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/io/bytes.h"
#include "platform/io/result.h"

namespace Engine {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(ByteSpan data);
/// The digest as 32 lower-case hexadecimal digits.
std::string Md5Hex(ByteSpan data);

/// The standard alphabet, padded with "=", without line breaks.
std::string EncodeBase64(ByteSpan data);
/// Skips white space; refuses any other foreign character and wrong padding.
Result<Bytes> DecodeBase64(std::string_view text);

}  // namespace Engine
