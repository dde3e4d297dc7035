/*
 * Lists the host services that scripts may call and forwards them through one shared routine. Each
 * table entry carries a name, a kind of result and perhaps a required host, and the routine uses
 * these to decide whether to ask the page and how to convert what comes back. The Alipay start,
 * stop and version functions stand apart from the tables.
 */
#include "hosts/device/host_services.h"

#include <algorithm>

#include "foundation/text/text_edit.h"
#include "hosts/seams/host_page.h"

namespace Quorvel {
namespace {

using enum HostService::Answer;
using enum WebGLPlatType;

// An entry that gives just a name has the kind None and is asked on whichever host there is. The
// name is also the name of the page's function, so its spelling cannot change here alone.
constexpr HostService kDeviceServices[] = {
    // Any host, and Weixin.
    {"GetDeviceInfoJson"},
    {"GetWxSystemBattery", Number},
    {"GetWxSystemBatteryAsync"},
    {"GetWxSystem", Text},
    {"GetWxPlatform", Text},
    {"GetWxSDKVersion", Text},
    {"GetWxAppId", Text},
    {"WX_SetClipboardData"},
    {"MGC_SetClipboardData"},
    {"GetBenchmarkLevel", Number, Weixin},
    {"GetWxSysScreenWidth", Number, Weixin},
    {"GetWxSysScreenHeight", Number, Weixin},
    {"GetSysWindowWidth", Number},
    {"GetSysWindowHeight", Number},
    {"CreateAuthorizeButton"},
    {"DestoryAuthorizeButton"},
    {"ShowAuthorizeButton"},
    {"HideAuthorizeButton"},
    {"HasAuthorizeButton", Bool},
    {"WXShowPage"},
    {"OpenWXPrivacyContract"},
    {"OpenSetting"},
    {"TryGetWXAuthorizeState"},
    {"GetWXUserProfile", None, Weixin},
    {"WXNavigateToMiniProgram"},
    {"RequestFeedSubscribe"},
    {"ShowVideoAdWithId"},
    {"GetHwQuickSystemInfo"},
    // ByteGame.
    {"ByteGameUnregisterOnShow"},
    {"ByteGameUnregisterShowWithDict"},
    {"ByteGameCheckScene"},
    {"ByteGameNavigateToScene"},
    {"ByteGameCreateShortcut"},
    {"ByteGameIsShortcutExist"},
    {"ByteGameIsFromSidebar", Bool},
    {"ByteGameOpenCustomerServicePage"},
    {"ByteGameGetLaunchOptionsSync", Text},
    {"ByteGameGetLaunchFeedGameSceneSync", Text},
    {"ByteGameReportScene"},
    {"ByteGameCheckFeedSubscribeStatus"},
    {"ByteGameRequestFeedSubscribe"},
    {"ByteGameNavigateToMiniProgramParam"},
    {"ByteGameShareAppMessage"},
    // BiliGame.
    {"BiliGameNavigateToScene"},
    {"BiliGameCheckScene"},
    {"BiliGameAddShortcut"},
    {"BiliGameCheckShortcut"},
    {"BiliGameGetLaunchScene", Number},
    {"SetBiliGameOnShowCallback"},
    // MGC.
    {"MgcHasShortcut", None, MGC},
    {"MgcUpdateShortcut", None, MGC},
    {"MgcAddShortcut", None, MGC},
    {"MgcUpdateSecondFloor"},
    {"MgcFetchSecondFloorIcon"},
    {"MgcGetLaunchOptionsInnerSource", Text},
    {"AddMgcOnShow"},
    {"MgcLXAnalytics"},
    {"MgcMVLXAnalytics"},
    {"MgcGetSDKVersion", Text},
    {"MgcSetKeepScreenOn"},
    // Kwai.
    {"KwaiGetLaunchScene", Text},
    {"KwaiIsLaunchFromShortcut", Bool},
    {"KwaiNavigateToSidebar"},
    {"KwaiCreateShortcut"},
    {"KwaiCheckShortcut"},
};

// No entry here names a host, so these calls are forwarded even when the platform type is not
// Alipay.
constexpr HostService kAlipayServices[] = {
    {"ReportLoadingCompleted"},
    {"ReportAuthorized"},
    {"ReportGameCharacterCreated"},
    {"ReportGamePlay"},
    {"ReportCustomEvent"},
    {"NavigateToGameCenter"},
    {"NavigateToGameCenterReturnVisit"},
    {"SetOnShowCallback"},
    {"CreateGameClubBtn", Number},
    {"GetGameClubDataAsync"},
    {"DestroyGameClubeBtn"},
    {"DestroyAllGameClubBtn"},
    {"CreateAd"},
    {"ShowAd"},
    {"GetLaunchOptions"},
    {"GetAuthCode"},
    {"GetAlipayAppVersion", Text},
};

}  // namespace

HostValue HostService::Call(HostArgs args) const {
  // A service bound to another host is not asked at all and goes on with an empty value.
  // GetBenchmarkLevel on MGC, for example, skips the page and answers with the neutral number.
  const bool isAsked = !onlyOn || onlyOn == HostChoice::platType;
  const HostValue result = isAsked ? HostPage::Call(name, args) : HostValue();
  switch (answer) {
    case Bool: return result.AsBool();
    case Number: return result.AsDouble();
    case Text: return result.AsString();
    // The page's value goes back unconverted, whatever its type.
    case None: break;
  }
  return result;
}

std::span<const HostService> DeviceServices() { return kDeviceServices; }
std::span<const HostService> AlipayServices() { return kAlipayServices; }

void AlipayDevice::Init() { HostPage::Call("AlipayInit"); }
void AlipayDevice::OnGameStop() { HostPage::Call("AlipayOnGameStop"); }

// Compares piece by piece as numbers, not as text: for "1.10" and "1.9" the first pieces are
// equal, then 10 is greater than 9 and the result is 1.
int AlipayDevice::CompareVersion(std::string_view first, std::string_view second) {
  std::vector<std::string> left = Split(first, '.');
  std::vector<std::string> right = Split(second, '.');
  const size_t count = std::max(left.size(), right.size());
  // The shorter version is filled up with zeros, so "1.2" and "1.2.0" are the same and the loop
  // can index both lists.
  left.resize(count, "0");
  right.resize(count, "0");
  for (size_t i = 0; i < count; ++i) {
    const auto a = ParseNumber<int32_t>(left[i]);
    const auto b = ParseNumber<int32_t>(right[i]);
    // The first difference decides, and later pieces are not parsed: "2.x" against "1.0" gives 1
    // without throwing, while "1.x" against "1.0" gets as far as the "x".
    if (a != b) return a > b ? 1 : -1;
  }
  return 0;
}

}  // namespace Quorvel
