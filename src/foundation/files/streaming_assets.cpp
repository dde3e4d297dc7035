#include "foundation/files/streaming_assets.h"

#include <algorithm>
#include <filesystem>

#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/objects/object.h"

namespace Quorvel {
namespace {

StringSet ListFolder(const std::string& folder) {
  StringSet names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    names.insert(entry->path().filename().string());
  }
  return names;
}

}  // namespace

std::string StreamingAssets::ReadAllText(const std::string& path) {
  const std::optional<std::string> file = PathInside(Folders::Package(), path);
  std::string text = file ? ReadTextFile(*file).ValueOr({}) : "";
  std::ranges::replace_if(
      text, [](unsigned char byte) { return byte > 0x7F; }, '?');
  return text;
}

bool StreamingAssets::Existed(const std::string& path) {
  const std::filesystem::path file(path);
  return GetFilesInDir(file.parent_path().string()).contains(file.filename().string());
}

const StringSet& StreamingAssets::GetFilesInDir(const std::string& dir) {
  static StringMap<StringSet> folderLookup;
  const std::string folder = dir.empty() ? Folders::Package() : PathInside(Folders::Package(), dir).value_or("");
  const auto [entry, isNew] = folderLookup.try_emplace(folder);
  if (isNew) entry->second = ListFolder(folder);
  return entry->second;
}

}  // namespace Quorvel
