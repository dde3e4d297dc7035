/*
 * Keeps a primary and a backup address and moves the one in force between them. Failed transfers
 * call SwitchUpdateUrl, and Update asks for a marker file to find the way back to the primary.
 * Each change passes through SetCurUpdateUrl, which tells the host by the callback held in
 * `addresses`, so Init fills that struct before it sets the first address.
 */
#include "loading/download/update_url.h"

#include <fmt/format.h>

#include <cmath>

#include "foundation/log/logs.h"
#include "foundation/text/text_edit.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_utility.h"

namespace Quorvel {
namespace {

constexpr std::string_view kMarkerFile = "SdkUse-NoDelete-DeleteWill-Crash-Crash-Crash.txt";
constexpr float kProbeInterval = 10;
constexpr int32_t kProbeTries = 2;
constexpr int32_t kProbeTimeout = 10;

struct Addresses {
  bool isInit = false;
  std::string updateUrl1;
  std::string updateUrl2;
  std::string checkFileUrl;
  WebGLUpdateUrl::SetDataCdn setDataCDNFunc;
} addresses;

float lastUpadateTime = 0;

/// Games that share a "game/" folder share the marker at its top.
std::string MarkerUrl(std::string_view primary) {
  constexpr std::string_view kGameFolder = "game/";
  const size_t game = primary.find(kGameFolder);
  // `cdn/game/x/res` is cut to `cdn/` and gives `cdn/game/` plus the marker. `cdn/res` has no such
  // folder, stays whole and gives `cdn/res/` plus the marker.
  const std::string_view root = primary.substr(0, game);
  return fmt::format("{}{}{}{}", root, root.ends_with('/') ? "" : "/", game == primary.npos ? "" : kGameFolder,
                     kMarkerFile);
}

std::string DataAddress(std::string url) {
  // The order matters: if `StreamingAssets/` went first, `StreamingAssets/dxt` would leave `dxt`
  // behind.
  for (const std::string_view part : {"StreamingAssets/dxt", "StreamingAssets/", "Web/Mobile", "Web/PC"}) {
    url = ReplaceAll(url, part, "");
  }
  return url;
}

}  // namespace

void WebGLUpdateUrl::Init(std::string updateUrl1, std::string updateUrl2, SetDataCdn setDataCDNFunc) {
  // The primary is copied here because the next line moves it.
  addresses = {true, updateUrl1, std::move(updateUrl2), MarkerUrl(updateUrl1), std::move(setDataCDNFunc)};
  SetCurUpdateUrl(std::move(updateUrl1));
}

void WebGLUpdateUrl::Update() {
  if (!addresses.isInit) return;
  const float now = SRPTime::GetFrameTime();
  if (now - kProbeInterval <= lastUpadateTime) return;
  // Whole seconds are kept: a probe at 25.7 stores 25, and the next is due once the time is past
  // 35.
  lastUpadateTime = std::trunc(now);
  if (curUpdateUrl == addresses.updateUrl1) return;

  const auto complete = [](bool isPrimaryBack, const std::string&) {
    if (isPrimaryBack) SetCurUpdateUrl(addresses.updateUrl1);
  };
  WebGLLoadUtility::RequestGet(addresses.checkFileUrl, complete, kProbeTries, kProbeTimeout);
}

void WebGLUpdateUrl::OnGameStop() {
  // Clearing the struct first drops the host's callback, so the empty address set next is not
  // announced.
  addresses = {};
  SetCurUpdateUrl({});
}

void WebGLUpdateUrl::SetCurUpdateUrl(std::string url) {
  if (url == curUpdateUrl) return;
  const std::string previous = std::exchange(curUpdateUrl, std::move(url));
  const std::string dataAddress = DataAddress(curUpdateUrl);
  if (addresses.setDataCDNFunc) addresses.setDataCDNFunc(dataAddress);
  // The first address is no switch, so it is announced to the host but not logged.
  if (previous.empty()) return;
  WebGLLogs::LogError(WebGLLogType::Error_One,
                      fmt::format("切换Url: {} =>{},  cdn={}", previous, curUpdateUrl, dataAddress));
}

void WebGLUpdateUrl::SwitchUpdateUrl(std::string_view failUrl) {
  if (failUrl.find(curUpdateUrl) == failUrl.npos) return;
  if (curUpdateUrl == addresses.updateUrl1 && !addresses.updateUrl2.empty()) {
    SetCurUpdateUrl(addresses.updateUrl2);
  } else if (curUpdateUrl == addresses.updateUrl2) {
    SetCurUpdateUrl(addresses.updateUrl1);
  }
}

const std::string& WebGLUpdateUrl::UpdateUrl1() { return addresses.updateUrl1; }
const std::string& WebGLUpdateUrl::UpdateUrl2() { return addresses.updateUrl2; }

}  // namespace Quorvel
