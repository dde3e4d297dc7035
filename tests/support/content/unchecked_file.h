#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Quorvel {

/// Changes packed content so that the file `name` has a checksum that is a mere label, as another packer might give
/// it. Whatever a test then serves in its place gets as far as the file's reader. Gives the new content version.
std::string MakeUnchecked(const std::filesystem::path& cdnFolder, std::string_view name);
/// Spoils the file `name` where it is published, and names and lists it by the digest of the spoilt bytes: the content
/// network then serves what the tables promise, and it is no bundle. Gives the new content version.
std::string MakeSpoiltAtSource(const std::filesystem::path& cdnFolder, std::string_view name);

}  // namespace Quorvel
