#pragma once

#include <string>

namespace Engine {

/// The two folders the client lives in. Both are absolute and have no trailing slash; both are empty until set.
class Folders {
 public:
  /// Read-only content shipped with the app.
  static const std::string& Package();
  static void SetPackage(const std::string& path);

  /// Downloads and stored settings. It is created by the first write into it.
  static const std::string& Data();
  static void SetData(const std::string& path);

  /// "quorvel" under $XDG_DATA_HOME, or under ~/.local/share when that is not set.
  static std::string DefaultData();
};

}  // namespace Engine
