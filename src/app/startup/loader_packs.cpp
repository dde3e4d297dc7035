// The loader's last three steps, one for each pack that the login needs.

#include "app/startup/host_preloader.h"
#include "app/startup/loader.h"
#include "app/startup/loading_services.h"
#include "loading/download/load_utility.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/tables/init_cfg_bundle.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using enum LoadStepType;

struct StartupPack {
  std::string name;
  std::string_view nameInLog;
};

StartupPack PackOf(LoadStepType step, bool isOpenProfile) {
  if (step == InitCfgLzma) return {std::string(WebGLInitCfgLzmaBundle::kPackName), "LoadInitCfg"};
  if (step == InitResLzma) return {std::string(WebGLLzmaBundles::initResLzma), "LoadInitResLzmaBundle"};
  return {ScriptPackLoader::DownloadName(ScriptPackNames::loginLuaLzmaName, isOpenProfile), "LoadLoginLuaLzma"};
}

}  // namespace

void WebGLLoader::LoadPack(LoadStepType step) {
  // With packs off, each step counts as done at once, with its start and success still reported.
  if (!loadParams.isLoadAssetBundle) {
    if (step == InitResLzma) TryLoadEditorAssets();
    OnLoadStepStart(step);
    return OnLoadStepSuccess(step);
  }
  // The state stays WaitLoad, so UpdateLoadStep comes back here until the page sets the end flag
  // of this step.
  if (HostPreloader::IsFetching(step)) return;
  // A retry at the other address arrives with the state already Loading, and must not report the
  // start again.
  if (StateOf(step) == LoadState::WaitLoad) OnLoadStepStart(step);

  const StartupPack pack = PackOf(step, loadParams.isOpenProfile);
  // Kept for the callback: curUpdateUrl may have moved on by the time a failure arrives, and the
  // mark must go to the address that was really asked.
  const std::string address = WebGLUpdateUrl::curUpdateUrl;
  // A pack "p" at version 12 is "p_12", both as the file path and at the end of the download
  // address.
  const std::string filePath = fmt::format("{}_{}", pack.name, assetVersion);
  const std::string url = fmt::format("{}/{}", address, filePath);
  if (step == InitCfgLzma) Log::Info("[WebGLLoader] LoadInitCfg, Start {}", url);

  const auto onPack = [=, this](bool success, SharedBufferPtr buffer) {
    if (!success) WebGLSharedBuffers::Release(buffer, DestroyType::Immediate);
    if (success && ReadPack(step, std::move(buffer), filePath, url)) return OnLoadStepSuccess(step);
    // A pack that arrived but could not be read counts against the address too. Since each failure
    // leaves a mark, the retries end when both addresses have one.
    if (failover.TryOtherAddress(address)) return LoadPack(step);
    Log::Error("[WebGLLoader] {} Fail {}", pack.nameInLog, url);
    OnLoadFail(step);
  };
  WebGLLoadUtility::RequestGetLzma(url, WhileAlive(*this, onPack), kStartupTries, kStartupTimeoutSeconds, true);
}

bool WebGLLoader::ReadPack(LoadStepType step, SharedBufferPtr buffer, const std::string& filePath,
                           const std::string& url) {
  // Taken before the buffer is handed to the readers, because the log lines come after them.
  const size_t length = buffer->length;
  if (step == InitCfgLzma) {
    if (!WebGLInitCfgLzmaBundle::ReadLzma(WebGLInitCfgLzmaBundle::kPackName, assetVersion, buffer, filePath))
      return false;
    Log::Info("[WebGLLoader] LoadInitCfg Success {}  {} ", url, length);
    // The configuration step succeeds only if the script pack items can be created as well.
    return scriptPacks.CreateLuaAssetBundleItems(loadParams.isOpenProfile);
  }
  if (step == InitResLzma) {
    if (!WebGLLzmaBundles::ReadLzmaAndLoadAB(WebGLLzmaBundles::initResLzma, assetVersion, buffer, filePath))
      return false;
    Log::Info("[WebGLLoader] LoadInitLzmaBundle Success {}  {} ", url, length);
    return TryLoadAssets();
  }
  return scriptPacks.ReadLoginPack(assetVersion, buffer, filePath);
}

}  // namespace Quorvel
