#pragma once

#include <memory>
#include <tuple>

#include "app/script/script_host.h"
#include "app/startup/loader.h"
#include "app/wasm_split_window.h"
#include "foundation/text/string_map.h"
#include "loading/download/webgl_load.h"
#include "platform/objects/behaviour.h"
#include "profiling/profile_window.h"
#include "render/core/execute.h"

namespace Engine {
class Material;
class ObjectTemplate;
class Shader;
}  // namespace Engine

namespace Quorvel {

class LuaLooper;
class ShaderVariantCollection;
class WebGLLoaderView;

/// The one component that starts the game, on the object "GameRoot" of the first scene. It owns the start-up loader and
/// the script state, and calls every service in three fixed orders: at the start (`start_order.cpp`), in each frame
/// (`frame_order.cpp`) and at a restart (`stop_order.cpp`). An exception ends that pass through an order.
class GameRoot : public Behaviour, public IWebGLLoad, public IExecute {
  ENGINE_OBJECT(GameRoot, Behaviour);

 public:
  using Progress = ScriptPackLoader::Progress;
  using Complete = ScriptPackLoader::Complete;

  /// The scene of the package that holds the root.
  static constexpr std::string_view kFirstScene = "start";

  static inline bool isEnterGamePlay = false;
  static inline std::string ReportUrl;
  static inline bool isCollectGraphicMem = false;
  static inline bool isShowGraphicWindow = false;

  GameRoot();
  ~GameRoot() override;

  /// Null for a moment during a restart.
  static GameRoot* Instance();

  /// Stops the game now, and starts it afresh a frame later. It may be called from anywhere, scripts and download
  /// callbacks too: what is still on the stack is freed only then. Does nothing while a restart is under way.
  void Restart();
  /// The start-up load has failed, and the loading screen waits for the player.
  bool HasStartupFailed() const { return hasStartupFailed; }
  void OnPrepareChangeScene();

  // The scripts. Before they run, and where they lack the function, a call does nothing and gives zero or no text.
  bool IsLuaStateOpening() const { return luaStateStarted; }
  /// Null before the root's first frame and after a restart has begun.
  ScriptState* LuaState() const { return scripts && restartDone ? &scripts->state : nullptr; }
  void ExecuteGm(std::string_view command) const { Entries().luaExecuteGm(command); }
  void LuaConsoleGm(std::string_view text) const { Entries().luaConsoleGm(text); }
  void LuaFileChange(std::string_view path) const { Entries().luaFileChange(path); }
  void LuaPlayAudio(std::string_view bundle, std::string_view asset) const { Entries().luaPlayAudio(bundle, asset); }
  void LuaWebGLRuntimeAnalyzeCallback(int type, std::string_view first, std::string_view second) const {
    Entries().luaWebGLRuntimeAnalyzeCallback(type, first, second);
  }
  double Collectgarbage(std::string_view option) const { return Entries().luaCollectgarbage.Call<double>(option); }
  int GetMainRoleLevel() const { return Entries().luaGetMainRoleLevel.Call<int>(); }
  std::string GetDebugTrackback() const { return Entries().luaGetDebugTrackback.Call<std::string>(); }
  std::tuple<float, float> GetLuaMemoryInfo() const { return Entries().luaMemoryInfo.Call<std::tuple<float, float>>(); }

  // What the scripts ask for as the login goes on. The "Pre" forms only queue background steps.
  void PreDownloadLuaBundles();
  void DownloadLuaBundles(Progress progress, Complete complete);
  void PreDownloadGameLuaBundles();
  void DownloadGameLuaBundles(Progress progress, Complete complete);
  void PreDownloadGameScene(int sceneId, std::string_view bundleName);
  /// The scripts take the screen over. They remove the loading screen's object themselves.
  void DestoryLoaderView();
  /// Compiles the collection's variants of the material's shader, once for each shader.
  void WarmShader(const ShaderVariantCollection* collection, const Material* material);

  // These two exist from the root's first frame on.
  WebGLLoader& Loader() const { return *webGLLoader; }
  LuaBundleLoader& LuaLoader() const { return scripts->bundles; }
  /// Null until the query service has answered.
  static const JsonObject* GetQueryContentTab();
  static std::string GetDeviceInfo();
  /// Writes a text file under the data folder; a Weixin host keeps it itself.
  static void SaveFile(const std::string& fileName, const std::string& content);
  static void WriteTextInWxCache(std::string_view name, std::string_view content);
  /// The scripts run on Lua 5.1.
  bool IsLua53() const { return false; }
  /// Whether the scripts can be read is left to their loader, which says so when they cannot.
  static bool IsLuaFileExist(std::string_view /*path*/) { return true; }

  bool IsExistABInWxCache(std::string_view bundleName, std::string_view md5) override;
  std::optional<int32_t> IsExistLzmaDecompressInWxCache(std::string_view path) override;
  Archive* TryLoadABInWxCache(std::string_view bundleName, std::string_view md5, std::string_view extension, bool isLua,
                              int32_t size) override;
  int32_t TryLoadBytesInWxCache(std::string_view path, SharedBuffer& buffer) override;
  int32_t TryLoadLzmaDecompressInWxCache(std::string_view path, SharedBuffer& buffer) override;
  void WriteDecompressLzmaBytesInWxCache(std::string_view name, std::string_view md5,
                                         const SharedBuffer& buffer) override;
  void UploadFile(const std::string& fileName, const std::string& content, const std::string& mimeType,
                  UploadCallback done) override;
  std::string GetReportTitle() override { return Entries().luaGetLuaProfileName.Call<std::string>(); }

  /// The root has a place among the pipeline's executers, and no work there at present.
  void Execute(ProcessStep, PipelineContext&) override {}
  void Describe(Fields& f) override;

  /// Raised by a restart, right after the scripts' "GameStop".
  Listeners<> StopEvent;
  WebGLWasmSplitWindow wasmSplitWindow;
  /// Open only in profile mode.
  ProfileWindow profileWindow;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnFocus(bool hasFocus) override { Entries().luaFocus(hasFocus); }
  void OnPause(bool isPaused) override { Entries().luaPause(isPaused); }
  void OnQuit() override;
  void OnDestroy() override;

  // The three orders.
  void InitializeModules();
  void RunLoadingBlock();
  void StopModules();

  void InstallHostServices();
  void CreateLoaders();
  void StartupWebGLLoad();
  void OnLoadComplete(const WebGLLoader::LoadResult& result);
  void StartGame();
  void UpdateScripts();
  void StopLoading();
  void StopEverythingElse();
  void FinishRestart();
  void FreeLoaders();
  void FetchAndUnpack(Progress progress, Complete complete, bool isXinshou);
  const ScriptEntries& Entries() const;

  StringSet warmupSet;

  // Set in the first scene.
  Ref<ObjectTemplate> loadingPrefab;
  Ref<Shader> defaultUIShader;
  Ref<Shader> defaultWhiteUIShader;
  Ref<Shader> defaultWhiteUIFontShader;
  Ref<SceneObject> profileViewGo;
  Ref<ObjectTemplate> CanvasPrefab;

  std::unique_ptr<ScriptHost> scripts;
  std::unique_ptr<WebGLLoader> webGLLoader;
  Ref<WebGLLoaderView> loaderView;
  Ref<LuaLooper> looper;
  bool luaStateStarted = false;
  bool hasStartupFailed = false;
  bool restartDone = true;
};

}  // namespace Quorvel
