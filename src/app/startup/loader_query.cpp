// The loader's first three steps: the query, the package check and the content version.

#include "app/startup/host_preloader.h"
#include "app/startup/loader.h"
#include "app/startup/query_answer.h"
#include "foundation/text/decode_utility.h"
#include "foundation/text/text_edit.h"
#include "hosts/device/webgl_device.h"
#include "loading/download/load_cache.h"
#include "loading/download/load_utility.h"
#include "loading/download/update_url.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/io/http/url.h"
#include "platform/math/random.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using enum LoadStepType;

constexpr int kQueryTimeoutSeconds = 15;
constexpr int kCacheBusterLimit = 1'000'000;

/// The places in a version list.
enum VersionEntry { kNormalEntry, kDxtOrMobileEntry, kWebGL2Entry };

}  // namespace

void WebGLLoader::RequestQueryUrl() {
  std::optional<std::string> preloaded;
  if (HostPreloader::HasAsked()) {
    preloaded = HostPreloader::TakeAnswer();
    // The page has asked but has no answer yet. The step stays in WaitLoad, so UpdateLoadStep
    // looks again at the next interval.
    if (!preloaded) return;
  }
  Log::Error("[WebGLLoader] RequestQueryUrl, Start {}", curQueryUrl);
  // Leaving WaitLoad keeps UpdateLoadStep from sending the query a second time.
  OnLoadStepStart(QueryUrl);
  if (preloaded) return OnQueryRequestCallback(true, *preloaded);
  // A refused address takes the same path as a failed request, so the next one in the list still
  // gets its turn.
  if (!IsTrusted(curQueryUrl)) return OnQueryRequestCallback(false, {});

  HostPreloader::NoteClientAsked();
  const auto onAnswer = [this](bool success, const std::string& text) { OnQueryRequestCallback(success, text); };
  WebGLLoadUtility::RequestGet(curQueryUrl, WhileAlive(*this, onAnswer), kStartupTries, kQueryTimeoutSeconds);
}

/// Whoever can answer the query or serve the content decides which scripts run.
bool WebGLLoader::IsTrusted(const std::string& url) const {
  const std::optional<Url> parts = Url::Parse(url);
  // An https address passes and so does http to the own machine; other http needs allowPlainHttp.
  // Text that does not parse, or another scheme, is refused whatever the setting.
  if (parts && parts->IsHttp() && (parts->IsSecure() || parts->IsLoopback() || loadParams.allowPlainHttp)) return true;
  Log::Error("[WebGLLoader] Refused \"{}\": it must be https, or http with allowPlainHttp in the build setting", url);
  return false;
}

void WebGLLoader::OnQueryRequestCallback(bool success, const std::string& content) {
  if (!success) {
    // With two addresses, index 0 gives 1 < 2 and the second is asked; index 1 gives 2 < 2 and the
    // step fails. An audit address has no successor.
    if (loadParams.auditQueryUrl.empty() && curQueryUrlIndex + 1 < loadParams.queryUrls.size()) {
      curQueryUrl = loadParams.queryUrls[++curQueryUrlIndex];
      return RequestQueryUrl();
    }
    Log::Error("[WebGLLoader] RequestQueryUrl Fail {}", curQueryUrl);
    return OnLoadFail(QueryUrl, "Kết nối server thất bại");
  }
  // From here on queryContentTab holds a value. On false, either the failure has been reported
  // already or the load was stopped.
  if (!AcceptAnswer(content)) return;

  using QueryAnswer::PackageCheck;
  const PackageCheck package = QueryAnswer::CheckPkgVertion(*queryContentTab, loadParams.appVersion);
  if (package == PackageCheck::Refused) return OnLoadFail(ApkUpdate, "Cập nhật gói cài đặt thất bại");
  OnLoadStepSuccess(ApkUpdate);
  // During a package update the load rests here without a completion: VersionTxt is now waiting,
  // but UpdateLoadStep does not start that step. The isLoading test covers a progress callback
  // that stopped the load.
  if (package == PackageCheck::Updating || !loadResult.isLoading || !InitContentAddresses()) return;

  // All of this precedes SettleVersion, which may request version.txt at once or release the first
  // pack.
  WebGLAssetBundleManifest::Clear();
  WebGLLoadCache::Initialize();
  WebGLLoadUtility::Initialize(QueryAnswer::Text(*queryContentTab, {"param_list", "client_ip"}));
  if (saveFallbackUrlCallback) saveFallbackUrlCallback(queryContentTab->GetArrayValue({"param_list", "fallback_url"}));
  SettleVersion();
}

