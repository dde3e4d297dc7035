/*
 * Keeps the table of loaded scenes and carries out loads and unloads. Load only copies a scene's
 * objects under a holder and queues them; FinishLoads later hands each to Enter, while LoadNow
 * goes there directly. Enter gives out a new id, in Single mode destroys what was loaded, and
 * moves the holder's children into the scene before listeners hear of it. Ids grow until Reset, so
 * the ordered map also lists scenes by age.
 */
#include "platform/assets/scenes.h"

#include <map>

#include "platform/assets/archive/archive.h"
#include "platform/assets/archive/archive_format.h"
#include "platform/assets/object_template.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

constexpr SceneId kEmptyScene{1};

struct PendingLoad {
  std::string name;
  Ref<SceneObject> copy;  ///< Made when asked, so that the archive may close before the frame ends.
  LoadSceneMode mode;
  SceneEnvironment environment;
};

struct State {
  std::map<SceneId, std::string> loaded{{kEmptyScene, ""}};
  SceneId lastId = kEmptyScene;
  std::vector<PendingLoad> pending;
};

State& TheState() {
  static State state;
  return state;
}

constinit SceneId active = kEmptyScene;

PendingLoad Prepare(SceneAsset& scene, LoadSceneMode mode) {
  // A scene without a root gets a new holder, since Enter needs an object to take children from.
  return {scene.Name(), scene.Root() ? CopyAsTemplate(*scene.Root()) : ObjectTemplate::NewRoot({}), mode,
          scene.environment};
}

void DestroyLoadedScenes() {
  // The table is emptied before anything is destroyed, so hooks cannot change the map being
  // walked.
  for (const auto& [id, name] : std::exchange(TheState().loaded, {})) {
    const std::vector<SceneObject*> roots = Scenes::Roots(id);
    for (SceneObject* root : roots) DestroyImmediate(root);
  }
}

}  // namespace

bool Scenes::Load(std::string_view name, LoadSceneMode mode) {
  const std::vector<Archive*> archives = Archive::AllOpen();
  // Walks from the end, so if several archives hold the name, the last in the list wins.
  for (auto archive = archives.rbegin(); archive != archives.rend(); ++archive) {
    if (auto* scene = (*archive)->Load<SceneAsset>(name)) {
      TheState().pending.push_back(Prepare(*scene, mode));
      return true;
    }
  }
  Log::Error("No open archive holds the scene \"{}\"", name);
  return false;
}

SceneId Scenes::LoadNow(SceneAsset& scene, LoadSceneMode mode) {
  const PendingLoad load = Prepare(scene, mode);
  return Enter(load.name, *load.copy, mode, load.environment);
}

SceneId Scenes::Enter(const std::string& name, SceneObject& holder, LoadSceneMode mode,
                      const SceneEnvironment& environment) {
  State& state = TheState();
  const SceneId id = state.lastId = SceneId{static_cast<int32_t>(state.lastId) + 1};
  const SceneId before = active;
  if (mode == LoadSceneMode::Single) {
    active = id;  // First, so that whatever the dying objects' hooks make belongs to the new scene.
    DestroyLoadedScenes();
    Time::MarkSceneLoad();
    // The scene that replaces all others brings its own light and fog; an added one leaves them.
    RenderSettings::Current().SetEnvironment(environment);
  }
  // Entered only now, because DestroyLoadedScenes empties the table.
  state.loaded[id] = name;

  // All roots become active together, so each one's hooks can find the others.
  std::vector<SceneObject*> roots;
  // Each pass detaches the first child, so the loop ends when the holder is empty and the roots
  // keep their order.
  while (Transform* root = holder.GetTransform().FirstChild()) {
    root->SetParent(nullptr, false);
    roots.emplace_back(&root->GetObject());
  }
  DestroyImmediate(&holder);
  SceneObject::MoveToScene(roots, id);

  if (mode == LoadSceneMode::Single) OnActiveChanged().InvokeGuarded(before, id);
  OnLoaded().InvokeGuarded(id, mode);
  return id;
}

void Scenes::FinishLoads() {
  // The queue is taken whole first, so a load requested by a hook or listener waits for the next
  // call. Of two queued Single loads both are entered, the second destroying the first.
  for (const PendingLoad& load : std::exchange(TheState().pending, {})) {
    if (load.copy) Enter(load.name, *load.copy, load.mode, load.environment);
  }
}

bool Scenes::Unload(std::string_view name) {
  auto& loaded = TheState().loaded;
  const SceneId id = Find(name);
  // The size is tested before erasing, so the only scene stays in the table.
  if (loaded.size() < 2 || !loaded.erase(id)) return false;
  for (SceneObject* root : Roots(id)) Destroy(root);
  // After the erase, the first entry is the oldest scene left: with 2, 5 and 7 loaded, unloading
  // an active 2 activates 5.
  if (id == active) SetActive(loaded.begin()->first);
  return true;
}

std::vector<SceneId> Scenes::Loaded() {
  std::vector<SceneId> scenes;
  for (const auto& [id, name] : TheState().loaded) scenes.push_back(id);
  return scenes;
}

SceneId Scenes::Active() { return active; }

void Scenes::SetActive(SceneId scene) {
  if (scene != active && TheState().loaded.contains(scene)) {
    // The exchange happens while the arguments are built, so listeners already see the new scene
    // as active.
    OnActiveChanged().InvokeGuarded(std::exchange(active, scene), scene);
  }
}

SceneId Scenes::Find(std::string_view name) {
  // If a scene is loaded twice, the older copy is found.
  for (const auto& [id, loadedName] : TheState().loaded) {
    if (ArchiveFormat::LowerCase(loadedName) == ArchiveFormat::LowerCase(name)) return id;
  }
  return SceneId::None;
}

std::string Scenes::NameOf(SceneId scene) {
  const auto found = TheState().loaded.find(scene);
  return found != TheState().loaded.end() ? found->second : "";
}

std::vector<SceneObject*> Scenes::Roots(SceneId scene) {
  std::vector<SceneObject*> roots;
  for (Transform* root = Transform::Roots().first; root; root = root->NextSibling()) {
    if (root->GetObject().Scene() == scene) roots.push_back(&root->GetObject());
  }
  return roots;
}

Listeners<SceneId, LoadSceneMode>& Scenes::OnLoaded() {
  // Never deleted, so the list can still be reached while static objects are destroyed at exit.
  static auto* listeners = new Listeners<SceneId, LoadSceneMode>;
  return *listeners;
}

Listeners<SceneId, SceneId>& Scenes::OnActiveChanged() {
  static auto* listeners = new Listeners<SceneId, SceneId>;
  return *listeners;
}

void Scenes::Reset() {
  // Queued loads are dropped as well, and ids start over, so an id kept from before may later name
  // another scene.
  TheState() = {};
  active = kEmptyScene;
}

}  // namespace Engine
