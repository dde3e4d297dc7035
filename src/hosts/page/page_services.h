#pragma once

#include <functional>
#include <string>

#include "platform/objects/component.h"

// Services whose work lies with the host. Without one, a call does nothing and a query gives zero, false or no text.
namespace Quorvel {

/// The page's functions that are not the SDK's.
class WebGLJSUtility {
 public:
  static int WebJS_GetPlatformNameId();
  /// "pcWeb" without a page.
  static std::string GetPlatformName();
  static void WebJS_SetDevicePixelRatio(float scale);
  static float WebJS_GetDevicePixelRatio();
  /// Opens a developer console, whose script the page loads from the content network.
  static void WebJS_OpenConsole();

  static void WebJS_StartAutoTriggerGC();
  static void WebJS_GC(int value);

  // What these capture comes back as messages to `JsToEngine`.
  static void WebJS_OpenProfileGLRenderInfo();
  static void WebJS_StopProfileGLRenderInfo();
  static void WebJS_StartProfileFrameDebug();
  static void WebJS_StopProfileFrameDebug();
  static void WebJS_AddProfileFrameTag(int tag);
};

/// The mode for an app review, in which an interface of the host's takes the place of the game's.
class IosAuditMgr {
 public:
  using Callback = std::function<void(const std::string&)>;

  static void Startup();
  static void SendMsgToAuditUI(const std::string& json);
  /// Names who gets the review interface's messages.
  static void BindMsgCallback(Callback callback);
  /// Stops the drawing of the game's interface.
  static void SwitchToIosAuditUI();
  static bool GetReviewGUIIsTouchOnUI();
};

class MiGameHelper : public Component {
  ENGINE_OBJECT(MiGameHelper, Component);

 public:
  /// Asks the XIAOMI host to take its own loading screen away.
  static void HideCustomLoading();
};

/// Marks the object that the HwQuick host addresses. The client has nothing to do on it.
class RTSystemInfoGet : public Component {
  ENGINE_OBJECT(RTSystemInfoGet, Component);
};

/// The desktop game platform.
class PCPlatform {
 public:
  static void ThunderStartGameReport();
  static void ThunderEventReport(int reportActionType, const std::string& param);
  static std::string GetDesktopPath();
};

class WebGLAnalyzeAdapter {
 public:
  /// Whether the host's run-time analysis is on.
  static bool IsOpening();
};

}  // namespace Quorvel
