#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hosts/android/channel_user_info.h"
#include "platform/objects/callbacks/listeners.h"

namespace Quorvel {
class AndroidListener;
}

namespace Velmora {

/// What the channel's SDK reports. Raised on the main thread, from the pass of `SdkScheduler`.
struct ChannelAgentEvent {
  static inline Listeners<bool> InitializedEvent;
  static inline Listeners<const std::string&> LoginEvent;
  static inline Listeners<const std::string&> ReserveEvent;
  static inline Listeners<> LogoutEvent;
  static inline Listeners<> ExitEvent;
  static inline Listeners<bool, const std::string&> PayEvent;
};

/// The SDK of the distribution channel, on the Android side. Each call throws `AndroidError` when that side cannot
/// make it. Main thread only.
class ChannelAgent {
 public:
  static constexpr std::string_view kAndroidClass = "com.velmora.channel.ChannelAgent";

  static std::string GetChannelID();
  static std::string GetAgentID();
  static std::string GetInitUrl();
  static std::string GetInitData();
  /// No channel obscures the package's files at present.
  static std::string GetEncryptKey() { return {}; }

  static void Initialize();
  static void Login(const ChannelUserInfo& userInfo);
  static void Reserve(const std::string& reserveContent);
  static void Logout(const ChannelUserInfo& userInfo);
  static void Pay(const ChannelUserInfo& userInfo, const std::string& orderID, const std::string& productID,
                  double amount);

  static void ReportEnterZone(const ChannelUserInfo& userInfo);
  static void ReportCreateRole(const ChannelUserInfo& userInfo);
  static void ReportLoginRole(const ChannelUserInfo& userInfo);
  static void ReportLogoutRole(const ChannelUserInfo& userInfo);
  static void ReportLevelUp(const ChannelUserInfo& userInfo);
};

struct DialogManager {
  /// A listener for an Android dialog, which calls `callback` on the main thread when the player has chosen.
  static std::shared_ptr<Quorvel::AndroidListener> DialogListener(std::function<void()> callback);
};

}  // namespace Velmora