bool WebGLLoader::AcceptAnswer(const std::string& content) {
  // An audit answer is unwrapped from the outside in: DecodeBase64 with the audit key first, then
  // UrlDecode. Other answers are taken as they came.
  queryContent = loadParams.auditQueryUrl.empty()
                     ? content
                     : DecodeUtility::UrlDecode(DecodeUtility::DecodeBase64(content, loadParams.auditKey));
  queryContentTab = QueryAnswer::Parse(queryContent);
  const Result<> checked =
      queryContentTab ? QueryAnswer::Check(*queryContentTab, queryContent) : Fail("Phân giải Query thất bại");
  if (!checked) {
    OnLoadFail(QueryUrl, checked.Error());
    return false;
  }
  if (const JsonElement* agent = queryContentTab->GetValue({"param_list", "agent_id"})) {
    WebGLDevice::FlushRunInBackground(agent->ToString());
  }
  OnLoadStepSuccess(QueryUrl);
  // The progress callback may have stopped the load, so false does not always mean a bad answer.
  return loadResult.isLoading;
}

bool WebGLLoader::InitContentAddresses() {
  std::string primary = QueryAnswer::Address(*queryContentTab, {"param_list", "update_url"});
  std::string backup = QueryAnswer::Address(*queryContentTab, {"param_list", "update_url2"});
  if (!loadParams.overrideUpdateUrl.empty()) {
    Log::Error("[WebGLLoader] 注意! 当前正在使用OverrideUpdateUrl, {}", loadParams.overrideUpdateUrl);
    primary = loadParams.overrideUpdateUrl;
    // An override stands alone: without a backup, its first failure leaves nothing to switch to.
    backup.clear();
  } else {
    // The backup is checked first so that it can step in below. If only the primary is refused,
    // the backup becomes the primary and its own place is emptied; if both are refused, both end
    // up empty and the step fails.
    if (!backup.empty() && !IsTrusted(backup)) backup.clear();
    if (!IsTrusted(primary)) primary = std::exchange(backup, {});
  }
  if (primary.empty()) {
    OnLoadFail(QueryUrl, fmt::format("Lấy URL cập nhật thất bại:{}", queryContent));
    return false;
  }

  primary = QueryAnswer::UpdateUrlFormat(primary, useDxt, isMobileWeb);
  backup = QueryAnswer::UpdateUrlFormat(backup, useDxt, isMobileWeb);
  // Must run before version.txt or a pack is requested, since their addresses are built from
  // curUpdateUrl.
  WebGLUpdateUrl::Init(primary, backup, setDataCDNFunc);
  Log::Error("[WebGLLoader] RequestQueryUrl Complete, CDN1: {} CDN2: {}", primary, backup);
  return true;
}

void WebGLLoader::SettleVersion() {
  const std::string versionList = QueryAnswer::Text(*queryContentTab, {"version_info", "assets_info", "version"});
  Log::Info("[WebGLLoader] RequestQueryUrl Success {}, UpdateUrl = {}, UpdateUrl2 = {}, version = {}", curQueryUrl,
            WebGLUpdateUrl::UpdateUrl1(), WebGLUpdateUrl::UpdateUrl2(), versionList);
  // With an override the answer's version is ignored, and the version comes from the version.txt
  // at that address.
  if (versionList.empty() || !loadParams.overrideUpdateUrl.empty()) return LoadVersionTxt();
  if (!QueryAnswer::HasVersion(versionList)) {
    Log::Error("[WebGLLoader] RequestQueryUrl Fail, version is Invalid {}  {}", curQueryUrl, versionList);
    return OnLoadFail(QueryUrl, "version is Invalid: " + versionList);
  }
  const std::string entry = ChooseVersionEntry(versionList);
  Log::Info("[WebGLLoader] useVersion = {}", QueryAnswer::VersionOf(entry));
  UseVersion(entry);
}

