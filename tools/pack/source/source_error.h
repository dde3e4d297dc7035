#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

namespace Quorvel::Pack {

/// A mistake in the game's sources. Any part of the packer may throw it; it ends the run before anything is written.
class SourceError : public std::runtime_error {
 public:
  /// `file` is relative to the source folder. `place` is a line or a JSON path, and may be empty.
  SourceError(std::string_view file, std::string_view place, std::string_view reason)
      : std::runtime_error(fmt::format("{}: {}{}{}", file, place, place.empty() ? "" : ": ", reason)) {}
  SourceError(std::string_view file, std::string_view reason) : SourceError(file, {}, reason) {}
};

}  // namespace Quorvel::Pack
