#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/result.h"

namespace Quorvel::Pack {

struct Summary {
  std::string version;
  size_t bundleCount = 0;
  size_t cdnBytes = 0;
  std::vector<std::string> warnings;
};

/// Turns a game's sources into `out`/package and `out`/cdn. Equal sources give equal bytes. A mistake is reported by
/// file, place and reason, and leaves the last good output as it is.
Engine::Result<Summary> PackGame(const std::filesystem::path& source, const std::filesystem::path& out);

}  // namespace Quorvel::Pack
