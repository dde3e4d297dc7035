#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/json/json.h"
#include "foundation/tables/host_choice.h"
#include "platform/objects/object.h"

namespace Quorvel {

class WebGLPlatSetting;

/// Answers which host and channel this build is for, which query addresses to ask, and carries login and logout to
/// the publisher's SDK. The host tests come from `HostChoice`. Main thread only.
class WebGLChannelAgent : public HostChoice {
 public:
  using TextCallback = std::function<void(const std::string&)>;

  /// Null before `Initialize`, and when the package has no setting.
  static inline Ref<WebGLPlatSetting> platSetting;
  /// The start-up root fills this in. It gives null until the query service has answered.
  static inline std::function<const JsonObject*()> getQueryAnswer;

  static inline TextCallback LoginEvent;
  static inline TextCallback LoginEvent2;
  static inline TextCallback LogoutEvent;
  static inline std::function<void(const std::vector<std::string>&)> FromJSCallbackEvent;

  static void Initialize();

  static bool IsQQ();
  static bool NeedSDK();
  static bool IsOpenProfile();

  /// That of the query answer once there is one; before, the channel SDK's or the setting's.
  static std::string GetChannelID();
  static std::string GetPkg();
  static std::string GetSdkConfigData();
  static std::string GetOSStr() { return "android"; }
  /// The style of the loading screen's background.
  static std::string GetUseBackType();
  static std::string GetUserDataPath();

  /// Saved fallback addresses first, each with the client's values filled in.
  static std::vector<std::string> GetQueryUrls();
  /// Empty when the build has none.
  static std::string GetAuditQueryUrl();
  /// Remembers the http and https addresses among `urls` for the next start. Null changes nothing.
  static void SaveFallbackUrl(const JsonArray* urls);
  static std::string GetFallbackUrlSaveKey();

  static void SetTargetFramerate(int fps);
  static float GetDevicePixelRatio();
  /// The first ratio that was ever seen on this device.
  static float GetDefaultPixelRatio();
  static void SetDevicePixelRatio(float ratio);
  static void SetDiskCacheMode(int cacheMode, int cacheInterval);

  static void Login(const std::string& userInfoJson);
  static void Logout(const std::string& userInfo);
  /// Takes a message of the SDK: a JSON array of a callback's name and its arguments.
  static void OnNavigaCallBack(const std::string& message);
  static void OnLogin(const std::string& result);
  static void OnLogin2(const std::string& result);
  static void OnLogout(const std::string& result);
  static void OnOtherCallback(const std::vector<std::string>& message);
};

}  // namespace Quorvel
