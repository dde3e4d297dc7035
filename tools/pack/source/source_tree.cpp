/*
 * Gives access to the source files and remembers which were used. Every read passes through Read,
 * which claims the path, and UnclaimedFiles later lists what is left. Claims are compared as text,
 * so a file must be spelled the same way each time.
 */
#include "tools/pack/source/source_tree.h"

#include <algorithm>

#include "platform/io/files.h"

namespace Quorvel::Pack {

namespace fs = std::filesystem;

std::vector<std::string> SourceTree::UnclaimedFiles(std::string_view folder) const {
  std::vector<std::string> files;
  if (!fs::is_directory(root_ / folder)) return files;
  fs::recursive_directory_iterator entry(root_ / folder, fs::directory_options::follow_directory_symlink);
  for (; entry != fs::recursive_directory_iterator(); ++entry) {
    std::string path = entry->path().lexically_relative(root_).generic_string();
    if (FileNameOf(path).starts_with('.')) {
      // Keeps the walk out of folders such as ".git".
      entry.disable_recursion_pending();
    } else if (!entry->is_directory() && !claimed_.contains(path)) {
      files.push_back(std::move(path));
    }
  }
  // The file system lists entries in no fixed order.
  std::ranges::sort(files);
  return files;
}

bool SourceTree::Has(std::string_view path) const { return Engine::FileExists(FullPath(path)); }

Engine::Bytes SourceTree::Read(std::string_view path) {
  Claim(path);
  Engine::Result<Engine::Bytes> bytes = Engine::ReadFile(FullPath(path));
  if (!bytes) throw SourceError(path, bytes.Error());
  return *std::move(bytes);
}

JsonNode SourceTree::ReadJson(std::string_view path) {
  return JsonNode::Parse(Engine::AsText(Read(path)), std::string(path));
}

std::optional<JsonNode> SourceTree::ReadOptions(std::string_view path) {
  // For "a.png" this is "a.png.json".
  const std::string options = fmt::format("{}.json", path);
  return Has(options) ? std::optional(ReadJson(options)) : std::nullopt;
}

Engine::Bytes SourceTree::ReadNamedBy(const JsonNode& name) {
  // Normalized to match the claims: "../img/b.png" named in "maps/a.json" becomes "img/b.png".
  const std::string path = (fs::path(FolderOf(name.File())) / name.Text()).lexically_normal().generic_string();
  if (!Has(path)) name.Fail("there is no file {}", path);
  return Read(path);
}

std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return path.substr(0, slash == path.npos ? 0 : slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name.
std::string_view FileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

}  // namespace Quorvel::Pack
