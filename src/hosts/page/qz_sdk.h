#pragma once

#include <functional>
#include <optional>
#include <string>

#include "foundation/json/json.h"
#include "platform/objects/component.h"

namespace Quorvel {

/// The publisher's SDK, which runs in the host page. Its results come back as messages that name a callback by id.
/// The handler and its callbacks outlive a restart. Main thread only.
class QZSDKManagerHandler : public Component {
  ENGINE_OBJECT(QZSDKManagerHandler, Component);

 public:
  using Callback = std::function<void(const std::string&)>;

  /// Makes the object if it is missing.
  static QZSDKManagerHandler& Instance();

  // These four do nothing unless the build setting has `needSDK`.

  /// Takes {"callbackId", "type", "res"}. The type "complete" calls the callback and keeps it, "delete" drops it, and
  /// any other does both.
  void GetQZCallbackResult(std::string_view message);
  /// The first callback stays.
  void SetNavigaCallBack(Callback callback);
  /// Without a callback, the SDK gets the empty id.
  void PostFunMessage(const std::string& function, const std::string& argument, Callback callback);
  void SetQueryData(const std::string& message);

  /// Null, with the reason logged, when the host's text is no JSON object. The next call then asks again.
  const JsonObject* GetSdkConfig();
  std::string GetSdkConfigJsonStr();
  /// While one callback waits, a second is not kept.
  void copyToClipboard(const std::string& text, Callback callback);
  void OpenWebView(const std::string& address);
  void SetCrashReportMsg(const std::string& message);
  /// Whether the mini game runs inside the QQ client.
  static bool IsQQ();

 private:
  void OnCreate() override;
  void OnDestroy() override;
  std::string GetCallbackId() const;

  std::optional<JsonObject> sdkConfig;
  StringMap<Callback> QZCallbackResultList;
};

}  // namespace Quorvel
