/*
 * Finds out which platform the client runs on and derives from it the mobile flags, the memory
 * class, background running and the usable screen area. Initialize reads the platform name first,
 * because the platform tests compare that shared name together with the host type. The memory
 * class is stored in WebGLMemory, where the low-memory question reads it back. The remaining
 * functions handle battery level, content address and file saving, with differences by host.
 */
#include "hosts/device/webgl_device.h"

#include <algorithm>

#include "foundation/tables/system_infos.h"
#include "hosts/android/device_tool.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/page/page_services.h"
#include "hosts/seams/host_page.h"
#include "loading/residency/memory.h"
#include "platform/graphics/screen.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/machine.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/application.h"

namespace Quorvel {
namespace {

using enum WebGLPlatType;
using Name = WebGLDevice::PlatformName;

// Shares of the screen's height that are kept clear on hosts that report no safe area.
constexpr float kTopMargin = 0.02f;
constexpr float kHwQuickBottomMargin = 0.03f;
constexpr float kMobileWebBottomMargin = 0.07f;
// In the units of the reported area; it is cut from one edge, so it is added to y and taken from
// the height.
constexpr float kNotchClearance = 10;

bool isInitialized = false;
// This and the system name are filled only in the last branch of ReadPlatform, so they stay empty
// on hosts whose name comes from the page.
std::string deviceModel;
std::string deviceSystem;

// Both parts must match: the right platform name under another host type gives false.
bool On(WebGLPlatType host, std::string_view platform) {
  return HostChoice::platType == host && WebGLDevice::platform == platform;
}

/// Alipay tells its platform late, so a question that comes too early is worth a line.
bool OnAlipay(std::string_view platform, std::string_view asker) {
  if (HostChoice::IsAlipay() && WebGLDevice::platform.empty()) Log::Error("[{}] 平台还没有值，请检查:", asker);
  return On(Alipay, platform);
}

bool Lists(const std::vector<std::string>& ids, std::string_view id) { return std::ranges::find(ids, id) != ids.end(); }

void ReadPlatform() {
  const WebGLPlatType host = HostChoice::platType;
  if (host == Weixin || host == ByteGame || host == MGC || host == Alipay) {
    // Without an answer the platform keeps its former value, so a name that was already set is not
    // wiped out.
    if (const HostValue name = HostPage::Call("GetPlatformName"); !name.IsNone())
      WebGLDevice::platform = name.AsString();
  } else if (host == Web) {
    WebGLDevice::platform = WebGLJSUtility::GetPlatformName();
    Log::Error("[WebGLDevice] Web Initialize, platform={} ", WebGLDevice::platform);
    // Needs the platform set above, since IsPCWeb compares it. PC web keeps running when hidden,
    // other web platforms only if their channel is listed; otherwise it is switched off
    // explicitly.
    Application::SetRunInBackground(WebGLDevice::IsPCWeb() || Lists(WebGLPlatSetting::Current().runInBackgroundChannels,
                                                                    WebGLChannelAgent::GetChannelID()));
  } else {
    WebGLDevice::platform = Machine::PlatformName();
    deviceModel = Machine::Model();
    deviceSystem = Machine::OperatingSystem();
    Log::Error("[WebGLDevice] Initialize, platform={}", WebGLDevice::platform);
  }
}

// Windows under Weixin counts as a mobile device here, although its name suggests a desktop.
bool IsMobileDevice() {
  using D = WebGLDevice;
  return D::IsMobileWeb() || D::IsIosWx() || D::IsAndroidWx() || D::IsWindowsWx() || D::IsAndroidByteGame() ||
         D::IsIosByteGame() || D::IsIosAlipay() || D::IsAndroidAlipay() || D::IsAndroidJD() || D::IsIosJD() ||
         D::IsAndroidBiliGame() || D::IsIosBiliGame() || D::IsAndroidKwai() || D::IsIosKwai() || D::IsIos4399() ||
         D::IsAndroid4399();
}

MemoryCapacity MemoryClass() {
  using D = WebGLDevice;
  // The low class is tested first and wins over the big one. The developer tools are recognised by
  // platform name alone, whatever the host type.
  if (D::IsIosWx() || D::platform == Name::WxDevTools || D::IsIosWeb() || D::IsIosByteGame() || D::IsIosMgc() ||
      D::IsIosAlipay() || D::IsIosJD() || D::IsIosBiliGame() || D::IsIosKwai() || D::IsIos4399()) {
    return MemoryCapacity::Low;
  }
  // IsAndroidWx includes Harmony, so that gets the big class too. Whatever matches neither list is
  // Normal.
  if (D::IsAndroidWx() || HostChoice::IsApp() || D::IsAndroidWeb() || D::IsAndroidBiliGame() || D::IsAndroidKwai()) {
    return MemoryCapacity::Big;
  }
  return MemoryCapacity::Normal;
}

Rect ScreenWithMargins(float bottomMargin, int& width, int& height) {
  width = Screen::Width();
  height = Screen::Height();
  const Vector2 size = Screen::Size();
  // On a screen 1000 high with a bottom share of 0.07, y is 20 and the height is 1000 - 70 - 20 =
  // 910. The width is not reduced.
  return {0, kTopMargin * size.y, size.x, size.y - bottomMargin * size.y - kTopMargin * size.y};
}

}  // namespace

void WebGLDevice::Initialize() {
  isInitialized = true;
  // Must come before the tests below, which would otherwise judge by an old or empty platform
  // name.
  ReadPlatform();
  // Only ever raises the flag: a value of true set elsewhere survives, unlike the mobile web flag,
  // which is overwritten.
  if (IsMobileDevice()) SystemInfos::s_IsMobileDevice = true;
  SystemInfos::s_IsMobileWeb = IsMobileWeb();
  CalcMemoryCapacity();
}

bool WebGLDevice::IsInitialized() { return isInitialized; }

// Drops the focus callbacks so that none outlives the stopped game. The platform name and memory
// class stay until the next Initialize.
void WebGLDevice::OnGameStop() {
  isInitialized = false;
  luaFocus = nullptr;
  byteLuaFocus = nullptr;
}

// May be repeated when the platform name becomes known later, since the class is worked out afresh
// from it.
void WebGLDevice::CalcMemoryCapacity() { WebGLMemory::memoryCapacity = MemoryClass(); }

bool WebGLDevice::IsLowMem() { return WebGLMemory::memoryCapacity == MemoryCapacity::Low; }

// Gives a mobile page a second chance by agent, after Initialize has decided by channel. It can
// switch background running on but not off.
void WebGLDevice::FlushRunInBackground(std::string_view agentId) {
  if (IsMobileWeb() && Lists(WebGLPlatSetting::Current().runInBackgroundAgents, agentId)) {
    Application::SetRunInBackground(true);
  }
}

bool WebGLDevice::IsPCWeb() { return On(Web, Name::pcWeb); }
bool WebGLDevice::IsIosWeb() { return On(Web, Name::iosWeb); }
bool WebGLDevice::IsAndroidWeb() { return On(Web, Name::androidWeb); }
bool WebGLDevice::IsIosWx() { return On(Weixin, Name::WxIOS); }
// Harmony counts as Android, as it does for JD, BiliGame and Kwai below. Code that treats Weixin
// on Harmony differently has to ask IsHarmonyWx first.
bool WebGLDevice::IsAndroidWx() { return On(Weixin, Name::WxAndroid) || IsHarmonyWx(); }
bool WebGLDevice::IsHarmonyWx() { return On(Weixin, Name::WxHarmony); }
bool WebGLDevice::IsWindowsWx() { return On(Weixin, Name::WxWindows); }
bool WebGLDevice::IsAndroidByteGame() { return On(ByteGame, Name::ByteGameAndroid); }
bool WebGLDevice::IsIosByteGame() { return On(ByteGame, Name::ByteGameIOS); }
bool WebGLDevice::IsAndroidMgc() { return On(MGC, Name::MgcAndroid); }
bool WebGLDevice::IsIosMgc() { return On(MGC, Name::MgcIOS); }
bool WebGLDevice::IsIosAlipay() { return OnAlipay(Name::AlipayIOS, "IsIosAlipay"); }
bool WebGLDevice::IsAndroidAlipay() { return OnAlipay(Name::AlipayAndroid, "IsAndroidAlipay"); }
bool WebGLDevice::IsPCAlipay() { return OnAlipay(Name::AlipayPC, "IsPCAlipay"); }
bool WebGLDevice::IsAndroidJD() { return On(JD, Name::JDAndroid) || On(JD, Name::JDHarmony); }
bool WebGLDevice::IsIosJD() { return On(JD, Name::JDIOS); }
bool WebGLDevice::IsAndroidBiliGame() {
  return On(BiliGame, Name::BiliGameAndroid) || On(BiliGame, Name::BiliGameHarmony);
}
bool WebGLDevice::IsIosBiliGame() { return On(BiliGame, Name::BiliGameIOS); }
bool WebGLDevice::IsAndroidKwai() { return On(Kwai, Name::KwaiAndroid) || On(Kwai, Name::KwaiHarmony); }
bool WebGLDevice::IsIosKwai() { return On(Kwai, Name::KwaiIOS); }
bool WebGLDevice::IsIos4399() { return On(GameBox4399, Name::GameBox4399IOS); }
bool WebGLDevice::IsAndroid4399() { return On(GameBox4399, Name::GameBox4399Android); }

const std::string& WebGLDevice::GetDeviceModel() { return deviceModel; }
const std::string& WebGLDevice::GetDeviceSystem() { return deviceSystem; }

// Fills all three outputs on each path. A zero area with zero resolution means that the host does
// its own layout, not that the screen has no room.
void WebGLDevice::GetScreenSafeArea(Rect& area, int& resolutionWidth, int& resolutionHeight) {
  if (HostChoice::IsWeixin() || HostChoice::IsByteGame()) {
    // These hosts lay out their own safe area.
    area = {};
    resolutionWidth = resolutionHeight = 0;
  } else if (HostChoice::IsHwQuick()) {
    area = ScreenWithMargins(kHwQuickBottomMargin, resolutionWidth, resolutionHeight);
    Log::Error("safeArea2:(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", area.x, area.y, area.width, area.height);
  } else if (IsMobileWeb()) {
    area = ScreenWithMargins(kMobileWebBottomMargin, resolutionWidth, resolutionHeight);
  } else {
    Velmora::DeviceTool::GetScreenSafeAreaFix(area, resolutionWidth, resolutionHeight);
    // Turns y round to count from the opposite edge and must run before the height shrinks. With a
    // resolution of 2000, y 40 and height 1900, y becomes 2000 - 1900 - 40 + 10 = 70 and the
    // height 1890, so the far edge stays at 1960.
    area.y = static_cast<float>(resolutionHeight) - area.height - area.y + kNotchClearance;
    area.height -= kNotchClearance;
  }
}

void WebGLDevice::GetSystemBatteryAsync(std::function<void(int)> callback) {
  if (!callback) return;
  // Other hosts are not asked; the callback gets 0 before this function returns.
  if (!HostChoice::IsWeixin() && !HostChoice::IsJD() && !HostChoice::IsBiliGame()) return callback(0);
  // Holds its own copy of the callback, because the host may answer after this function has ended.
  const HostCallback onLevel = [callback](HostArgs args) { callback(ArgAt(args, 0).AsInt()); };
  HostPage::Call("GetWxSystemBatteryAsync", {onLevel});
}

void WebGLDevice::SetDataCDN(const std::string& url) {
  if (HostChoice::IsWeixin()) HostPage::Call("SetDataCDN", {url});
}

void WebGLDevice::SaveFile(const std::string& fileName, const std::string& text) {
  // The name is resolved against the data folder, and one that leads out of it, such as "../x", is
  // refused before anything is written.
  const std::optional<std::string> path = PathInside(Folders::Data(), fileName);
  if (!path) return Log::Error("[WebGLDevice] SaveFile: {} lies outside the data folder", fileName);
  if (!HostChoice::IsWeixin()) {
    if (const auto written = WriteTextFile(*path, text); !written) {
      return Log::Error("[WebGLDevice] SaveFile: {}", written.Error());
    }
  }
  Log::Error("[WebGLChannelAgent] 保存文件成功 {}", *path);
}

}  // namespace Quorvel
