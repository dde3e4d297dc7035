/*
 * Publishes the root and its frame-rate sampler to the scripts. BindGameRoot registers both
 * classes and passes the root's class on to BindDownloads and BindFixedAnswers, which add to the
 * same table. Methods receive the root as self, while the plain functions that need one look it up
 * through LiveRoot. Much of what is bound here forwards to the root, its loaders or static state.
 */
#include "app/app_bindings.h"
#include "app/crash_reporter.h"
#include "app/fps_sampler.h"
#include "app/game_root.h"
#include "loading/download/update_url.h"
#include "platform/graphics/resources/material.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_module.h"
#include "pools/materials/shader_warmup.h"
#include "widgets/controls/frame_rate_bindings.h"

namespace Quorvel {
namespace {

constexpr int kPackageVersion = 20260204;
constexpr int kDebugClientVersion = 10000;
constexpr int kScriptVersion = 1;

/// An argument that scripts may pass and that has no effect.
using Unused = const ScriptValue&;

// Looked up again on each call, because a restart replaces the root and a kept reference would
// point at the old one. Instance() is null for a moment during a restart, so a root must exist
// when a script calls in.
GameRoot& LiveRoot() { return *Ref(GameRoot::Instance()); }

void BindDownloads(ScriptClass<GameRoot>& root) {
  // The "Pre" forms go through lambdas because scripts pass extra arguments that the C++ methods
  // do not take. The download methods are bound directly, so their progress and complete callbacks
  // come straight from the script.
  root.Method("PreDownloadLuaBundles", [](GameRoot& self, Unused, Unused) { self.PreDownloadLuaBundles(); })
      .Method("DownloadLuaBundles", &GameRoot::DownloadLuaBundles)
      .Method("PreDownloadGameLuaBundles", [](GameRoot& self, Unused, Unused) { self.PreDownloadGameLuaBundles(); })
      .Method("DownloadGameLuaBundles", &GameRoot::DownloadGameLuaBundles)
      .Method("PreDownloadGameScene", [](GameRoot& self, int sceneId, std::string_view bundleName,
                                         Unused) { self.PreDownloadGameScene(sceneId, bundleName); })
      .Method("RegisterGameBaseLzmaLoadSuccCallback",
              [](GameRoot& self, std::function<void()> callback) {
                self.Loader().Preloads().RegisterGameBaseLzmaLoadSuccCallback(std::move(callback));
              })
      .Method("SetSmallGameLzmaName",
              [](GameRoot& self, std::string_view name) { self.Loader().Preloads().smallGameLzmaName = name; })
      .Method("RequieNeedUseFullPath", [](GameRoot& self) { return !self.LuaLoader().ReadLuaFileInBundle(); })
      .Function("OnEnterGameScene", [](Unused) { LiveRoot().LuaLoader().OnEnterGameScene(); })
      .Function("OnExtendedListCreateSucc", [](Unused) { LiveRoot().LuaLoader().OnExtendedListCreateSucc(); })
      .Function("GetBuildVersoin", [] { return WebGLLoader::buildVersion; })
      .Function("GetAssetVersion", [] { return LiveRoot().Loader().GetAssetVersion(); })
      .Function("GetQueryContent", [] { return LiveRoot().Loader().GetQueryContent(); })
      .Function("GetUpdateUrl", &WebGLUpdateUrl::GetUpdateUrl);
}

template <class T>
ScriptCallable Always(T answer) {
  // The answer is stored inside the callable, since the handler captures nothing. TargetAs must
  // name the same T that Holding was given. The 1 tells Lua how many results were pushed.
  return ScriptCallable::Holding(answer, 0, [](lua_State* L, const ScriptCallable& self) {
    PushToScript(L, self.TargetAs<T>());
    return 1;
  });
}

/// What scripts written for other builds of the client still ask or announce. Their arguments are ignored.
void BindFixedAnswers(ScriptClass<GameRoot>& root) {
  root.RawFunction("IsUseAndroid64", Always(true))
      .RawFunction("GetPackageVersion", Always(kPackageVersion))
      .RawFunction("DebugClientVersion", Always(kDebugClientVersion))
      .RawFunction("GetScriptVersion", Always(kScriptVersion))
      .RawFunction("IsReleasableCfg", Always(false));
  // Each name answers nullptr and does nothing else. "Execute" here is such a stub too, and does
  // not reach GameRoot::Execute.
  for (const char* name : {"AddLuaWarning", "PruneLuaBundles", "GameRealExit", "StartPreloadLoginCg",
                           "StopPreloadLoginCg", "OnLogin", "Req360Pay", "Execute", "OnStartRequireExtendedList"}) {
    root.RawFunction(name, Always(nullptr));
  }
}

}  // namespace

void BindGameRoot(ScriptModule& globals) {
  BindFrameRateSampler(globals.Class<FPSSampler>("FPSSampler"));

  ScriptClass<GameRoot> root = globals.Class<GameRoot>("GameRoot");
  root.Singleton()
      .Method("Restart", &GameRoot::Restart)
      .Method("DestoryLoaderView", &GameRoot::DestoryLoaderView)
      .Method("WarmShader", &GameRoot::WarmShader)
      .Method("GetFPSSampler", [](GameRoot& self) { return self.GetObject().GetOrAddComponent<FPSSampler>(); })
      .Method("GetDebugTrackback", &GameRoot::GetDebugTrackback)
      .Method("SetLuaDelayGCEnable",
              [](GameRoot& self, bool isOn) {
                // The state is null before the root's first frame and once a restart has begun. A
                // request made then is dropped, not remembered for the next state.
                if (ScriptState* state = self.LuaState()) state->SetDelayedRelease(isOn);
              })
      .Method("SetIsCollectGraphicMem",
              [](GameRoot&, bool isOn) { GameRoot::isCollectGraphicMem = GameRoot::isShowGraphicWindow = isOn; })
      .Method("SetCrashReportUserID", [](GameRoot&, std::string_view userId) { CrashReporter::SetUserId(userId); })
      .Method("SetCrashReportSceneID", [](GameRoot&, int sceneId) { CrashReporter::SetSceneId(sceneId); })
      .Method("OnWasmSplitFetchJs",
              [](GameRoot& self, const std::string& codeIndex) { self.wasmSplitWindow.OnFetchJs(codeIndex); });
  BindDownloads(root);
  BindFixedAnswers(root);
}

}  // namespace Quorvel
