/*
 * Answers requests for content by bundle and asset name without loading anything itself. Only
 * LoadGameObject can return content, and only after SetGameObjectSource has put a source into the
 * current ProfilingState. The other calls give fixed answers or do nothing.
 */
#include "profiling/devtools/editor_resources.h"

#include "profiling/profiling_state.h"

namespace Quorvel {

namespace {

EditorResourceMgr::GameObjectSource& GameObjectSourceSlot() {
  return ProfilingState::Current().developer.gameObjectSource;
}

}  // namespace

void EditorResourceMgr::SetGameObjectSource(GameObjectSource source) { GameObjectSourceSlot() = std::move(source); }

Engine::SceneObject* EditorResourceMgr::LoadGameObject(std::string_view bundleName, std::string_view assetName) {
  const GameObjectSource& source = GameObjectSourceSlot();
  // Calling an empty std::function throws, so the source is tested first. Callers must expect
  // null, as InstantiateLoaded in the scene driver does.
  return source ? source(bundleName, assetName) : nullptr;
}

// Nothing: an answer from the asset pools would take a hold on the asset each time, which no caller gives back.
Engine::Object* EditorResourceMgr::LoadObject(std::string_view, std::string_view, const Engine::Type&) {
  return nullptr;
}

bool EditorResourceMgr::LoadLevelSync(std::string_view, std::string_view, int) { return false; }

Engine::Object* EditorResourceMgr::LoadLevelAsync(std::string_view, std::string_view, int) { return nullptr; }

void EditorResourceMgr::CacheOrginalInstanceMapping(Engine::SceneObject*, Engine::SceneObject*) {}

void EditorResourceMgr::SweepOriginalInstanceIdMap() {}

bool EditorResourceMgr::IsCanLoadAssetInGameObj(Engine::SceneObject*, std::string_view, std::string_view) {
  return true;
}

}  // namespace Quorvel
