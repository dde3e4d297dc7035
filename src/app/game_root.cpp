/*
 * Takes the game from the first scene to running scripts, and back again on a restart. OnCreate
 * publishes the instance, OnStart creates the script host and the loader and begins the load, and
 * a successful load leads to StartGame. Restart stops the game at once, then a delayed
 * FinishRestart destroys this root and loads the first scene, whose new root starts over. Three
 * flags steer this: luaStateStarted opens access to the scripts, restartDone keeps the teardown
 * from running twice, and hasStartupFailed tells the client how the start went.
 */
#include "app/game_root.h"

#include "app/crash_reporter.h"
#include "app/script/lua_looper.h"
#include "app/script/script_call.h"
#include "app/startup/loader_view.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/log/login_log.h"
#include "foundation/log/logs.h"
#include "foundation/tables/system_infos.h"
#include "hosts/android/channel_agent.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/page/web_touch.h"
#include "loading/download/load_utility.h"
#include "loading/residency/memory_gauge.h"
#include "loading/tables/lua_confuse.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/assets/scenes.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/camera.h"
#include "platform/input/events/gestures.h"
#include "platform/tween/tweens.h"
#include "profiling/devtools/developer_tools.h"
#include "profiling/devtools/show_fps.h"
#include "render/core/executers.h"
#include "render/core/quorvel_engine.h"
#include "ui/controls/pointer/rgui_click_sounds.h"
#include "ui/order/ui_override_order.h"
#include "velmora/core/scheduler.h"
#include "velmora/effects/effect_control.h"
#include "velmora/effects/projectiles.h"
#include "velmora/ui/input_components.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"