std::string WebGLLoader::ChooseVersionEntry(const std::string& versionList) const {
  const std::vector<std::string> entries = Split(versionList, '|');
  // For "7|8|9", DXT or mobile web takes 8, WebGL2 takes 9 and the rest take 7. DXT and mobile web
  // win over WebGL2. If the list is only "7|8", WebGL2 finds no third entry, logs that and falls
  // back to 7.
  const size_t wanted = useDxt || isMobileWeb    ? kDxtOrMobileEntry
                        : loadParams.isUseWebGL2 ? kWebGL2Entry
                                                 : kNormalEntry;
  if (wanted < entries.size()) return entries[wanted];

  const std::string_view problem = useDxt        ? "使用了DXT格式，却没有指定版本号"
                                   : isMobileWeb ? "mobileWeb取不到版本号"
                                                 : "使用了WebGL2，却没有指定版本号";
  Log::Error("[WebGLLoader] RequestQueryUrl Fail，{} {} {}", problem, curQueryUrl, versionList);
  return entries[kNormalEntry];
}

void WebGLLoader::LoadVersionTxt() {
  // No pack will be fetched, so assetVersion stays empty and the configuration step follows
  // directly instead of at the next poll.
  if (!loadParams.isLoadAssetBundle) {
    OnLoadStepSuccess(VersionTxt);
    return LoadPack(InitCfgLzma);
  }
  WebGLLoadUtility::DelDiskCacheFile("version.txt");
  const std::string address = WebGLUpdateUrl::curUpdateUrl;
  // The deleted disk copy and the random number both serve to get the current file, not a cached
  // one.
  const std::string url = fmt::format("{}/version.txt?version={}", address, Random::Range(1, kCacheBusterLimit));
  Log::Error("[WebGLLoader] LoadVersionTxt, Start {}", url);
  OnLoadStepStart(VersionTxt);

  const auto onAnswer = [this, address, url](bool success, const std::string& text) {
    if (success) return OnVersionTxt(url, text);
    // The address captured above is marked, and the whole method runs again with the one switched
    // to.
    if (failover.TryOtherAddress(address)) return LoadVersionTxt();
    Log::Error("[WebGLLoader] LoadVersionTxt Fail {}", url);
    OnLoadFail(VersionTxt);
  };
  WebGLLoadUtility::RequestGet(url, WhileAlive(*this, onAnswer), kStartupTries, kStartupTimeoutSeconds);
}

void WebGLLoader::OnVersionTxt(const std::string& url, const std::string& text) {
  ReportProgress(VersionTxt);
  const std::vector<std::string> entries = Split(text, '|');
  // Only DXT picks another entry here: from "7|8" it takes 8, and from "7" alone it logs the lack
  // and takes 7.
  const bool hasDxtEntry = entries.size() > kDxtOrMobileEntry;
  if (useDxt && !hasDxtEntry)
    Log::Error("[WebGLLoader] LoadVersionTxt 失败，使用了DXT格式，却没有指定版本号, {}", text);

  const std::string& entry = entries[useDxt && hasDxtEntry ? kDxtOrMobileEntry : kNormalEntry];
  // Text without a version ends the load; the other address is tried only when the request itself
  // fails.
  if (!QueryAnswer::HasVersion(entry)) {
    Log::Error("[WebGLLoader] LoadVersionTxt Fail, version is Invalid {}  {}", url, entry);
    return OnLoadFail(VersionTxt);
  }
  Log::Error("[WebGLLoader] LoadVersionTxt Succes, url = {}, luaVersion = {}", url, entry);
  UseVersion(entry);
}

void WebGLLoader::UseVersion(std::string_view entry) {
  // The version must be set before the step succeeds, because that releases the configuration
  // pack, whose file name contains it.
  assetVersion = QueryAnswer::VersionOf(entry);
  WebGLUpdateUrl::SetAssetVersion(assetVersion);
  OnLoadStepSuccess(VersionTxt);
}

}  // namespace Quorvel
