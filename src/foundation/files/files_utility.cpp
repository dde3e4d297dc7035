#include "foundation/files/files_utility.h"

#include <filesystem>

#include "platform/io/files.h"

namespace Quorvel {

Result<> FilesUtility::InsureDirectory(const std::string& filePath) {
  const std::string folder = std::filesystem::path(filePath).parent_path().string();
  if (folder.empty()) return {};
  return CreateFolder(folder);
}

bool FilesUtility::IsFileExists(const std::string& filePath) { return FileExists(filePath); }

float FilesUtility::GetFileSize(const std::string& filePath, std::string_view unit) {
  constexpr uint64_t kKilobyte = 1024;
  const uint64_t bytes = FileSize(filePath).value_or(0);
  if (unit == "kb") return static_cast<float>(bytes / kKilobyte);
  if (unit == "mb") return static_cast<float>(bytes) / (kKilobyte * kKilobyte);
  return static_cast<float>(bytes);
}

Result<> FilesUtility::WriteAllText(const std::string& filePath, std::string_view text) {
  return WriteTextFile(filePath, text);
}

}  // namespace Quorvel