namespace Quorvel {
namespace {

Ref<GameRoot> instance;

void InitCrashReporter() {
  // Crash reports are optional: an exception here is logged, and the game starts without them.
  try {
    const WebGLPlatSetting& setting = WebGLPlatSetting::Current();
    CrashReporter::Start(setting.crashReportAppId, Velmora::ChannelAgent::GetChannelID(), setting.appVersion);
  } catch (const std::exception& error) {
    Log::Error("InitCrashReporter:{}", error.what());
  }
}

/// Whether this host gets the content that is made for phones' browsers.
bool UsesMobileContent() {
  using Host = HostChoice;
  // A mobile browser or any one of the listed hosts is enough. Alipay counts only when it is not
  // the PC version.
  return WebGLDevice::IsMobileWeb() || Host::IsHwQuick() || Host::IsByteGame() || Host::IsOPPO() || Host::IsVIVO() ||
         Host::IsHonor() || Host::IsXIAOMI() || Host::IsMgc() || Host::IsJD() || Host::IsBiliGame() || Host::IsKwai() ||
         (Host::IsAlipay() && !WebGLDevice::IsPCAlipay()) || Host::Is4399();
}

WebGLLoader::LoadParams MakeLoadParams(const WebGLPlatSetting& setting) {
  WebGLLoader::LoadParams params{.queryUrls = WebGLChannelAgent::GetQueryUrls(),
                                 .auditQueryUrl = WebGLChannelAgent::GetAuditQueryUrl(),
                                 .auditKey = setting.auditKey,
                                 .overrideUpdateUrl = setting.overrideUpdateUrl,
                                 .appVersion = setting.appVersion,
                                 .isLoadAssetBundle = SystemInfos::s_isAssetBundle,
                                 .isUseWebGL2 = setting.isUseWebGL2,
                                 .isOpenProfile = WebGLChannelAgent::IsOpenProfile(),
                                 .allowPlainHttp = setting.allowPlainHttp};
  // "a/b" becomes "a/b/", while "a/b/" stays. An empty address must stay empty, or it would turn
  // into an override of "/".
  if (!params.overrideUpdateUrl.empty() && !params.overrideUpdateUrl.ends_with('/')) params.overrideUpdateUrl += '/';
  return params;
}

SceneObject& RequiredObject(std::string_view path) {
  SceneObject* object = SceneObject::Find(path);
  // Thrown during OnStart, this leaves hasStartupFailed set, so the client sees the failed start.
  if (!object) throw std::runtime_error(fmt::format("[GameRoot] The first scene has no object \"{}\"", path));
  return *object;
}

WebGLLoaderView* ShowLoadingScreen(const ObjectTemplate& prefab) {
  SceneObject* screen = Instantiate(*prefab.Root(), &RequiredObject("GameRoot/UILayer").GetTransform());
  screen->SetName(prefab.Root()->Name());
  if (auto* canvas = screen->GetComponent<Canvas>()) {
    canvas->SetWorldCamera(RequiredObject("GameRoot/UICamera").GetComponent<Camera>());
  }
  auto* view = screen->AddComponent<WebGLLoaderView>();
  view->Initialize();
  return view;
}

}  // namespace

GameRoot::GameRoot() = default;
GameRoot::~GameRoot() = default;

GameRoot* GameRoot::Instance() { return instance.Get(); }

void GameRoot::Describe(Fields& f) {
  f.Field("loadingPrefab", loadingPrefab);
  f.Field("defaultUIShader", defaultUIShader);
  f.Field("defaultWhiteUIShader", defaultWhiteUIShader);
  f.Field("defaultWhiteUIFontShader", defaultWhiteUIFontShader);
  f.Field("profileViewGo", profileViewGo);
  f.Field("CanvasPrefab", CanvasPrefab);
}

void GameRoot::OnCreate() {
  WebGLLogs::Initialize(WebGLPlatSetting::Current().isDevelopmentBuild);
  WebGLLoginLog::LogStep("[GameRoot] Awake");
  InitCrashReporter();
  instance = this;
  // Lets the root outlive the first scene. That is also why FinishRestart has to destroy it
  // explicitly.
  GetObject().KeepAcrossSceneLoads();
  QuorvelEngine::isAutoUpdate = false;
  profileWindow.Initialize(profileViewGo.Get());
  // These callbacks can outlive this root, since a restart puts a new one in its place. They
  // therefore ask for the instance on each call instead of capturing this, and give zeros or null
  // when there is none.
  ShowFPS::SetLuaMemoryInfo([] {
    const GameRoot* root = GameRoot::Instance();
    const auto [count, total] = root ? root->GetLuaMemoryInfo() : std::tuple{0.0f, 0.0f};
    return std::pair{count, total};
  });
  Velmora::ProjectileSingle::hasStartupRoot = [] { return GameRoot::Instance() != nullptr; };
  DeveloperScripts::Set(
      [] {
        const GameRoot* root = GameRoot::Instance();
        return root ? root->LuaState() : nullptr;
      },
      [](std::string_view command) {
        if (const GameRoot* root = GameRoot::Instance()) root->ExecuteGm(command);
      });
}

void GameRoot::OnStart() {
  hasStartupFailed = true;  // It stays so if any of this throws.
  WebGLLoginLog::LogStep("[GameRoot] Start");
  InitializeModules();
  CreateLoaders();
  WebGLTouch::Initialize();
  StartupWebGLLoad();
  hasStartupFailed = false;
}

void GameRoot::CreateLoaders() {
  scripts = std::make_unique<ScriptHost>(WebGLPlatSetting::Current().allowPrecompiledScripts);
  // Built on the bundles of the script host, so scripts must be created before the loader and
  // freed after it.
  webGLLoader = std::make_unique<WebGLLoader>(scripts->bundles);
  webGLLoader->saveFallbackUrlCallback = &WebGLChannelAgent::SaveFallbackUrl;
  webGLLoader->setDataCDNFunc = &WebGLDevice::SetDataCDN;
  webGLLoader->useDxt = WebGLDevice::IsUseDXT();
  webGLLoader->isMobileWeb = UsesMobileContent();
}

void GameRoot::StartupWebGLLoad() {
  WebGLLoginLog::LogStep("[GameRoot] StartupWebGLLoad");
  // Must exist before the load starts, because progress and result are both forwarded to it.
  loaderView = ShowLoadingScreen(*loadingPrefab);

  const WebGLPlatSetting& setting = WebGLPlatSetting::Current();
  WebGLLoader::LoadParams params = MakeLoadParams(setting);
  // Read what is needed from params before StartLoad, which takes them over by move.
  WebGLLuaConfuse::isOpenProfile = SystemInfos::s_isOpenProfile = params.isOpenProfile;
  ReportUrl = setting.reportUrl;
  if (params.isOpenProfile) {
    Log::Error("[WebGLLoader] 注意：当前开启了Profile模式, 可能对性能造成影响！");
    profileWindow.Open();
  }

  const auto onProgress = [this](LoadStepType step, float progress) {
    if (loaderView) loaderView->OnLoadProgress(step, progress);
  };
  // Both callbacks hold this. The loader belongs to this root and is freed with it in FreeLoaders.
  webGLLoader->StartLoad(std::move(params), onProgress, [this](const auto& result) { OnLoadComplete(result); });
}

void GameRoot::OnLoadComplete(const WebGLLoader::LoadResult& result) {
  const std::string reason = result.failedReason.empty() ? " Lua加载不成功" : result.failedReason;
  if (loaderView) loaderView->OnLoadComplete(result.isSucc, reason);
  if (result.isSucc) {
    isEnterGamePlay = true;
    return StartGame();
  }
  hasStartupFailed = true;
  Log::Error("【游戏启动失败】 {}", reason);
}

void GameRoot::StartGame() {
  WebGLLoginLog::LogStep("[GameRoot] StartGame Start");
  OverrideOrderGroupMgr::Instance().OnGameStartup();
  scripts->Prepare();
  looper = GetObject().AddComponent<LuaLooper>();
  looper->SetLuaState(scripts->state);
  // Set before the startup script runs: from here on Entries gives the real entries, and a Restart
  // called by the script knows that it has to call luaStop.
  luaStateStarted = true;

  const bool hasRun = scripts->RunStartup();
  // Restart clears the flag in StopEverythingElse. Going on would connect the profile window and
  // the sounds to a game that has been stopped.
  if (!luaStateStarted) return;  // The script has restarted the game.
  hasStartupFailed = !hasRun;
  // Comes before the return on failure, so the profile window can reach the Lua state of a failed
  // start too.
  profileWindow.StartGame([root = Ref(this)] { return root ? root->LuaState() : nullptr; });
  if (!hasRun) return;
  ScriptCall::Initialize(scripts->state);
  (RGUIEngine::IsOpen() ? RGUIClickSound::OnClick : Velmora::ClickSound::OnClick) = scripts->entries.luaPlayAudio;
}

// Call only after CreateLoaders, as scripts is used at once. The looper may still be missing.
void GameRoot::UpdateScripts() {
  scripts->state.Collect();
  if (looper) looper->LuaUpdate();
}

// Gives an empty set while no scripts run, so callers need no null test. Do not keep the
// reference: FreeLoaders frees the real entries.
const ScriptEntries& GameRoot::Entries() const {
  static const ScriptEntries none;
  return luaStateStarted ? scripts->entries : none;
}

void GameRoot::Restart() {
  // StopLoading clears this flag, so a second call does nothing, even one made from luaStop or a
  // StopEvent listener.
  if (!restartDone) return;
  StopLoading();
  if (luaStateStarted) {
    // Whatever these two do, the restart goes on: nothing else would start the game again.
    Guarded([this] { scripts->entries.luaStop(); });
    StopEvent.InvokeGuarded();
  }
  // Delayed because a running script may have called Restart, and FinishRestart frees the host
  // that runs it. It is scheduled before StopEverythingElse, so an exception there does not lose
  // it, and WhileAlive ties it to the life of this root.
  Velmora::Scheduler::Delay(WhileAlive(*this, [this] { FinishRestart(); }));
  StopEverythingElse();
}

// Can run before the loaders exist, hence the tests. It leaves luaStateStarted alone, because
// Restart reads it next to decide on luaStop.
void GameRoot::StopLoading() {
  CanvasUpdateRegistry::SetIsUseRGUI(false);
  restartDone = false;
  hasStartupFailed = false;
  Executers::Instance().RemoveExectuter(*this);
  QuorvelEngine::UnloadAllAssets();
  if (scripts) scripts->bundles.Dispose();
  if (webGLLoader) webGLLoader->StopLoad();
  WebGLTouch::Dispose();
}

void GameRoot::StopEverythingElse() {
  // Cleared first, so that anything called during the teardown gets the empty entries.
  luaStateStarted = false;
  DestroyImmediate(looper);
  Tweens::KillAll();
  Gestures::Reset();
  StopModules();
  Archive::UnloadAll(true);
  MemoryGauge::UnloadUnusedAssets();
}

void GameRoot::FinishRestart() {
  FreeLoaders();
  Destroy(&GetObject());
  RGUIEngine::OnGameStop();
  Scenes::Load(kFirstScene);
  if (!RGUIEngine::IsOpen()) QuorvelEngine::StartUpEngine();
}

void GameRoot::OnQuit() {
  // False means that a restart is under way and has already done these two steps; only the freeing
  // is left. Unlike Restart, quitting calls neither luaStop nor StopEvent.
  if (restartDone) {
    StopLoading();
    StopEverythingElse();
  }
  FreeLoaders();
  RGUIEngine::OnGameStop();
}

void GameRoot::OnDestroy() {
  // Cleared only if it still points here, so that another owner keeps its place.
  if (WebGLLoadUtility::iWebglLoad == this) WebGLLoadUtility::iWebglLoad = nullptr;
  DeveloperScripts::Set(nullptr, nullptr);
  FreeLoaders();
}

// May run more than once for a root, since resetting an empty pointer does nothing. The looper and
// the loader both use the script host, so scripts goes last.
void GameRoot::FreeLoaders() {
  luaStateStarted = false;
  DestroyImmediate(looper);
  webGLLoader.reset();
  scripts.reset();
}

void GameRoot::OnPrepareChangeScene() { QuorvelEngine::OnPrepareChangeScene(); }

}  // namespace Quorvel
