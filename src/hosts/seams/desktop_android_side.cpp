/*
 * Answers Android calls on a desktop by comparing class and method names. A static call is sorted
 * by class first and then by method, and a name that matches nothing ends in an `AndroidError`.
 * Calls on an object all succeed with an empty value. The brightness lives in this object, while
 * the device id and the notch height come from the stored settings.
 */
#include "hosts/seams/desktop_android_side.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/graphics/screen.h"
#include "platform/input/devices/text_input.h"
#include "platform/io/stored_settings.h"
#include "platform/math/random.h"
#include "platform/objects/loop/application.h"

namespace Quorvel {
namespace {

using namespace Engine;

constexpr std::string_view kDeviceTool = "com.velmora.android.DeviceTool";
constexpr std::string_view kClipboardTool = "com.velmora.android.ClipboardTool";
constexpr std::string_view kChannelAgent = "com.velmora.channel.ChannelAgent";
constexpr std::string_view kDeviceIdKey = "DeviceTool.device_id";
/// How many pixels at the top of the screen the desktop reports as unsafe, as a phone's notch; 0 by default.
constexpr std::string_view kNotchKey = "desktop_notch";

// Never returns, which lets callers with a result end on this call without a return statement.
[[noreturn]] void ThrowMissing(std::string_view className, std::string_view method) {
  throw AndroidError(fmt::format("{}.{} is not available on this device", className, method));
}

/// The safe area as x_y_width_height_screenWidth_screenHeight, measured from the top left.
std::string NotchScreenInfo() {
  const int width = Screen::Width(), height = Screen::Height();
  // The limits keep the safe height from going negative. On a screen of 1080 by 1920, a notch of
  // 80 gives "0_80_1080_1840_1080_1920"; a setting of 5000 is cut to 1920 and leaves a safe height
  // of 0.
  const int notch = std::clamp(StoredSettings::GetInt(kNotchKey), 0, height);
  return fmt::format("0_{}_{}_{}_{}_{}", notch, width, height - notch, width, height);
}

/// Random, so that it says nothing about the machine, and stored, so that it stays the same.
std::string DeviceId() {
  // The id is made on the first request only. If the key is removed from the settings, the next
  // request makes a different one.
  if (!StoredSettings::HasKey(kDeviceIdKey)) StoredSettings::SetString(kDeviceIdKey, Random::Guid());
  return StoredSettings::GetString(kDeviceIdKey);
}

HostValue CallClipboardTool(std::string_view method, HostArgs args) {
  if (method == "getTextClipboard") return Clipboard::GetText();
  // An unknown method is turned away before the clipboard is changed.
  if (method != "copyTextToClipboard") ThrowMissing(kClipboardTool, method);
  Clipboard::SetText(ArgAt(args, 0).AsString());
  return {};
}

}  // namespace

HostValue DesktopAndroidSide::OnStaticCall(std::string_view className, std::string_view method, HostArgs args) {
  if (className == kDeviceTool) return CallDeviceTool(method, args);
  if (className == kClipboardTool) return CallClipboardTool(method, args);
  // The channel agent has no other static method here. The number in the handle makes no
  // difference, since `OnCall` ignores its object.
  if (className == kChannelAgent && method == "getInstance") return AndroidObject{1};
  ThrowMissing(className, method);
}

HostValue DesktopAndroidSide::OnCall(AndroidObject, std::string_view, HostArgs) { return {}; }

HostValue DesktopAndroidSide::CallDeviceTool(std::string_view method, HostArgs args) {
  if (method == "getDeviceID") return DeviceId();
  if (method == "getNetworkAccessibility") return true;
  if (method == "isEmulator" || method == "UpdateApk") return false;
  if (method == "getScreenBrightness") return brightness;
  if (method == "getNotchScreenInfo") return NotchScreenInfo();

  if (method == "setScreenBrightness") {
    // Only remembered, so that `getScreenBrightness` returns what was set; the desktop's screen is
    // left as it is.
    brightness = ArgAt(args, 0).AsDouble();
  } else if (method == "finish") {
    Application::Quit();
  } else {
    ThrowMissing(kDeviceTool, method);
  }
  // Reached by the methods that only act; those that answer have returned above.
  return {};
}

}  // namespace Quorvel
