#pragma once

#include <string>

#include "platform/math/rect.h"
#include "platform/objects/object.h"

namespace Velmora {

/// Device services of the Android side. Each call throws `AndroidError` when that side cannot make it.
class DeviceTool {
 public:
  static constexpr std::string_view kAndroidClass = "com.velmora.android.DeviceTool";

  static std::string GetDeviceID();
  static bool GetNetworkAccessibility();
  static bool IsEmulator();
  static void Quit();

  static float GetScreenBrightness();
  static void SetScreenBrightness(float brightness);
  /// The area that no notch covers, with y counted from the bottom; all zero when the device does not say.
  /// Throws std::invalid_argument when what it says is not numbers.
  static void GetScreenSafeAreaFix(Rect& area, int& resolutionWidth, int& resolutionHeight);

  /// Hands over a package update, described in JSON. True when the Android side takes it on.
  static bool UpdateApk(const std::string& data);
  static void OpenWebView(const std::string& url, int type, const std::string& title);
};

}  // namespace Velmora
