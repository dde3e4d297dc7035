#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/bytes.h"
#include "tools/pack/source/json_node.h"

namespace Quorvel::Pack {

/// The game's source folder. Paths are relative to it, with "/" between folders.
///
/// A file is claimed by reading it. One that nobody has claimed in the end is reported, since it is most likely a slip.
class SourceTree {
 public:
  static constexpr std::string_view kPackageFolder = "package";
  static constexpr std::string_view kContentFolder = "content";
  static constexpr std::string_view kScriptFolder = "scripts";

  explicit SourceTree(std::filesystem::path root) : root_(std::move(root)) {}

  /// The files below a folder that nobody has claimed yet, sorted. Names that begin with "." do not count.
  std::vector<std::string> UnclaimedFiles(std::string_view folder) const;
  bool Has(std::string_view path) const;
  /// For libraries that open files themselves.
  std::filesystem::path FullPath(std::string_view path) const { return root_ / path; }

  /// Keeps a file from being taken for an asset of its own, before it is read.
  void Claim(std::string_view path) { claimed_.emplace(path); }
  Engine::Bytes Read(std::string_view path);
  JsonNode ReadJson(std::string_view path);
  /// What "name.json" beside a file says about importing it, if that exists.
  std::optional<JsonNode> ReadOptions(std::string_view path);
  /// Reads the file that a JSON text names, relative to the JSON file's folder.
  Engine::Bytes ReadNamedBy(const JsonNode& name);

 private:
  std::filesystem::path root_;
  std::set<std::string, std::less<>> claimed_;
};

/// "a/b" and "c.png" of "a/b/c.png".
std::string_view FolderOf(std::string_view path);
std::string_view FileNameOf(std::string_view path);

}  // namespace Quorvel::Pack
