/*
 * Shows one classic map scene at a time, downloading its bundle on first use and keeping it for
 * later visits. LoadScene fetches the asset, and Show replaces the current scene and starts the
 * optimiser's own loading. Both waits compare a request number with the shared latest one, which
 * each load and unload raises, so late answers are dropped. Update must keep running while a scene
 * is shown, to pass on the focus and drive the optimiser.
 */
#include "classic/scene/classic_scene_loads.h"

#include "classic/scene/scene_optimize.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/assets/scenes.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/objects/log.h"
#include "scenes/streaming/scene_engine.h"

namespace Quorvel {
namespace {

struct Shown {
  std::string sceneName;
  std::string bundleName;
  SceneId scene = SceneId::None;
  Ref<SceneOptimize> optimize;
  Ref<Transform> focus;
};

struct State {
  Shown shown;
  /// Like a streamed map's data, a scene once downloaded is kept, with its bundle, until the game stops.
  std::map<std::string, Ref<SceneAsset>, std::less<>> sceneAssets;
  /// Tells a download whether it is still wanted.
  int latestRequest = 0;
};

State& Shared() {
  static State state;
  return state;
}

void Show(std::string sceneName, std::string bundleName, SceneAsset& asset, std::function<void(bool)> complete) {
  ClassicSceneLoads::UnloadScene();
  RSceneEngine::ReleaseScene();
  Shown& shown = Shared().shown;
  // Assigning a fresh record also clears the scene id, the optimiser and the focus.
  shown = {std::move(sceneName), std::move(bundleName)};
  // Its own light and fog, not those of the map shown before it.
  RenderSettings::Current().SetEnvironment(asset.environment);
  shown.scene = Scenes::LoadNow(asset, LoadSceneMode::Additive);
  for (SceneObject* root : Scenes::Roots(shown.scene)) {
    if (auto* optimize = root->GetComponent<SceneOptimize>()) shown.optimize = optimize;
  }
  SceneOptimize* optimize = shown.optimize.Get();
  if (!optimize) {
    Log::Error("[ClassicSceneLoads] LoadScene，未找到SceneOptimize: {}", shown.sceneName);
    // The scene itself is up, so this still counts as success; only a failed download or a missing
    // scene asset reports false.
    return complete(true);
  }
  // Gives the optimiser its centre point, when there is a focus, before its loading starts.
  ClassicSceneLoads::Update();
  // Read only after UnloadScene has raised the number: a load that began as 5 is 6 by now, and
  // comparing with 5 would drop its own answer.
  const int request = Shared().latestRequest;
  optimize->StartLoadEngineAssets(shown.bundleName, [request, complete = std::move(complete)](bool isSucc) {
    if (request != Shared().latestRequest) return;
    if (!isSucc) Log::Error("[ClassicSceneLoads] LoadScene，基础资源加载失败，将导致渲染问题");
    complete(true);
  });
}

}  // namespace

void ClassicSceneLoads::LoadScene(std::string mapName, std::function<void(bool)> complete) {
  const int request = ++Shared().latestRequest;
  std::string sceneName = mapName + "_main";
  std::string bundleName = "scenes/map/" + sceneName;
  if (const auto kept = Shared().sceneAssets.find(sceneName); kept != Shared().sceneAssets.end() && kept->second) {
    return Show(std::move(sceneName), std::move(bundleName), *kept->second, std::move(complete));
  }
  // A separate copy, because bundleName is moved into the callback before the download call needs
  // it.
  const std::string name = bundleName;
  auto arrived = [request, sceneName = std::move(sceneName), bundleName = std::move(bundleName),
                  complete = std::move(complete)](Archive* archive, LoadResult) mutable {
    // If map A starts as 1 and map B as 2, A's arrival finds 1 != 2, gives its bundle back and
    // never calls its complete.
    if (request != Shared().latestRequest) {
      if (archive) WebGLBundleCache::ReleaseAssetBundle(bundleName);
      return;
    }
    if (!archive) {
      Log::Error("[ClassicSceneLoads] LoadScene失败，下载失败: {}", bundleName);
      return complete(false);
    }
    auto* asset = archive->Load<SceneAsset>(sceneName);
    if (!asset) {
      Log::Error("[ClassicSceneLoads] LoadScene失败，场景不存在: {}", sceneName);
      WebGLBundleCache::ReleaseAssetBundle(bundleName);
      return complete(false);
    }
    // One bundle is held per scene name, to match the single release in OnGameStop; a further one
    // is given back here.
    if (!Shared().sceneAssets.emplace(sceneName, asset).second) WebGLBundleCache::ReleaseAssetBundle(bundleName);
    Show(std::move(sceneName), std::move(bundleName), *asset, std::move(complete));
  };
  WebGLLoadUtility::DownloadAssetBundle(name, std::move(arrived), LoadPriority::WxSync, LoadRequester::Scene);
}

void ClassicSceneLoads::UnloadScene() {
  // The shared record is emptied before the teardown starts, so a second call finds no scene to
  // unload.
  Shown shown = std::exchange(Shared().shown, {});
  // Raised even when nothing is shown, which is how an unload cancels a download still on its way.
  ++Shared().latestRequest;
  if (shown.scene == SceneId::None) return;
  // The optimiser gives everything back at once, so that a map loaded next finds the pools as they were.
  if (SceneOptimize* optimize = shown.optimize.Get()) optimize->DestroySceneData();
  Scenes::Unload(shown.sceneName);
}

SceneOptimize* ClassicSceneLoads::GetSceneOptimizer() { return Shared().shown.optimize.Get(); }

void ClassicSceneLoads::Update() {
  Shown& shown = Shared().shown;
  SceneOptimize* optimize = shown.optimize.Get();
  if (!optimize) return;
  // The optimiser is told only when the focus changes, including a change to none.
  if (Transform* focus = RSceneEngine::GetFocusTransform(); focus != shown.focus.Get()) {
    shown.focus = focus;
    optimize->SetCenterPoint(focus);
  }
  // The game draws every frame; a scene on its own has the root's render hook do this.
  optimize->OnPipelineMonitorRenderBegin();
}

void ClassicSceneLoads::OnGameStop() {
  // The scene goes before the bundles it came from are released.
  UnloadScene();
  for (const auto& [sceneName, asset] : std::exchange(Shared().sceneAssets, {})) {
    // The path must be built as in LoadScene, since the map keeps only scene names.
    WebGLBundleCache::ReleaseAssetBundle("scenes/map/" + sceneName);
  }
}

}  // namespace Quorvel
