/*
 * Takes web addresses apart with curl's URL parser and converts text to and from percent escapes.
 * Parse copies the parts it needs into a plain struct, so no curl handle outlives the call, and
 * the loopback check then works on the stored host without any name lookup.
 */
#include "platform/io/http/url.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace Engine {
namespace {

constexpr uint16_t kPlainPort = 80;
constexpr uint16_t kSecurePort = 443;

std::string Component(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK) return {};
  std::string component = text;
  curl_free(text);
  return component;
}

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

// The parser is the one that makes the requests, so a check on an address and the request agree on its host.
std::optional<Url> Url::Parse(std::string_view text) {
  // curl reads a C string and would stop at the NUL, so the text given and the text parsed would
  // differ.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  // The flag lets ws and wss through even when curl itself cannot run them; the scheme check below
  // narrows the choice again.
  if (curl_url_set(parsed.get(), CURLUPART_URL, std::string(text).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }

  Url url;
  url.scheme = Component(parsed.get(), CURLUPART_SCHEME);
  url.host = Component(parsed.get(), CURLUPART_HOST);
  if (url.host.empty() || !(url.IsHttp() || url.scheme == "ws" || url.scheme == "wss")) return std::nullopt;
  if (url.host.starts_with('[')) url.host = url.host.substr(1, url.host.size() - 2);

  const std::string port = Component(parsed.get(), CURLUPART_PORT);
  url.port = url.IsSecure() ? kSecurePort : kPlainPort;
  std::from_chars(port.data(), port.data() + port.size(), url.port);

  url.target = Component(parsed.get(), CURLUPART_PATH);
  if (const std::string query = Component(parsed.get(), CURLUPART_QUERY); !query.empty()) url.target += "?" + query;
  return url;
}

bool Url::IsLoopback() const {
  if (in_addr v4{}; inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    return ntohl(v4.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
  }
  if (in6_addr v6{}; inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return curl_strequal(host.c_str(), "localhost") != 0;
}

bool IsHttpUrl(std::string_view text) {
  const auto url = Url::Parse(text);
  return url && url->IsHttp();
}

std::string PercentEncode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    if (IsUnreserved(c)) {
      encoded += c;
    } else {
      fmt::format_to(std::back_inserter(encoded), "%{:02X}", static_cast<uint8_t>(c));
    }
  }
  return encoded;
}

std::string PercentDecode(std::string_view text) {
  constexpr size_t kEscapeSize = 3;
  std::string decoded;
  while (!text.empty()) {
    uint8_t byte = 0;
    // Both digits must be consumed: in "%4G" parsing stops after one, so the "%" is kept. Output
    // is not decoded again, so "%2541" gives "%41".
    const bool isEscape = text[0] == '%' && text.size() >= kEscapeSize &&
                          std::from_chars(&text[1], &text[1] + 2, byte, 16).ptr == &text[1] + 2;
    decoded += isEscape ? static_cast<char>(byte) : text[0];
    text.remove_prefix(isEscape ? kEscapeSize : 1);
  }
  return decoded;
}

}  // namespace Engine
