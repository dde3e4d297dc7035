#pragma once

#include <string>
#include <string_view>

namespace Quorvel {

class ConstStringPool {
 public:
  /// Two digits for 0 to 99; any other number as it is.
  static std::string GetTimeIntern(int n);
};

class StringUtiltiy {
 public:
  /// Occurrences that do not overlap; 0 for an empty `match`.
  static int GetMatchStrCount(std::string_view content, std::string_view match);
};

}  // namespace Quorvel
