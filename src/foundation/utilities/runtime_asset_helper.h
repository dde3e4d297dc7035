#pragma once

#include <string>

namespace Engine {
class WebRequest;
}

namespace Quorvel {

/// File helpers for the scripts and the developer's tools. Taking any path is their purpose.
class RuntimeAssetHelper {
 public:
  /// Makes the folder of the file at `path`, with its parents.
  static void InsureDirectory(const std::string& path);
  /// Writes what a finished request downloaded to `path`, replacing the file. False when there is nothing to write or
  /// writing fails; nothing is logged.
  static bool TryWriteWebRequestData(const std::string& path, const Engine::WebRequest* request);
  /// Deletes a folder and everything in it, read-only files too. A link is removed itself and never followed, so
  /// what it points to stays. Each failure is logged, and the rest goes on.
  static void DeleteDirectory(const std::string& directoryPath);
  static void DeleteFile(const std::string& filePath);
};

}  // namespace Quorvel
