#pragma once

#include <functional>
#include <string_view>

#include "foundation/containers/singleton.h"
#include "platform/objects/object.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quorvel {

/// What an editor gives its tools: access to content by bundle and asset. At run time it answers from what the
/// client has at hand.
class EditorResourceMgr {
 public:
  /// Always false, whatever the content holds: the client has no editor that holds assets, so a caller takes the
  /// client's own way to them.
  static bool IsExistsAsset(std::string_view /*bundleName*/, std::string_view /*assetName*/) { return false; }
  using GameObjectSource = std::function<Engine::SceneObject*(std::string_view bundleName, std::string_view assetName)>;

  /// The template that a tool's host supplies through its source; null without one, since the client has no
  /// editor's resources.
  static Engine::SceneObject* LoadGameObject(std::string_view bundleName, std::string_view assetName);
  /// Null takes the source away again.
  static void SetGameObjectSource(GameObjectSource source);
  /// Always null: the client has no editor to load from.
  static Engine::Object* LoadObject(std::string_view bundleName, std::string_view assetName, const Engine::Type& type);
  static bool LoadLevelSync(std::string_view bundleName, std::string_view assetName, int loadSceneMode);
  static Engine::Object* LoadLevelAsync(std::string_view bundleName, std::string_view assetName, int loadSceneMode);
  static void CacheOrginalInstanceMapping(Engine::SceneObject* gameobj, Engine::SceneObject* prefab);
  static void SweepOriginalInstanceIdMap();
  static bool IsCanLoadAssetInGameObj(Engine::SceneObject* gameObj, std::string_view bundleName,
                                      std::string_view assetName);
};

/// The runtime tool window's entry point; in the client no such window runs.
class RuntimeGUIMgr : public Singleton<RuntimeGUIMgr> {
 public:
  bool IsGUIOpening() const { return false; }
  float GetGameSpeed() const { return -1; }
  void OnLoadObject(std::string_view /*bundleName*/, std::string_view /*assetName*/, Engine::Object* /*asset*/) {}
};

}  // namespace Quorvel
