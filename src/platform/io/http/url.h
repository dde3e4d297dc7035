#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// An http, https, ws or wss address, taken apart.
struct Url {
  /// Gives nothing for a malformed address or any other scheme.
  static std::optional<Url> Parse(std::string_view text);

  bool IsHttp() const { return scheme == "http" || scheme == "https"; }
  bool IsSecure() const { return scheme == "https" || scheme == "wss"; }
  /// The host is "localhost" or a numeric loopback address.
  bool IsLoopback() const;

  std::string scheme;  ///< Lower case.
  std::string host;    ///< An IPv6 address comes without its brackets.
  uint16_t port = 0;   ///< The scheme's own when the address names none.
  std::string target;  ///< Path and query; at least "/".
};

/// True for a well-formed http or https address.
bool IsHttpUrl(std::string_view text);

/// Escapes everything but letters, digits and "-._~", so that the text is safe as one value of a query.
std::string PercentEncode(std::string_view text);
/// Turns each "%xx" into its byte. Anything else, "+" and broken escapes included, stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace Engine
