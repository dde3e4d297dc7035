#include "foundation/text/string_utility.h"

#include <fmt/format.h>

namespace Quorvel {

std::string ConstStringPool::GetTimeIntern(int n) { return fmt::format("{:02}", n); }

int StringUtiltiy::GetMatchStrCount(std::string_view content, std::string_view match) {
  if (match.empty()) return 0;
  int count = 0;
  for (size_t at = content.find(match); at != content.npos; at = content.find(match, at + match.size())) ++count;
  return count;
}

}  // namespace Quorvel
