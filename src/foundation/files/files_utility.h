#pragma once

#include <string>
#include <string_view>

#include "platform/io/result.h"
#include "platform/objects/object.h"

namespace Quorvel {

class FilesUtility {
 public:
  /// Creates the folder that the file is to be in.
  static Result<> InsureDirectory(const std::string& filePath);
  static bool IsFileExists(const std::string& filePath);
  /// In whole "kb", in fractional "mb", or in bytes for any other unit; 0 for a missing file.
  static float GetFileSize(const std::string& filePath, std::string_view unit);
  static Result<> WriteAllText(const std::string& filePath, std::string_view text);
};

}  // namespace Quorvel
