#pragma once

#include <functional>
#include <string>

namespace Quorvel {

class SceneOptimize;

/// The scripts' requests for classic scenes, and the driver of the one on screen: it follows the maps' focus and steps
/// the optimiser's loaders every frame. A classic scene replaces the streamed map on screen, and a streamed map that
/// is loaded later comes as the first one would.
class ClassicSceneLoads {
 public:
  /// `mapName` "frost" is the scene "frost_main" in the bundle "scenes/map/frost_main". `complete` gets true once the
  /// scene is shown in low detail, even if some of it is missing, and false if it could not be downloaded, which leaves
  /// what was shown. A later request or leaving first drops it.
  static void LoadScene(std::string mapName, std::function<void(bool)> complete);
  /// Takes the classic scene away, if one is shown, with all that it holds.
  static void UnloadScene();
  static SceneOptimize* GetSceneOptimizer();
  static void Update();
  static void OnGameStop();
};

}  // namespace Quorvel
