#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/math/vector.h"
#include "platform/objects/object.h"
#include "profiling/profiles/tools/sub_view.h"

namespace Engine {
class Archive;
class ObjectTemplate;
class Transform;
}  // namespace Engine

namespace Quorvel {

/// What both checkers share: the console line, the run's completion, and the bracket of error lines around a run,
/// between which the error-log profile collects what went wrong; at the end that profile uploads and starts again.
class WebGLVerifyCheck {
 public:
  virtual ~WebGLVerifyCheck() = default;
  bool IsOpen() const { return isOpen; }
  int VerifyCount() const { return verifyCount; }
  int VerifyMaxCount() const { return verifyMaxCount; }
  void ConsoleLog(std::string_view log);

 protected:
  void OpenErrorBracket(std::string_view startLine);
  void CloseErrorBracket(std::string_view endLine);
  /// Ends a run whose last item was taken: the completion, the count, the closing line.
  void Complete(std::string_view completionLine);

  bool isOpen = false;
  SubViewButtons* console = nullptr;
  std::function<void()> completeCallback;
  int32_t verifyMaxCount = 0;
  int32_t verifyCount = 0;
};

/// Downloads each actor and effect template bundle of the manifest in turn, loads its object templates, makes one
/// object from the bundle, places it and releases it again, at most one release a quarter second.
class WebGLVerifyPrefabProfile final : public WebGLVerifyCheck,
                                       public std::enable_shared_from_this<WebGLVerifyPrefabProfile> {
 public:
  enum class State : int32_t {
    None = 0,
    WaitDownload = 1,
    ABDownloading = 2,
    ABDownloaded = 3,
    PrefabLoading = 4,
    PrefabLoaded = 5,
    GoCreating = 6,
    GoCreated = 7,
  };
  static constexpr float kDestroyInterval = 0.25f;

  void Start(SubViewButtons& consoleText, std::function<void()> complete);
  void Stop();
  void Update();
  void SetSceneFocusTransform(Engine::Transform* transform) { scenefocusTransform = transform; }
  State CurrentState() const { return state; }
  /// The bundle names a run takes from the manifest, in its order.
  static std::vector<std::string> TemplateBundles();

 private:
  void UpdateDownloadPrefabAb();
  void UpdateLoadPrefabs();
  void UpdateCreateGo();
  void UpdateDestoryGo();
  void OnDownloadPrefabABComplete(Engine::Archive* bundle, bool success);
  /// After an item ends, well or not: the next one, or the end of the run.
  void NextOrComplete();

  Ref<Engine::Transform> sceneObjectLayerRoot;
  Ref<Engine::Transform> effectLayerRoot;
  Ref<Engine::Transform> uiLayerRoot;
  Ref<Engine::Transform> scenefocusTransform;
  State state = State::None;
  float nextDestoryGoTime = 0;
  /// Which run an answer belongs to: a stopped and restarted checker hears no answer of the run before.
  int32_t run = 0;
  std::deque<std::string> waitDownloadABQueue;
  std::deque<Ref<Engine::Archive>> waitLoadPrefabQueue;
  std::deque<Ref<Engine::ObjectTemplate>> waitCreateGoQueue;
  std::deque<Ref<Engine::SceneObject>> waitDestroyGoQueue;
};

/// Loads each map scene of the manifest in turn, lets the scene's optimiser load its assets, leaves it after a
/// second at the earliest, and at the end goes back to the scene it started from.
class WebGLVerifySceneProfile final : public WebGLVerifyCheck,
                                      public std::enable_shared_from_this<WebGLVerifySceneProfile> {
 public:
  enum class State : int32_t {
    None = 0,
    WaitLoadScene = 1,
    SceneLoading = 2,
    SceneLoadComplete = 3,
    SceneEnvLoading = 4,
    SceneEnvLoaded = 5,
  };
  static constexpr float kCloseInterval = 1.0f;

  void Start(SubViewButtons& consoleText, std::function<void()> complete);
  void Stop();
  void Update();
  void SetSceneFocusTransform(Engine::Transform* transform) { sceneFocusTransform = transform; }
  State CurrentState() const { return state; }
  static std::vector<std::string> SceneBundles();

 private:
  void UpdateLoadScene();
  void UpdateLoadEnv();
  void UpdateCloseScene();
  void GoBackToOrginalSceneName();
  void NextOrComplete();

  State state = State::None;
  float nextCloseSceneTime = 0;
  Ref<Engine::Transform> sceneFocusTransform;
  int32_t run = 0;
  std::deque<std::string> waitLoadSceneQueue;
  std::deque<std::string> waitLoadLoadEnvQueue;
  std::deque<std::string> waitCloseSceneQueue;
  std::string orignalSceneAbName;
  Engine::Vector3 orignalScenePos;
};

/// The panel's view with the two checkers of downloaded content. The checkers write no file: what fails while
/// content loads reaches the error-log profile, which uploads it at the end of each run. Main thread only.
class WebGLVerifyProfiles final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLVerifyProfiles;

  enum class ProfileState : int32_t { None = 0, PrefabProfiling = 1, SceneProfiling = 2 };
  enum Btn : size_t { PrefabBtn, SceneBtn };

  void SetView(Engine::SceneObject* buttonTemplate, Engine::SceneObject* text, Engine::SceneObject* parentBtn) override;
  void Start() override;
  void Stop(ProfileCallback callback) override;
  void Update() override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLVerifyProfiles"; }
  void SetSceneFocusTransform(Engine::Transform* focusTransform);

  void OnClickPrefabBtn();
  void OnClickSceneBtn();

  ProfileState State() const { return profileState; }
  const SubViewButtons& View() const { return view; }
  WebGLVerifyPrefabProfile& Prefabs() { return *verifyPrefab; }
  WebGLVerifySceneProfile& Scenes() { return *verifyScene; }

 private:
  void CreateView();

  bool isOpen = false;
  SubViewButtons view;
  ProfileState profileState = ProfileState::None;
  std::shared_ptr<WebGLVerifyPrefabProfile> verifyPrefab = std::make_shared<WebGLVerifyPrefabProfile>();
  std::shared_ptr<WebGLVerifySceneProfile> verifyScene = std::make_shared<WebGLVerifySceneProfile>();
};

}  // namespace Quorvel
