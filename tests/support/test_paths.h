#pragma once

#include <filesystem>
#include <string_view>

namespace Engine {

/// The top of the checkout.
std::filesystem::path SourceFolder();
/// One of the programs of this build, such as "quorvel-pack".
std::filesystem::path ProgramPath(std::string_view name);

/// A new empty folder, removed with all it holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& inside) const { return path_ / inside; }

 private:
  std::filesystem::path path_;
};

}  // namespace Engine
