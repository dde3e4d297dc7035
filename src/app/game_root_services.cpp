// What the root does for others: later downloads for the scripts, and the host's services for the layers beneath it.

#include "app/game_root.h"
#include "app/startup/loader_view.h"
#include "entity/idle/steal_load.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/log/login_log.h"
#include "foundation/utilities/report_mgr.h"
#include "foundation/utilities/util_engine.h"
#include "hosts/android/device_tool.h"
#include "hosts/device/host_file_cache.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/seams/host_page.h"
#include "loading/download/disk_cache.h"
#include "loading/download/load_utility.h"
#include "platform/graphics/resources/material.h"
#include "platform/io/http/url.h"
#include "platform/io/http/web_form.h"
#include "platform/io/machine.h"
#include "pools/materials/shader_warmup.h"
#include "profiling/profiles.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"

namespace Quorvel {
namespace {

using enum PreLoadStepType;

constexpr int kUploadTimeoutSeconds = 120;
constexpr int kNewbieSceneId = 103;

// Queues the steps in the order they are listed.
void AddSteps(PreloadSteps& preloads, std::initializer_list<PreLoadStepType> steps) {
  for (const PreLoadStepType step : steps) preloads.AddPreloadStep(step);
}

// Both PreDownloadLuaBundles and DownloadLuaBundles come here, so the same steps may be added
// twice in one login.
void AddGameBaseSteps(PreloadSteps& preloads) {
  AddSteps(preloads, {GamebaseLzma, GamebaseXinshouLzma, GameAttachLzma, GameAttachXinshouLzma, SmallGameLzma,
                      MainUIAliasSpriteAtlas, FontDefaultTTF});
}

}  // namespace

// Queues the script pack ahead of the base bundles. Nothing is unpacked here; that waits for
// DownloadLuaBundles.
void GameRoot::PreDownloadLuaBundles() {
  Loader().Preloads().AddPreloadStep(XinshouLuaLzma);
  AddGameBaseSteps(Loader().Preloads());
  WebGLStealLoad::useStealLoadProfSexXinshou0 = true;
}

// Moves from the login scripts to the next pack: the login pack's buffer is given up, the
// background step for the new pack is stopped, and the pack is then fetched in the foreground.
void GameRoot::DownloadLuaBundles(Progress progress, Complete complete) {
  LuaLoader().ReleaseLuaAbBuffer(ScriptPackNames::loginLuaLzmaName, DestroyType::Delay);
  Loader().Preloads().StopPreloadStep(XinshouLuaLzma);
  // Added here as well, because scripts may call this without the "Pre" form before it.
  AddGameBaseSteps(Loader().Preloads());
  FetchAndUnpack(std::move(progress), std::move(complete), true);
}

void GameRoot::PreDownloadGameLuaBundles() { Loader().Preloads().AddPreloadStep(GameLuaLzma); }

// The same move one pack further on: the buffer released is that of the pack which
// DownloadLuaBundles fetched. The base steps are not queued again here.
void GameRoot::DownloadGameLuaBundles(Progress progress, Complete complete) {
  LuaLoader().ReleaseLuaAbBuffer(ScriptPackNames::xinshouLuaLzmaName, DestroyType::Delay);
  Loader().Preloads().StopPreloadStep(GameLuaLzma);
  FetchAndUnpack(std::move(progress), std::move(complete), false);
}

// Runs two stages in a row, fetching and then unpacking, with isXinshou choosing the same pack for
// both. The caller's complete is handed on to the unpacking, or called here with false if the
// fetch fails.
void GameRoot::FetchAndUnpack(Progress progress, Complete complete, bool isXinshou) {
  // A background step whose download is taken over would never end, and hold up all the others.
  PreloadSteps& preloads = Loader().Preloads();
  // Looks at both packs' steps, whichever pack is wanted. A step that is not in the Loading state
  // is left as it is, so the other pack may stay queued.
  for (const PreLoadStepType step : {XinshouLuaLzma, GameLuaLzma}) {
    if (preloads.GetState(step) == LoadState::Loading) preloads.StopPreloadStep(step);
  }

  ScriptPackLoader& packs = Loader().ScriptPacks();
  // The callbacks are copied, because progress serves both stages and the fetch may finish after
  // this method has returned. The pack loader is held by reference and has to outlive the fetch.
  const auto unpack = [&packs, progress, complete, isXinshou](bool isFetched) {
    if (isFetched) return packs.DeCompressLuaLzmaBundles(progress, complete, isXinshou);
    if (complete) complete(false);
  };
  packs.LoadLuaLzmaBundles(progress, unpack, isXinshou);
}

// For scene 103 a fixed set of steps is queued and bundleName is ignored. For another id, such as
// 104, the name is stored in the preload parameters instead. StealXinshou is queued last in both
// cases, after the name is in place.
void GameRoot::PreDownloadGameScene(int sceneId, std::string_view bundleName) {
  PreloadSteps& preloads = Loader().Preloads();
  if (sceneId == kNewbieSceneId) {
    AddSteps(preloads, {GamebaseXinshouLzma, GameAttachXinshouLzma, XinshouSceneLzma, Xinshou0Lzma, Xinshou1Lzma});
  } else {
    preloads.preloadParams.gameSceneBundleName = bundleName;
  }
  preloads.AddPreloadStep(StealXinshou);
}

// The view may already be gone, so its background is removed only if it is there. The canvas
// registry is told in either case whether RGUI is open.
void GameRoot::DestoryLoaderView() {
  if (loaderView) loaderView->DestorySdkBg();
  CanvasUpdateRegistry::SetIsUseRGUI(RGUIEngine::IsOpen());
}

// Handed out as a plain function in InstallHostServices, so it may be asked at times when there is
// no root or the root has no loader yet. Both cases give null.
const JsonObject* GameRoot::GetQueryContentTab() {
  const GameRoot* root = Instance();
  return root && root->webGLLoader ? root->webGLLoader->GetQueryContentTab() : nullptr;
}

std::string GameRoot::GetDeviceInfo() {
  return fmt::format("model:{} cpu:{} memory:{}", Machine::Model(), Machine::Processor(), Machine::MemoryMegabytes());
}

void GameRoot::SaveFile(const std::string& fileName, const std::string& content) {
  WebGLDevice::SaveFile(fileName, content);
}

void GameRoot::WriteTextInWxCache(std::string_view name, std::string_view content) {
  HostFileCache::WriteTextInWxCache(name, content);
}

// Fills the function slots of the lower layers, which lets them reach the host without knowing the
// root. iWebglLoad is a plain pointer to this root, so it is good only while this root lives.
void GameRoot::InstallHostServices() {
  WebGLLoadUtility::iWebglLoad = this;
  WebGLLoadUtility::delDiskCacheFileAction = &HostFileCache::DelFile;
  // The mode crosses as its number, so the values of CacheMode must match what the channel agent
  // expects.
  WebGLDiskCache::setDiskCacheMode = [](WebGLDiskCache::CacheMode mode, int interval) {
    WebGLChannelAgent::SetDiskCacheMode(static_cast<int>(mode), interval);
  };
  WebGLChannelAgent::getQueryAnswer = &GetQueryContentTab;
  WebGLLoginLog::uploader = {
      .getTitle = [] { return WebGLProfiles::GetTitle(); },  // the profiles' title, asked of the scripts once
      .uploadFile = [root = Ref(this)](auto&&... args) { root->UploadFile(args...); },
  };
  // These are functions, not values: the project code, for one, is read from the current settings
  // at each call.
  ReportMgr::sources = {
      .queryAnswer = &GetQueryContentTab,
      .projectCode = [] { return WebGLPlatSetting::Current().projectCode; },
      .channelId = &WebGLChannelAgent::GetChannelID,
      .deviceSystem = &WebGLDevice::GetDeviceSystem,
      .deviceModel = &WebGLDevice::GetDeviceModel,
      .deviceId = &Velmora::DeviceTool::GetDeviceID,
  };
  // A file that is not in the cache counts as size 0, so a caller cannot tell it from an empty
  // one.
  UtilEngine::hostFileCache = {
      .sizeOf = [](const std::string& url) { return HostFileCache::IsExistLzmaDecompressInWxCache(url).value_or(0); },
      .read = &HostPage::ReadCachedFile,
  };
}

// This and the next five methods are the root's side of IWebGLLoad. They pass their arguments to
// HostFileCache unchanged and keep no state.
bool GameRoot::IsExistABInWxCache(std::string_view bundleName, std::string_view md5) {
  return HostFileCache::IsExistABInWxCache(bundleName, md5);
}

std::optional<int32_t> GameRoot::IsExistLzmaDecompressInWxCache(std::string_view path) {
  return HostFileCache::IsExistLzmaDecompressInWxCache(path);
}

Archive* GameRoot::TryLoadABInWxCache(std::string_view bundleName, std::string_view md5, std::string_view extension,
                                      bool isLua, int32_t size) {
  return HostFileCache::TryLoadABInWxCache(bundleName, md5, extension, isLua, size);
}

int32_t GameRoot::TryLoadBytesInWxCache(std::string_view path, SharedBuffer& buffer) {
  return HostFileCache::TryLoadBytesInWxCache(path, buffer);
}

int32_t GameRoot::TryLoadLzmaDecompressInWxCache(std::string_view path, SharedBuffer& buffer) {
  return HostFileCache::TryLoadLzmaDecompressInWxCache(path, buffer);
}

void GameRoot::WriteDecompressLzmaBytesInWxCache(std::string_view name, std::string_view md5,
                                                 const SharedBuffer& buffer) {
  HostFileCache::WriteDecompressLzmaBytesInWxCache(name, md5, buffer);
}

// Without a report address, done is called with false before this method returns. Otherwise it
// goes along with the request. Callers must therefore be ready for an answer during the call
// itself, and may pass an empty done.
void GameRoot::UploadFile(const std::string& fileName, const std::string& content, const std::string& mimeType,
                          UploadCallback done) {
  if (ReportUrl.empty()) {
    Log::Error("[GameRoot] UploadFile失败，没有指点上报地址, {}", fileName);
    if (done) done(false, "no report address");
    return;
  }
  WebForm form;
  form.AddBinaryData("file", AsBytes(content), fileName, mimeType);
  // The id is encoded so that its characters cannot split the query: "a&b" is sent as "a%26b".
  // ReportUrl must not carry a query of its own, since the "?" is added here.
  const std::string url = fmt::format("{}?game_id={}", ReportUrl, PercentEncode(WebGLPlatSetting::Current().gameId));
  UtilEngine::RequestPostWWWForm(url, form, std::move(done), kUploadTimeoutSeconds);
}

void GameRoot::WarmShader(const ShaderVariantCollection* collection, const Material* material) {
  Shader* shader = material ? material->GetShader() : nullptr;
  // The two logged flags say which argument was null. "false false" means that the material was
  // given but has no shader.
  if (!collection || !shader) return Log::Error("WarmShader Fail,  {} {}", !collection, !material);
  // The name is the key, so a second collection for the same shader is skipped even if it holds
  // other variants. Failed calls return earlier and leave no mark, so they can be tried again.
  if (!warmupSet.insert(shader->Name()).second) return;
  Log::Error("WarmShader Succ {}", shader->Name());
  collection->WarmUp(*shader);
}

}  // namespace Quorvel
