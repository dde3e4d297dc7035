#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Quorvel {

/// The content network's two addresses and the one in force. Failures switch between them; while the backup is in
/// force, a marker file on the primary is tried every ten seconds.
class WebGLUpdateUrl {
 public:
  using SetDataCdn = std::function<void(const std::string& dataAddress)>;

  /// The backup may be empty. `setDataCDNFunc` tells the host of every change.
  static void Init(std::string updateUrl1, std::string updateUrl2, SetDataCdn setDataCDNFunc);
  static void Update();
  static void OnGameStop();

  static void SetCurUpdateUrl(std::string url);
  /// Ignores a failure that does not lie on the address in force, so a burst of them switches once.
  static void SwitchUpdateUrl(std::string_view failUrl);

  static const std::string& UpdateUrl1();
  static const std::string& UpdateUrl2();
  static const std::string& GetUpdateUrl() { return curUpdateUrl; }
  static void SetAssetVersion(std::string version) { assetVersion = std::move(version); }
  static const std::string& GetAssetVersion() { return assetVersion; }

  /// Read it anew for each attempt. Change it only through SetCurUpdateUrl.
  static inline std::string curUpdateUrl;
  static inline std::string assetVersion;
};

}  // namespace Quorvel
