#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Quorvel {

/// Changes packed content so that the file `name` has a checksum that is a mere label, as another packer might give
/// it. Whatever a test then serves in its place gets as far as the file's reader. Gives the new content version.
std::string MakeUnchecked(const std::filesystem::path& cdnFolder, std::string_view name);

}  // namespace Quorvel
