/*
 * Computes MD5 digests and converts Base64 with OpenSSL, on data held in memory. DecodeBase64
 * removes white space and checks the shape before OpenSSL sees the text, then drops the bytes that
 * only padding produced.
 */
#include "platform/io/digests.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace {

constexpr size_t kGroupBytes = 3;
constexpr size_t kGroupCharacters = 4;
constexpr size_t kMaxPadding = 2;

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsBase64Digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

Md5Digest Md5(ByteSpan data) {
  Md5Digest digest{};
  if (!EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
    throw std::runtime_error("MD5 is not available");
  }
  return digest;
}

std::string Md5Hex(ByteSpan data) { return fmt::format("{:02x}", fmt::join(Md5(data), "")); }

std::string EncodeBase64(ByteSpan data) {
  // Rounds up to whole groups: 4 bytes need 2 groups, so 8 characters. EVP_EncodeBlock also writes
  // a closing zero, which falls on the string's own terminator.
  std::string text((data.size() + kGroupBytes - 1) / kGroupBytes * kGroupCharacters, '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
  return text;
}

Result<Bytes> DecodeBase64(std::string_view text) {
  std::string digits(text);
  std::erase_if(digits, IsWhiteSpace);
  // OpenSSL takes "=" for a zero digit wherever it stands, so the shape is checked here.
  const auto padding = std::find_if_not(digits.begin(), digits.end(), IsBase64Digit);
  const auto paddingSize = static_cast<size_t>(digits.end() - padding);
  // From the first character that is not a digit, only "=" may follow, at most twice.
  if (digits.size() % kGroupCharacters != 0 || paddingSize > kMaxPadding ||
      !std::all_of(padding, digits.end(), [](char c) { return c == '='; })) {
    return Failure{"the text is not valid Base64"};
  }
  Bytes bytes(digits.size() / kGroupCharacters * kGroupBytes);
  EVP_DecodeBlock(bytes.data(), AsBytes(digits).data(), static_cast<int>(digits.size()));
  // OpenSSL decodes padding as zero bytes. "TWFuTQ==" gives 6 bytes, of which 4 are data.
  bytes.resize(bytes.size() - paddingSize);
  return bytes;
}

}  // namespace Engine
