#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/assets/scenes.h"

namespace Quorvel {

/// Downloads and loads engine scenes. Single loads run one at a time, and each first gives back the bundles of older
/// single scenes, of which a device with more memory keeps more.
class SceneLoads {
 public:
  static void Initialize();
  /// Where memory is low, closes the archives that only a loaded scene still holds.
  static void Update();
  /// Loads in progress never call back.
  static void OnGameStop();

  /// Success is reported in a later frame, with the scene in place.
  static void LoadScene(std::string_view bundleName, std::string_view sceneName, LoadSceneMode loadSceneMode,
                        std::function<void(bool)> loadComplete);

  /// Scenes loaded since start-up, and the bytes of the bundles that they came in, for the statistics display.
  static inline int totalLoadTimes = 0;
  static inline int64_t totalLoadMeshSize = 0;
};

}  // namespace Quorvel
