/*
 * Works out the channel and the query addresses of the running build and passes login traffic
 * between the client and the publisher's SDK. Initialize loads the build setting first, and most
 * later answers depend on it, on the SDK or on the query answer. Addresses from a query answer are
 * saved under a key for the channel and put before the build's own at later requests. SDK messages
 * enter through one callback, which sorts them by name and raises the matching event slot.
 */
#include "hosts/device/webgl_channel_agent.h"

#include <fmt/format.h>

#include "foundation/json/json_util.h"
#include "foundation/tables/system_infos.h"
#include "foundation/text/text_edit.h"
#include "foundation/utilities/text_digests.h"
#include "hosts/android/channel_agent.h"
#include "hosts/android/device_tool.h"
#include "hosts/device/plat_setting.h"
#include "hosts/page/page_services.h"
#include "hosts/page/qz_sdk.h"
#include "hosts/seams/host_page.h"
#include "loading/player_prefs.h"
#include "platform/io/folders.h"
#include "platform/io/http/url.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/application.h"

namespace Quorvel {
namespace {

// Tested against the start of the whole setting, so where several addresses are listed the first
// one decides.
constexpr std::string_view kIntranetPrefix = "http://192.168";
constexpr std::string_view kDefaultPixelRatioKey = "QualityData.default_pixel_ratio";
constexpr std::string_view kOpenProfileKey = "openprofile_v2";

// Zero means that the ratio has not been read yet. Initialize resets it, so the next question goes
// to the stored settings again.
float defaultPixelRatio = 0;

bool IsAuditTemplate(std::string_view url) { return url.find('?') != std::string_view::npos; }

/// The saved fallback addresses and then the build's own, unformatted.
std::vector<std::string> AllQueryUrls() {
  std::string list = WebGLPlayerPrefs::GetString(WebGLChannelAgent::GetFallbackUrlSaveKey(), "");
  // With "a,b" saved and "c" from the build, the list becomes a, b, c. The comma is added only
  // after saved text, since a leading one would put an empty entry in front.
  if (!list.empty()) list += ',';
  list += WebGLChannelAgent::NeedSDK() ? Velmora::ChannelAgent::GetInitUrl() : WebGLPlatSetting::Current().queryUrl;
  return Split(list, ',');
}

std::string FormatQueryUrl(std::string url) {
  // The operating system is a fixed word and goes in as it is. The other values are
  // percent-encoded, since they may contain characters such as "&" or "=" that would split the
  // query.
  const std::string os = WebGLChannelAgent::GetOSStr();
  const std::string plat = PercentEncode(WebGLChannelAgent::GetChannelID());
  const std::string pkg = PercentEncode(WebGLChannelAgent::GetPkg());
  const std::string data = PercentEncode(WebGLChannelAgent::GetSdkConfigData());
  const std::string device = PercentEncode(Velmora::DeviceTool::GetDeviceID());
  // A plain address gets the standard query appended, whereas a template has its own query and
  // only gets its placeholders filled.
  if (!IsAuditTemplate(url))
    return fmt::format("{}?os={}&plat={}&pkg={}&data={}&device={}", url, os, plat, pkg, data, device);

  // These texts are replaced literally and are not format strings, so both braces on each side are
  // part of the placeholder. The asset and speed placeholders are filled with nothing, which
  // removes them from the address.
  const std::pair<std::string_view, std::string_view> values[] = {
      {"{{plat}}", plat}, {"{{pkg}}", pkg},  {"{{asset}}", ""},  {"{{device}}", device},
      {"{{os}}", os},     {"{{speed}}", ""}, {"{{data}}", data},
  };
  for (const auto& [placeholder, value] : values) url = ReplaceAll(url, placeholder, value);
  return url;
}

/// Through a copy, since a callback may assign its own slot.
template <class Callback, class Argument>
void Raise(Callback callback, const Argument& argument) {
  if (callback) callback(argument);
}

// A parse that throws and one that yields no value both become an empty list, so the caller has a
// single failure to test.
std::vector<std::string> ParseSdkMessage(const std::string& message) {
  try {
    return JsonUtil::FromJson<std::vector<std::string>>(message).value_or(std::vector<std::string>());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

void WebGLChannelAgent::Initialize() {
  platSetting = WebGLPlatSetting::Load();
  // Taken from Current and not from the loaded pointer, so the host type is set even when the
  // package has no setting.
  platType = WebGLPlatSetting::Current().platType;
  defaultPixelRatio = 0;
  // Stops before the SDK callback is registered, and since the setting stays null, NeedSDK keeps
  // answering false.
  if (!platSetting) return Log::Error("[WebGLChannelAgent] Error! 没有找到WebGLPlatSetting");

  Log::Error("[WebGLChannelAgent] Initialize Scucess! {}", platSetting->GetInfo());
  QZSDKManagerHandler::Instance().SetNavigaCallBack(&OnNavigaCallBack);
  if (platSetting->queryUrl.starts_with(kIntranetPrefix)) {
    Log::Error("[WebGLChannelAgent] 注意：当前处于内网");
    SystemInfos::s_isInsideNetWork = true;
  }
}

bool WebGLChannelAgent::IsQQ() { return QZSDKManagerHandler::IsQQ(); }

// True implies that platSetting is not null; GetPkg relies on this when it reads the version
// through the pointer.
bool WebGLChannelAgent::NeedSDK() { return platSetting && platSetting->needSDK; }

bool WebGLChannelAgent::IsOpenProfile() {
  // The build can switch profiling on for everyone, and a stored value of exactly 1 does so for
  // one device.
  return WebGLPlatSetting::Current().useProfile || WebGLPlayerPrefs::GetInt(kOpenProfileKey, 0) == 1;
}

// The result can change during a run, once the query answer arrives. An empty id in the answer is
// passed over in favour of the SDK's or the setting's.
std::string WebGLChannelAgent::GetChannelID() {
  const JsonObject* answer = getQueryAnswer ? getQueryAnswer() : nullptr;
  if (const JsonElement* channel = answer ? answer->GetValue({"param_list", "channel_id"}) : nullptr) {
    if (std::string id = channel->ToString(); !id.empty()) return id;
  }
  return NeedSDK() ? Velmora::ChannelAgent::GetChannelID() : WebGLPlatSetting::Current().channelId;
}

std::string WebGLChannelAgent::GetPkg() { return NeedSDK() ? platSetting->appVersion : ""; }

std::string WebGLChannelAgent::GetSdkConfigData() {
  return NeedSDK() ? StringUtil::ToBase64Str(Velmora::ChannelAgent::GetInitData()) : "";
}

std::string WebGLChannelAgent::GetUseBackType() { return HostPage::Call("GetUseBackType").AsString(); }

std::string WebGLChannelAgent::GetUserDataPath() { return Folders::Data(); }

// Templates are left out here, because GetAuditQueryUrl hands out the first of them separately.
std::vector<std::string> WebGLChannelAgent::GetQueryUrls() {
  std::vector<std::string> urls;
  for (const std::string& url : AllQueryUrls()) {
    if (!IsAuditTemplate(url)) urls.push_back(FormatQueryUrl(url));
  }
  return urls;
}

std::string WebGLChannelAgent::GetAuditQueryUrl() {
  for (const std::string& url : AllQueryUrls()) {
    if (IsAuditTemplate(url)) return FormatQueryUrl(url);
  }
  return {};
}

void WebGLChannelAgent::SaveFallbackUrl(const JsonArray* urls) {
  if (!urls) return;
  std::vector<std::string> accepted;
  for (const JsonElement& element : *urls) {
    // Drops backslashes, such as those of slashes still escaped as "\/", before the address is
    // checked.
    std::string url = ReplaceAll(element.ToString(), "\\", "");
    // These are asked first at every later start, and a comma would smuggle in a second address.
    if (IsHttpUrl(url) && url.find(',') == std::string::npos) accepted.push_back(std::move(url));
  }
  // Replaces the earlier list instead of adding to it. When nothing was accepted, an empty text is
  // stored, which AllQueryUrls treats as no saved addresses.
  WebGLPlayerPrefs::SetString(GetFallbackUrlSaveKey(), fmt::format("{}", fmt::join(accepted, ",")));
}

// Each channel has its own list. Build the key anew for each use, since the channel id in it may
// change with the query answer.
std::string WebGLChannelAgent::GetFallbackUrlSaveKey() {
  return "WebGLChannelAgent_QueryFallbackUrls" + GetChannelID();
}

void WebGLChannelAgent::SetTargetFramerate(int fps) {
  Log::Info("[WebGLChannelAgent] SetTargetFramerate {}", fps);
  // On Weixin the request is logged but not applied.
  if (!IsWeixin()) Application::SetTargetFrameRate(fps);
}

float WebGLChannelAgent::GetDevicePixelRatio() { return WebGLJSUtility::WebJS_GetDevicePixelRatio(); }

float WebGLChannelAgent::GetDefaultPixelRatio() {
  if (defaultPixelRatio != 0) return defaultPixelRatio;
  // Stored only while the key is absent, so later changes of the ratio do not touch it. If 3 was
  // stored at first and SetDevicePixelRatio then sets 2, this still gives 3.
  if (!WebGLPlayerPrefs::HasKey(kDefaultPixelRatioKey)) {
    WebGLPlayerPrefs::SetFloat(kDefaultPixelRatioKey, GetDevicePixelRatio());
  }
  defaultPixelRatio = WebGLPlayerPrefs::GetFloat(kDefaultPixelRatioKey, 0);
  return defaultPixelRatio;
}

void WebGLChannelAgent::SetDevicePixelRatio(float ratio) {
  Log::Info("[WebGLChannelAgent] SetDevicePixelRatio {}", ratio);
  WebGLJSUtility::WebJS_SetDevicePixelRatio(ratio);
  SystemInfos::s_devicePixelRatio = ratio;
}

void WebGLChannelAgent::SetDiskCacheMode(int cacheMode, int cacheInterval) {
  Log::Info("[WebGLChannelAgent] SetDiskCacheMode {}, {}", cacheMode, cacheInterval);
  HostPage::Call("SetDiskCacheMode", {cacheMode, cacheInterval});
}

void WebGLChannelAgent::Login(const std::string& userInfoJson) {
  if (NeedSDK()) return QZSDKManagerHandler::Instance().PostFunMessage("call_login", userInfoJson, nullptr);
  // Without an SDK the listener gets an error text at once, before Login returns.
  OnLogin(R"({error: "Interface is invalid at editor mode"})");
}

void WebGLChannelAgent::Logout(const std::string& userInfo) {
  if (NeedSDK()) return QZSDKManagerHandler::Instance().PostFunMessage("call_logout", userInfo, nullptr);
  OnLogout("");
}

void WebGLChannelAgent::OnNavigaCallBack(const std::string& message) {
  // Only the name is ever logged: the arguments of a login result are the player's credentials.
  const std::vector<std::string> parts = ParseSdkMessage(message);
  // From here on the list has at least one entry, which the access to the name below needs.
  if (parts.empty()) return Log::Error("[WebGLChannelAgent] OnNavigaCallBack: the message is not a list of texts");
  const std::string& name = parts[0];
  Log::Info("SDK OnNavigaCallBack:{}", name);

  // A message with a name alone gives an empty result. ["LoginCallBack","x"] raises LoginEvent
  // with "x"; a name that is not matched below passes on the entire list, its name included.
  const std::string result = parts.size() > 1 ? parts[1] : "";
  if (name == "LoginCallBack") return OnLogin(result);
  if (name == "LoginCallBack2") return OnLogin2(result);
  if (name == "logoutCallBack") return OnLogout(result);
  OnOtherCallback(parts);
}

void WebGLChannelAgent::OnLogin(const std::string& result) { Raise(LoginEvent, result); }
void WebGLChannelAgent::OnLogin2(const std::string& result) { Raise(LoginEvent2, result); }
void WebGLChannelAgent::OnLogout(const std::string& result) { Raise(LogoutEvent, result); }
void WebGLChannelAgent::OnOtherCallback(const std::vector<std::string>& message) {
  Raise(FromJSCallbackEvent, message);
}

}  // namespace Quorvel
