/*
 * Checks the game's assets by bringing them up one after another, so that faulty ones show up as
 * errors in the log. There are two checkers, one for object templates and one for scenes, each a
 * chain of steps guarded by a state and fed by queues; Update tries the steps every frame and a
 * step acts only in its own state. Asynchronous answers carry the number of the run that asked and
 * are dropped once another has begun. The view at the end owns the two buttons and lets one
 * checker run at a time.
 */
#include "profiling/profiles/tools/verify_profiles.h"

#include <fmt/format.h>

#include "classic/actors/actor_render.h"
#include "classic/scene/scene_optimize.h"
#include "entity/nodes/rgui_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_priority.h"
#include "loading/download/load_utility.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "pools/scene/scene_loads.h"
#include "profiling/profiles.h"
#include "profiling/profiles/game/error_log_profile.h"
#include "render/modules/modules_setting.h"
#include "render/modules/srp_effect.h"
#include "scene_components/actors/render/rgui_actor_render.h"

namespace Quorvel {
namespace {

/// The optimiser of a map scene, on "Main/Models" or above it; none for a scene of another kind.
SceneOptimize* FindSceneOptimize() {
  Engine::SceneObject* models = Engine::SceneObject::Find("Main/Models");
  return models ? models->GetComponentInParent<SceneOptimize>(true) : nullptr;
}

/// The classic or the entity actor render of the object, or null.
IActorRender* ActorRenderOf(Engine::SceneObject& object) {
  if (auto* classic = object.GetComponent<ActorRender>()) return classic;
  const RGUINode* node = RGUINodeTree::GetNodeInGo(&object);
  return node ? node->GetCom<RGUIActorRender>(ComType::ActorRender) : nullptr;
}

constexpr std::string_view kPrefabStart = "======================开始Prefab检测======================";
constexpr std::string_view kPrefabComplete = "======================完成Prefab检测======================";
constexpr std::string_view kPrefabStop = "======================结束Prefab检测======================";
constexpr std::string_view kSceneStart = "======================开始Scene检测======================";
constexpr std::string_view kSceneEnd = "======================结束Scene检测======================";

Engine::Transform* FindTransform(std::string_view path) {
  Engine::SceneObject* found = Engine::SceneObject::Find(path);
  return found ? &found->GetTransform() : nullptr;
}

// Gives the scene's name from its bundle's name: "scenes/map_a_main" becomes "map_a_main", and a
// path without a slash comes back whole. The result points into the argument, which has to live as
// long as it is used.
std::string_view LastPathElement(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---- shared

void WebGLVerifyCheck::ConsoleLog(std::string_view log) {
  // The console is borrowed from the caller of Start and is null before the first run.
  if (console) console->SetConsole(log);
}

// Writes the start line as an error, so that it lands among the errors of the run and marks where
// they begin. Stack traces are off until CloseErrorBracket turns them on again, so each opened
// bracket needs its close.
void WebGLVerifyCheck::OpenErrorBracket(std::string_view startLine) {
  WebGLProfiles::Get<WebGLErrorLogProfile>().SetUseStackTrace(false);
  Engine::Log::Write(Engine::LogType::Error, startLine);
}

void WebGLVerifyCheck::CloseErrorBracket(std::string_view endLine) {
  // The end line goes out before the error log is stopped, so that it still belongs to the log
  // being closed.
  Engine::Log::Write(Engine::LogType::Error, endLine);
  auto& errorLog = WebGLProfiles::Get<WebGLErrorLogProfile>();
  errorLog.SetUseStackTrace(true);
  // The error log is started afresh only once its Stop has answered. The weak pointer covers the
  // case that the profile is gone by then.
  errorLog.Stop([weak = WebGLProfiles::WeakProfile(WebGLErrorLogProfile::kType)](bool, const std::string&) {
    if (const auto profile = weak.lock()) profile->Start();
  });
}

void WebGLVerifyCheck::Complete(std::string_view completionLine) {
  // The owner hears first and leaves its running state, so its button is ready for another run.
  if (completeCallback) completeCallback();
  ConsoleLog(fmt::format("检验完成! 数量 {}", verifyMaxCount));
  CloseErrorBracket(completionLine);
}

// ---- object templates

std::vector<std::string> WebGLVerifyPrefabProfile::TemplateBundles() {
  std::vector<std::string> names;
  for (const std::string& name : WebGLAssetBundleManifest::BundleNames()) {
    // Keeps names such as "actors/a_prefab" and "effects2/b_prefab"; "ui/c_prefab" fails the
    // prefix test and "actors/a_tex" the suffix test.
    if (name.ends_with("_prefab") && (name.starts_with("actors") || name.starts_with("effects2"))) {
      names.push_back(name);
    }
  }
  return names;
}

void WebGLVerifyPrefabProfile::Start(SubViewButtons& consoleText, std::function<void()> complete) {
  isOpen = true;
  // A new number for each run: a download asked for before a Stop may answer after the next Start,
  // and would otherwise push a foreign bundle into the new queues.
  ++run;
  console = &consoleText;
  completeCallback = std::move(complete);
  // The layers are looked up anew for each run and may be missing; an object then stays where it
  // was created.
  sceneObjectLayerRoot = FindTransform("GameRoot/SceneObjLayer");
  effectLayerRoot = FindTransform("GameRoot/EffectLayer");
  uiLayerRoot = FindTransform("GameRoot/UILayer");
  const std::vector<std::string> names = TemplateBundles();
  waitDownloadABQueue.assign(names.begin(), names.end());
  state = State::WaitDownload;
  verifyCount = 0;
  // Zero lets the first object of the run be released without a wait.
  nextDestoryGoTime = 0;
  verifyMaxCount = static_cast<int32_t>(waitDownloadABQueue.size());
  ConsoleLog(fmt::format("[{}/{}] 开始检测Prefab", 0, verifyMaxCount));
  OpenErrorBracket(kPrefabStart);
  // Nothing to check is a run that has ended; it would otherwise wait for an item that never comes.
  if (verifyMaxCount == 0) {
    state = State::None;
    Complete(kPrefabComplete);
  }
}

// Does not call the complete callback, so the caller resets its own state. A download in flight is
// not cancelled; its answer finds isOpen false, or another run number after a restart, and is
// dropped.
void WebGLVerifyPrefabProfile::Stop() {
  isOpen = false;
  state = State::None;
  waitDownloadABQueue.clear();
  waitLoadPrefabQueue.clear();
  waitCreateGoQueue.clear();
  waitDestroyGoQueue.clear();
  CloseErrorBracket(kPrefabStop);
}

// The steps stand in the order an item passes them, and each sets the state that the next one
// waits for, so an item whose download answers at once can go through several in one frame. After
// a completed run isOpen stays true, but the state is None and no step acts.
void WebGLVerifyPrefabProfile::Update() {
  if (!isOpen) return;
  UpdateDownloadPrefabAb();
  UpdateLoadPrefabs();
  UpdateCreateGo();
  UpdateDestoryGo();
}

void WebGLVerifyPrefabProfile::UpdateDownloadPrefabAb() {
  if (state != State::WaitDownload || waitDownloadABQueue.empty()) return;
  const std::string name = std::move(waitDownloadABQueue.front());
  waitDownloadABQueue.pop_front();
  // Counts bundles begun, not finished; NextOrComplete relies on that to know the last one.
  ++verifyCount;
  ConsoleLog(fmt::format("[{}/{}] 正在下载: {}", verifyCount, verifyMaxCount, name));
  // Set before the request, because the answer may come inside the call and move the state on; set
  // afterwards, it would undo that and the run would hang.
  state = State::ABDownloading;
  WebGLLoadUtility::DownloadAssetBundle(
      name,
      [self = weak_from_this(), at = run](Archive* bundle, LoadResult result) {
        const auto checker = self.lock();
        if (!checker || checker->run != at) return;
        checker->OnDownloadPrefabABComplete(bundle, bundle && result == LoadResult::Succ);
      },
      LoadPriority::Sync, LoadRequester::AssetCheckProfile);
}

void WebGLVerifyPrefabProfile::OnDownloadPrefabABComplete(Archive* bundle, bool success) {
  if (!isOpen) return;
  // A bundle that fails is passed over and the run goes on; the bracket in the log holds whatever
  // error the loading wrote.
  if (!success) return NextOrComplete();
  state = State::ABDownloaded;
  waitLoadPrefabQueue.emplace_back(bundle);
}

void WebGLVerifyPrefabProfile::UpdateLoadPrefabs() {
  if (state != State::ABDownloaded || waitLoadPrefabQueue.empty()) return;
  const Ref<Archive> bundle = waitLoadPrefabQueue.front();
  waitLoadPrefabQueue.pop_front();
  ConsoleLog(fmt::format("[{}/{}] 正在加载Prefab: {}", verifyCount, verifyMaxCount, bundle ? bundle->Name() : ""));
  state = State::PrefabLoading;
  // A bundle that is gone by now yields no templates and ends in the empty check below.
  if (bundle) {
    for (Engine::Asset* asset : bundle->LoadAll(Engine::ObjectTemplate::kType)) {
      waitCreateGoQueue.emplace_back(static_cast<Engine::ObjectTemplate*>(asset));
    }
  }
  state = State::PrefabLoaded;
  // With nothing to create, the bundle is done and the run goes on; left in this state it would wait for ever.
  if (waitCreateGoQueue.empty()) NextOrComplete();
}

void WebGLVerifyPrefabProfile::UpdateCreateGo() {
  if (state != State::PrefabLoaded || waitCreateGoQueue.empty()) return;
  const Ref<Engine::ObjectTemplate> original = waitCreateGoQueue.front();
  waitCreateGoQueue.pop_front();
  // A template without a root cannot be created, so the run moves on and does not wait in this
  // state.
  if (!original || !original->Root()) return NextOrComplete();
  ConsoleLog(fmt::format("[{}/{}] 正在创建Go: {}", verifyCount, verifyMaxCount, original->Name()));
  state = State::GoCreating;
  Engine::SceneObject* created = Engine::Instantiate(*original->Root());
  // The suffix tells the objects of the check from those of the game while both stand in the
  // scene.
  created->SetName(fmt::format("{}(ProfileVerify)", created->Name()));
  // An actor is put under the scene objects' layer and moved to the focus point, so that it is
  // really drawn. The position comes after the parent, as a later change of parent could shift it.
  if (IActorRender* actor = ActorRenderOf(*created)) {
    if (Engine::Transform* layer = sceneObjectLayerRoot.Get()) created->GetTransform().SetParent(layer, false);
    if (const Engine::Transform* focus = scenefocusTransform.Get()) {
      created->GetTransform().SetPosition(focus->Position());
    }
    // Level 0, by convention the most detailed one, is chosen for mesh and material.
    actor->SetUseMeshLODLevel(0);
    actor->SetUseMaterialLODLevel(0);
  } else if (auto* effect = created->GetComponent<SRPEffect>()) {
    // Effects marked for the UI need the UI layer; the others go with the scene's effects.
    Engine::Transform* layer = (effect->GetAssetMask() & AssetMaskFlag::UI) ? uiLayerRoot.Get() : effectLayerRoot.Get();
    if (layer) created->GetTransform().SetParent(layer, false);
  }
  // An object that is neither actor nor effect stays where it was created, but is released like
  // the rest.
  waitDestroyGoQueue.emplace_back(created);
  state = State::GoCreated;
}

void WebGLVerifyPrefabProfile::UpdateDestoryGo() {
  if (state != State::GoCreated || waitDestroyGoQueue.empty()) return;
  const float now = SRPTime::GetFrameTime();
  // Keeps the object in place until kDestroyInterval has passed since the last release. The state
  // stays GoCreated meanwhile, so the whole chain waits and no new bundle is begun.
  if (now < nextDestoryGoTime) return;
  const Ref<Engine::SceneObject> created = waitDestroyGoQueue.front();
  waitDestroyGoQueue.pop_front();
  ConsoleLog(fmt::format("[{}/{}] 正在释放Go: {}", verifyCount, verifyMaxCount, created ? created->Name() : ""));
  nextDestoryGoTime = now + kDestroyInterval;
  Engine::Destroy(created);
  NextOrComplete();
}

void WebGLVerifyPrefabProfile::NextOrComplete() {
  // With 3 bundles the count is 3 once the third has begun: after the second, 2 < 3 goes on to the
  // next, and after the third, 3 < 3 fails and the run completes.
  if (verifyCount < verifyMaxCount) {
    state = State::WaitDownload;
    return;
  }
  // Also after a last item that failed: the run has ended all the same.
  state = State::None;
  Complete(kPrefabComplete);
}

// ---- scenes

std::vector<std::string> WebGLVerifySceneProfile::SceneBundles() {
  std::vector<std::string> names;
  for (const std::string& name : WebGLAssetBundleManifest::BundleNames()) {
    // "scenes/map_a_main" passes, "scenes/map_a_env" does not. The last test looks for its text
    // anywhere in the name and leaves that one scene out.
    if (name.starts_with("scenes/map") && name.ends_with("_main") &&
        name.find("f20_yw_guizhen_main") == std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

void WebGLVerifySceneProfile::Start(SubViewButtons& consoleText, std::function<void()> complete) {
  isOpen = true;
  ++run;
  console = &consoleText;
  completeCallback = std::move(complete);
  const std::vector<std::string> names = SceneBundles();
  waitLoadSceneQueue.assign(names.begin(), names.end());
  // Outside a map scene there is none to go back to; the focus is still restored.
  const SceneOptimize* optimize = FindSceneOptimize();
  orignalSceneAbName = optimize ? optimize->GetEngineSceneBundleName() : std::string();
  // The checks move the focus to each scene's driver position, so its place is saved here, before
  // the first load, for GoBackToOrginalSceneName.
  orignalScenePos = sceneFocusTransform ? sceneFocusTransform->Position() : Engine::Vector3{};
  state = State::WaitLoadScene;
  verifyCount = 0;
  nextCloseSceneTime = 0;
  verifyMaxCount = static_cast<int32_t>(waitLoadSceneQueue.size());
  ConsoleLog(fmt::format("[{}/{}] 开始检测Scene", 0, verifyMaxCount));
  OpenErrorBracket(kSceneStart);
  // With no scenes to check none was loaded, so the run completes without the way back that
  // NextOrComplete takes.
  if (verifyMaxCount == 0) {
    state = State::None;
    Complete(kSceneEnd);
  }
}

// Leaves the checked scene for the one the run began in. The log gets the same end line as after a
// completed run, so the line alone does not tell the two apart.
void WebGLVerifySceneProfile::Stop() {
  isOpen = false;
  waitLoadSceneQueue.clear();
  waitLoadLoadEnvQueue.clear();
  waitCloseSceneQueue.clear();
  state = State::None;
  GoBackToOrginalSceneName();
  CloseErrorBracket(kSceneEnd);
}

void WebGLVerifySceneProfile::Update() {
  if (!isOpen) return;
  UpdateLoadScene();
  UpdateLoadEnv();
  UpdateCloseScene();
}

void WebGLVerifySceneProfile::UpdateLoadScene() {
  if (state != State::WaitLoadScene || waitLoadSceneQueue.empty()) return;
  const std::string name = std::move(waitLoadSceneQueue.front());
  waitLoadSceneQueue.pop_front();
  ++verifyCount;
  state = State::SceneLoading;
  // Single mode replaces the scene on show, so no more than one checked scene is kept at a time.
  // The state is set before the call in case the answer comes inside it.
  SceneLoads::LoadScene(name, LastPathElement(name), Engine::LoadSceneMode::Single,
                        [self = weak_from_this(), name, at = run](bool success) {
                          const auto checker = self.lock();
                          // Stop does not change the run number, so isOpen is tested as well;
                          // otherwise a scene that arrives after Stop would be queued for the next
                          // step.
                          if (!checker || checker->run != at || !checker->isOpen) return;
                          if (!success) return checker->NextOrComplete();
                          checker->state = State::SceneLoadComplete;
                          checker->waitLoadLoadEnvQueue.push_back(name);
                        });
}

void WebGLVerifySceneProfile::UpdateLoadEnv() {
  if (state != State::SceneLoadComplete || waitLoadLoadEnvQueue.empty()) return;
  state = State::SceneEnvLoading;
  std::string name = std::move(waitLoadLoadEnvQueue.front());
  waitLoadLoadEnvQueue.pop_front();
  // A map scene keeps its models under "Main/Models", with its optimiser; one without is passed over.
  SceneOptimize* optimize = FindSceneOptimize();
  if (!optimize) return NextOrComplete();
  // Whatever the loads answer, the scene is then ready to be left. The answer may come inside the call.
  optimize->StartLoadEngineAssets(
      name, [self = weak_from_this(), at = run, optimize = Ref<SceneOptimize>(optimize), name](bool) {
        const auto checker = self.lock();
        if (!checker || checker->run != at) return;
        Engine::Transform* focus = checker->sceneFocusTransform.Get();
        // The scene, and its optimiser with it, may have been replaced while its assets loaded;
        // the reference is then null and only the state moves on.
        if (SceneOptimize* shown = optimize.Get()) {
          const Engine::Vector3 driverPos = shown->GetSceneDriverPos();
          // A driver position at the origin counts as not set and leaves the focus where it is:
          // (0, 0, 0) gives 0 and is skipped, while (0.001, 0, 0) gives 1e-6 and moves it.
          if (focus && SquaredLength(driverPos) >= 1e-10f) focus->SetPosition(driverPos);
          shown->SetCenterPoint(focus);
        }
        checker->state = State::SceneEnvLoaded;
        checker->waitCloseSceneQueue.push_back(name);
      });
}

void WebGLVerifySceneProfile::UpdateCloseScene() {
  if (state != State::SceneEnvLoaded || waitCloseSceneQueue.empty()) return;
  const float now = SRPTime::GetFrameTime();
  // Holds the scene on show until kCloseInterval has passed since the last one was left. Nothing
  // is unloaded here: the next load, or the way back, replaces the scene.
  if (now < nextCloseSceneTime) return;
  nextCloseSceneTime = now + kCloseInterval;
  NextOrComplete();
}

// Goes to the next scene or ends the run. It carries out the steps of Complete itself, because the
// return to the first scene has to start between the callback and the end line.
void WebGLVerifySceneProfile::NextOrComplete() {
  if (verifyCount < verifyMaxCount) {
    state = State::WaitLoadScene;
    return;
  }
  state = State::None;
  if (completeCallback) completeCallback();
  GoBackToOrginalSceneName();
  ConsoleLog(fmt::format("检验完成! 数量 {}", verifyMaxCount));
  CloseErrorBracket(kSceneEnd);
}

void WebGLVerifySceneProfile::GoBackToOrginalSceneName() {
  // Restored at once, as there may be no scene to go back to; the callback below sets it again
  // once the first scene has loaded.
  if (sceneFocusTransform) sceneFocusTransform->SetPosition(orignalScenePos);
  if (orignalSceneAbName.empty()) return;
  SceneLoads::LoadScene(orignalSceneAbName, LastPathElement(orignalSceneAbName), Engine::LoadSceneMode::Single,
                        [self = weak_from_this()](bool) {
                          const auto checker = self.lock();
                          if (!checker) return;
                          Engine::Transform* focus = checker->sceneFocusTransform.Get();
                          if (focus) focus->SetPosition(checker->orignalScenePos);
                          // The reloaded scene has an optimiser of its own, so it is looked up
                          // again and given the focus as its centre.
                          if (SceneOptimize* optimize = FindSceneOptimize()) optimize->SetCenterPoint(focus);
                        });
}

// ---- the view

void WebGLVerifyProfiles::SetView(Engine::SceneObject* buttonTemplate, Engine::SceneObject* text,
                                  Engine::SceneObject* parentBtn) {
  view.SetView(buttonTemplate, text, parentBtn);
}

void WebGLVerifyProfiles::Start() {
  isOpen = true;
  if (view.IsCreated()) return view.SetActive(true);
  CreateView();
}

void WebGLVerifyProfiles::CreateView() {
  view.BeginCreate();
  const auto bind = [self = weak_from_this()](void (WebGLVerifyProfiles::*handler)()) {
    return [self, handler] {
      if (const auto profile = self.lock()) (static_cast<WebGLVerifyProfiles&>(*profile).*handler)();
    };
  };
  // In the order of the button enum, as the click handlers set the labels by those values.
  view.Add("开始Prefab检测", bind(&WebGLVerifyProfiles::OnClickPrefabBtn));
  view.Add("开始Scene检测", bind(&WebGLVerifyProfiles::OnClickSceneBtn));
  view.EndCreate();
}

// Closing the view pauses a running check and does not end it: its checker keeps state and queues,
// and goes on from there when Start opens the view again.
void WebGLVerifyProfiles::Stop(ProfileCallback callback) {
  isOpen = false;
  view.SetActive(false);
  if (callback) callback(true, {});
}

void WebGLVerifyProfiles::Update() {
  if (!isOpen) return;
  if (profileState == ProfileState::PrefabProfiling) verifyPrefab->Update();
  if (profileState == ProfileState::SceneProfiling) verifyScene->Update();
}

// Should be set before a scene check starts, since that is when the checker saves the place to
// which it returns the focus.
void WebGLVerifyProfiles::SetSceneFocusTransform(Engine::Transform* focusTransform) {
  verifyPrefab->SetSceneFocusTransform(focusTransform);
  verifyScene->SetSceneFocusTransform(focusTransform);
}

void WebGLVerifyProfiles::OnClickPrefabBtn() {
  // A second click ends the run. Stop does not call the callback given to Start, so the state is
  // reset here.
  if (profileState == ProfileState::PrefabProfiling) {
    verifyPrefab->Stop();
    profileState = ProfileState::None;
  } else if (profileState == ProfileState::None) {
    // Set before Start, which completes inside the call when there is nothing to check. The
    // callback then puts the state back to None, and the label below comes out as "start"; set
    // afterwards, the view would stay in a run that has already ended.
    profileState = ProfileState::PrefabProfiling;
    verifyPrefab->Start(view, [self = weak_from_this()] {
      const auto profile = std::static_pointer_cast<WebGLVerifyProfiles>(self.lock());
      if (!profile) return;
      profile->profileState = ProfileState::None;
      profile->view.SetLabel(PrefabBtn, "开始Prefab");
    });
  }
  // Worked out from the state after the click, so it is right in every case. While the other check
  // runs, neither branch is taken and the label stays at "start".
  view.SetLabel(PrefabBtn, profileState == ProfileState::PrefabProfiling ? "结束Prefab" : "开始Prefab");
}

// Works as OnClickPrefabBtn does, with the scene checker: it stops its own run, starts one when
// nothing runs, and leaves a running template check alone. Sharing profileState is what keeps the
// two from running together, which matters because a scene load would replace the scene in which
// the templates are created.
void WebGLVerifyProfiles::OnClickSceneBtn() {
  if (profileState == ProfileState::SceneProfiling) {
    verifyScene->Stop();
    profileState = ProfileState::None;
  } else if (profileState == ProfileState::None) {
    profileState = ProfileState::SceneProfiling;
    verifyScene->Start(view, [self = weak_from_this()] {
      const auto profile = std::static_pointer_cast<WebGLVerifyProfiles>(self.lock());
      if (!profile) return;
      profile->profileState = ProfileState::None;
      profile->view.SetLabel(SceneBtn, "开始Scene");
    });
  }
  view.SetLabel(SceneBtn, profileState == ProfileState::SceneProfiling ? "结束Scene" : "开始Scene");
}

}  // namespace Quorvel
