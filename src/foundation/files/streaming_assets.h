#pragma once

#include <string>

#include "foundation/text/string_map.h"

namespace Quorvel {

/// The files shipped in the package folder, by relative path. Nothing outside that folder can be reached.
class StreamingAssets {
 public:
  /// The file as ASCII, with "?" for any other byte; the empty text on any error.
  static std::string ReadAllText(const std::string& path);
  static bool Existed(const std::string& path);
  /// The names in a folder; "" is the package folder itself. Listed once, since the package never changes.
  static const StringSet& GetFilesInDir(const std::string& dir);
};

}  // namespace Quorvel
