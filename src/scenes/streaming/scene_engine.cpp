/*
 * Shows streamed maps through two RScene slots: one is on show while the other loads, and they
 * change roles when the new map's base assets have been dealt with. Everything is kept in one
 * State, which a game stop takes away and the next access replaces with a fresh one. For a map
 * change, TryStopMsgForLoadScene holds back messages while the map downloads, and InitializeScene
 * then needs its data to be there already. Queries and settings go to the current slot.
 */
#include "scenes/streaming/scene_engine.h"

#include "foundation/text/string_map.h"
#include "foundation/time/srp_scheduler.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/memory_gauge.h"
#include "platform/assets/scenes.h"
#include "scenes/streaming/scene.h"
#include "scenes/streaming/scene_downloader.h"
#include "scenes/streaming/scene_trace.h"

namespace Quorvel {
namespace {

// Moves only forward within one State. A game stop brings back None along with the new State.
enum class CreateEmptySceneState { None, Creating, CreateEnd };

/// One life of the engine. A completion may restart the game, so whoever calls one holds on to it.
struct State {
  RScene& Current() { return scenes[curActiveSceneIndex]; }
  // The index is 0 or 1, so 1 minus it is the other slot.
  RScene& Next() { return scenes[1 - curActiveSceneIndex]; }

