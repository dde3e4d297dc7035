#pragma once

#include <functional>
#include <string>

#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Engine {
class Light;
class ReflectionProbe;
}  // namespace Engine

namespace Velmora {
class MinimapCamera;
}

namespace Quorvel {

class RSceneDownloader;

/// Runs the streamed maps. A new map is built beside the one on screen, and replaces it once it can be shown in low
/// detail. Until then every query and setting here goes to the old one. Main thread only.
class RSceneEngine {
 public:
  /// From the game server's number for a map to its name; empty if it has none.
  using GetSceneNameDelegate = std::function<std::string(int32_t sceneId)>;

  /// The package's scene that maps are shown in, and its object that they hang from.
  static constexpr std::string_view kEmptySceneName = "empty";
  static constexpr std::string_view kRootName = "Main";

  /// Switches the trace lines on.
  static inline bool isLog = false;

  static void Initialize();
  static void Update();
  /// Loads in progress never call back. Downloads on their way still end, and resume a network client that one paused.
  static void OnGameStop();

  static void SetGetSceneNameAction(GetSceneNameDelegate action);
  /// For the network clients, when the server announces a map. If that has still to be downloaded, this pauses them
  /// through `setStop`, resumes them when the download ends, and says true.
  static bool TryStopMsgForLoadScene(int32_t msgId, int32_t sceneId, std::function<void(bool)> setStop);
  /// The least number of seconds between two unloads of unused assets, which otherwise follow every change of map.
  static void SetUnloadUnusedAssetsTime(int32_t time);

  /// What maps load and cull around. Unlike the two settings below, it carries over to the next map.
  static void SetFocusTransform(Transform* focus);
  static Transform* GetFocusTransform();
  /// Takes the map on screen away, for a scene of another kind; the next map loads as if it were the first.
  static void ReleaseScene();
  static void SetCullingDistanceFactor(float factor);
  static void SetCullEnable(bool enable, bool immediately);

  static Transform* GetLinkTransform(std::string_view name);
  /// Switches a named part of the map, with all that was below it where the map was authored.
  static void SetLinkTransformActive(std::string_view name, bool isActive);
  static ReflectionProbe* GetReflectionProbe();
  static Light* GetHeroLight();
  static Vector3 GetShadowLightRotation();
  static Velmora::MinimapCamera* GetMinimapCamera();
  static Vector2 TransformWorldToMinimapUV(Vector3 position);
  static Vector3 TransformMinimapUVToWorld(Vector2 uv);
  static bool IsEmptySceneCreated();

  static void DebugLog(std::string_view log);

  // The steps of a load, for RSceneLoads.
  static RSceneDownloader& GetOrCreateSceneDownloader(std::string_view sceneName);
  /// The first call replaces every loaded engine scene.
  static void TryCreateEmptyCrateEngineScene(std::function<void()> complete);
  /// Completes with true even if some of the map's base assets are missing.
  static void InitializeScene(const std::string& sceneName, std::function<void(bool)> complete);
};

/// The scripts' requests for maps, served one after another.
class RSceneLoads {
 public:
  /// `loadComplete` gets true once the map is the current one, and false if it could not be downloaded or read, which
  /// leaves the old one in place. It may run inside the call.
  static void LoadScene(std::string sceneName, std::function<void(bool)> loadComplete);
  static void OnGameStop();
};

/// Content may hold one; it does nothing.
class RsceneUtiltiy : public Component {
  ENGINE_OBJECT(RsceneUtiltiy, Component);
};

}  // namespace Quorvel
