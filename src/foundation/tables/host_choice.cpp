#include "foundation/tables/host_choice.h"

#include <algorithm>

namespace Quorvel {

std::string_view ToString(WebGLPlatType host) {
  const auto index = static_cast<size_t>(host);
  return index < kPlatTypeNames.size() ? kPlatTypeNames[index] : "";
}

std::optional<WebGLPlatType> ParsePlatType(std::string_view name) {
  const auto match = std::ranges::find(kPlatTypeNames, name);
  if (match == kPlatTypeNames.end()) return std::nullopt;
  return static_cast<WebGLPlatType>(match - kPlatTypeNames.begin());
}

}  // namespace Quorvel