  std::array<RScene, 2> scenes;
  size_t curActiveSceneIndex = 0;
  CreateEmptySceneState emptySceneCreateState = CreateEmptySceneState::None;
  Ref<Transform> root;
  Ref<Transform> focusTransform;
  StringMap<std::shared_ptr<RSceneDownloader>> sceneDownloaderDic;
  RSceneEngine::GetSceneNameDelegate getSceneNameAction;
  float nextUnloadUnusedAssetsTime = 0;
  int32_t unloadUnusedAssetsTime = 0;
};

/// Never destroyed: its parts would outlive the services that they leave when they go.
std::shared_ptr<State>& Shared() {
  // Callers get a reference to the pointer itself, which lets OnGameStop empty it. The next call
  // then makes a new State, so two calls around a game stop give different ones.
  static auto& state = *new std::shared_ptr<State>;
  if (!state) state = std::make_shared<State>();
  return state;
}

RScene& Current() { return Shared()->Current(); }

// Runs at most once per interval, counted from the whole second: at 12.7 with an interval of 60,
// the next run is the first call after 72. With the default interval of 0, each later call
// unloads.
void TryUnloadUnusedAssets(State& state) {
  const float now = SRPTime::GetFrameTime();
  if (now <= state.nextUnloadUnusedAssetsTime) return;
  MemoryGauge::UnloadUnusedAssets();
  state.nextUnloadUnusedAssetsTime = std::floor(now) + static_cast<float>(state.unloadUnusedAssetsTime);
}

}  // namespace

void RSceneEngine::Initialize() {
  // Comes first because it clears the flag that RSceneDatas::Initialize sets. It also makes a
  // repeated Initialize start from nothing.
  OnGameStop();
  RSceneDatas::Initialize();
}

void RSceneEngine::Update() {
  // This copy keeps both scenes alive through the loop if a completion stops the game. Both are
  // updated, since the next map loads while the current one is shown.
  const std::shared_ptr<State> state = Shared();
  for (RScene& scene : state->scenes) scene.Update();
}

void RSceneEngine::OnGameStop() {
  // Taken out before the releases, so code that asks for the State during them gets a new one and
  // not the one being taken down.
  const std::shared_ptr<State> state = std::exchange(Shared(), nullptr);
  RSceneDatas::OnGameStop();
  RSceneLoads::OnGameStop();
  for (RScene& scene : state->scenes) scene.Release();
  // Running downloads keep their downloaders alive without this table. Abandoning them stops a
  // late answer from filling the emptied RSceneDatas again.
  for (const auto& [name, downloader] : state->sceneDownloaderDic) downloader->Abandon();
}

// The reference is good until a game stop, which may destroy the downloader.
RSceneDownloader& RSceneEngine::GetOrCreateSceneDownloader(std::string_view sceneName) {
  std::shared_ptr<RSceneDownloader>& downloader = Shared()->sceneDownloaderDic[std::string(sceneName)];
  if (!downloader) downloader = std::make_shared<RSceneDownloader>(std::string(sceneName));
  return *downloader;
}

void RSceneEngine::TryCreateEmptyCrateEngineScene(std::function<void()> complete) {
  // A call while the scene is still being created is answered at once too. IsEmptySceneCreated
  // tells whether it is there.
  if (Shared()->emptySceneCreateState != CreateEmptySceneState::None) return complete();
  Shared()->emptySceneCreateState = CreateEmptySceneState::Creating;
  Scenes::Load(kEmptySceneName, LoadSceneMode::Single);
  SRPScheduler::Instance().Delay([life = std::weak_ptr(Shared()), complete = std::move(complete)] {
    const std::shared_ptr<State> state = life.lock();
    // Shared never gives null, so this catches a State that is gone as well as one that is merely
    // no longer current. The completion is then not called.
    if (state != Shared()) return;
    state->emptySceneCreateState = CreateEmptySceneState::CreateEnd;
    if (SceneObject* root = SceneObject::Find(fmt::format("/{}", kRootName))) state->root = &root->GetTransform();
    complete();
  });
}

void RSceneEngine::InitializeScene(const std::string& sceneName, std::function<void(bool)> complete) {
  SceneDataPtr sceneData = RSceneDatas::TryGetSceneData(sceneName);
  if (!sceneData) {
    Log::Error("[RSceneEngine] InitializeScene失败，场景数据不存在: {}", sceneName);
    return complete(false);
  }
  const std::shared_ptr<State> state = Shared();
  // The map on show is not built again, and its completion runs within this call.
  if (state->Current().GetSceneName() == sceneName) return complete(true);

  // Loading another engine scene takes the root along.
  if (!state->root) state->root = &New<SceneObject>()->GetTransform();
  state->root->SetName(fmt::format("{}({})", kRootName, sceneName));
  RScene& next = state->Next();
  next.Initialize(state->root.Get(), std::move(sceneData), sceneName);
  // From here the old map's culling centre stays put, while the new map gets the focus before it
  // starts to load.
  state->Current().SetFocusTransform(nullptr);
  next.SetFocusTransform(state->focusTransform.Get());

  // A plain reference is enough, because the answer comes within this call or an Update, and both
  // hold the State. A shared pointer here would make a cycle: the State owns the scene, which owns
  // this callback.
  next.StartLoadBaseAssets([&state = *state, sceneName, complete = std::move(complete)](bool isSucc) {
    state.Current().Release();
    state.curActiveSceneIndex = 1 - state.curActiveSceneIndex;
    // The focus may have changed while the map was loading.
    state.Current().SetFocusTransform(state.focusTransform.Get());
    if (!isSucc) Log::Error("[RSceneEngine] InitializeScene，基础资源加载失败，将导致渲染问题: {}", sceneName);
    // Failed base assets are logged, but the map is shown all the same, so false is given only
    // when the map's data is missing.
    complete(true);
    // The completion may have stopped the game, so this works on the State it was given and does
    // not ask Shared for one.
    TryUnloadUnusedAssets(state);
  });
}

void RSceneEngine::SetGetSceneNameAction(GetSceneNameDelegate action) {
  Shared()->getSceneNameAction = std::move(action);
}

// True means that setStop(true) was called and setStop(false) follows when the download ends. On
// false, setStop has not been called.
bool RSceneEngine::TryStopMsgForLoadScene(int32_t, int32_t sceneId, std::function<void(bool)> setStop) {
  const GetSceneNameDelegate getName = Shared()->getSceneNameAction;
  if (Shared()->emptySceneCreateState == CreateEmptySceneState::None || !getName) return false;
  const std::string sceneName = getName(sceneId);
  // A failed download counts as ended too, so a map that failed once does not hold up messages
  // here again.
  if (sceneName.empty() || GetOrCreateSceneDownloader(sceneName).IsDownloaded()) return false;

  TraceScene("[RSceneEngine] TryStopMsgForLoadScene，接收到服务器转场景，停止协议处理，进行基础资源预加载: {}, {}",
             sceneId, sceneName);
  // Must come before the download: an answer within that call would otherwise resume the messages
  // first, and this would then stop them for good.
  setStop(true);
  GetOrCreateSceneDownloader(sceneName).DownloadScene([sceneId, setStop = std::move(setStop)](bool isSucc) {
    TraceScene("[RSceneEngine] TryStopMsgForLoadScene: 基础资源预加载完成，继续处理协议， {}, {}", sceneId,
               TrueOrFalse(isSucc));
    // Called after a failure as well, or the messages would stay stopped.
    setStop(false);
  });
  return true;
}

void RSceneEngine::SetUnloadUnusedAssetsTime(int32_t time) { Shared()->unloadUnusedAssetsTime = time; }

void RSceneEngine::SetFocusTransform(Transform* focus) {
  // Remembered here besides the current slot, because InitializeScene passes it to the next one
  // and applies it again after the change of slots.
  Shared()->focusTransform = focus;
  Current().SetFocusTransform(focus);
}

Transform* RSceneEngine::GetFocusTransform() { return Shared()->focusTransform.Get(); }

// Leaves the root and the other slot alone. The current slot's name is empty afterwards, so
// InitializeScene builds even the same map anew.
void RSceneEngine::ReleaseScene() { Current().Release(); }

void RSceneEngine::SetCullingDistanceFactor(float factor) { Current().SetCullingDistanceFactor(factor); }

void RSceneEngine::SetCullEnable(bool enable, bool immediately) { Current().SetCullEnable(enable, immediately); }

// This and the queries below read the current slot, so while a new map loads they still answer for
// the old one.
Transform* RSceneEngine::GetLinkTransform(std::string_view name) { return Current().GetLinkTransform(name); }

void RSceneEngine::SetLinkTransformActive(std::string_view name, bool isActive) {
  Current().SetLinkTransformActive(name, isActive);
}

ReflectionProbe* RSceneEngine::GetReflectionProbe() { return Current().GetReflectionProbe(); }

Light* RSceneEngine::GetHeroLight() { return Current().NodeTree().GetHeroLight(); }

Vector3 RSceneEngine::GetShadowLightRotation() { return Current().GetShadowLightRotation(); }

Velmora::MinimapCamera* RSceneEngine::GetMinimapCamera() { return Current().NodeTree().GetMinimapCamera(); }

Vector2 RSceneEngine::TransformWorldToMinimapUV(Vector3 position) {
  return Current().NodeTree().TransformWorldToMinimapUV(position);
}

Vector3 RSceneEngine::TransformMinimapUVToWorld(Vector2 uv) {
  return Current().NodeTree().TransformMinimapUVToWorld(uv);
}

bool RSceneEngine::IsEmptySceneCreated() { return Shared()->emptySceneCreateState == CreateEmptySceneState::CreateEnd; }

// In frame 120 the text is preceded by "【RSceneEngine-120】", and it is logged at error level.
void RSceneEngine::DebugLog(std::string_view log) {
  Log::Error("【RSceneEngine-{}】{} ", SRPTime::GetFrameCount(), log);
}

}  // namespace Quorvel
