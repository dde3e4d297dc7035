#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/seams/host_value.h"
#include "platform/math/rect.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// What the client runs on inside its host: the platform, the device's memory class and the screen's safe area.
/// The host's file cache is in `host_file_cache.h`, its other services in `host_services.h`. Main thread only.
class WebGLDevice {
 public:
  /// What the hosts call their platforms. Case matters.
  struct PlatformName {
    using Name = const std::string_view;
    static constexpr Name WxWindows = "windows", WxDevTools = "WxDevTools", WxIOS = "ios", WxAndroid = "android",
                          WxHarmony = "ohos";
    static constexpr Name JDIOS = "ios", JDAndroid = "android", JDHarmony = "ohos";
    static constexpr Name BiliGameIOS = "ios", BiliGameAndroid = "android", BiliGameHarmony = "ohos";
    static constexpr Name KwaiIOS = "ios", KwaiAndroid = "android", KwaiHarmony = "ohos";
    static constexpr Name GameBox4399IOS = "ios", GameBox4399Android = "android";
    static constexpr Name ByteGameIOS = "ios", ByteGameAndroid = "android";
    static constexpr Name MgcIOS = "iOS", MgcAndroid = "android";
    static constexpr Name AlipayIOS = "iOS", AlipayAndroid = "Android", AlipayPC = "Browser";
    static constexpr Name iosWeb = "iosWeb", androidWeb = "androidWeb", pcWeb = "pcWeb";
    static constexpr Name Android = "android", iOS = "iOS", WindowsEditor = "WindowsEditor",
                          WindowsPlayer = "WindowsPlayer";
  };

  /// Empty on a mini-game host until its SDK has told.
  static inline std::string platform;

  /// Raised by the ByteGame host when the game is shown again.
  static inline std::function<void()> FromByteGameShowWithDict;
  static inline std::function<void(const std::vector<std::string>&)> FromByteGameOnShow;
  /// Script functions that the host calls when its page gains or loses focus.
  static inline HostCallback luaFocus, byteLuaFocus, kwaiLuaFocus;

  /// After `WebGLChannelAgent::Initialize`.
  static void Initialize();
  static bool IsInitialized();
  static void OnGameStop();

  /// Tells the memory service how much this kind of device can take.
  static void CalcMemoryCapacity();
  static bool IsLowMem();
  /// Keeps a mobile page running when hidden, for the agents that the build setting lists.
  static void FlushRunInBackground(std::string_view agentId);

  static bool IsWeb() { return IsMobileWeb() || IsPCWeb(); }
  static bool IsMobileWeb() { return IsIosWeb() || IsAndroidWeb(); }
  static bool IsPCWeb();
  static bool IsIosWeb();
  static bool IsAndroidWeb();
  static bool IsIosWx();
  static bool IsAndroidWx();
  static bool IsHarmonyWx();
  static bool IsWindowsWx();
  static bool IsAndroidByteGame();
  static bool IsIosByteGame();
  static bool IsAndroidMgc();
  static bool IsIosMgc();
  static bool IsIosAlipay();
  static bool IsAndroidAlipay();
  static bool IsPCAlipay();
  static bool IsAndroidJD();
  static bool IsIosJD();
  static bool IsAndroidBiliGame();
  static bool IsIosBiliGame();
  static bool IsAndroidKwai();
  static bool IsIosKwai();
  static bool IsIos4399();
  static bool IsAndroid4399();
  static bool IsUseDXT() { return IsWindowsWx(); }
  static bool IsCloudTest() { return false; }

  static const std::string& GetDeviceModel();
  static const std::string& GetDeviceSystem();
  /// The part of the screen that no notch or bar covers, with y counted from the top.
  static void GetScreenSafeArea(Rect& area, int& resolutionWidth, int& resolutionHeight);
  /// A host that reports no battery answers 0 at once.
  static void GetSystemBatteryAsync(std::function<void(int level)> callback);

  static void SetDataCDN(const std::string& url);
  /// Writes a text file into the data folder.
  static void SaveFile(const std::string& fileName, const std::string& text);
};

}  // namespace Quorvel
