#pragma once

#include "platform/assets/asset.h"

namespace Quorvel {

/// The runtime's setting asset, "rguisetting.asset" in the base archive.
class RGUISetting : public Asset {
  ENGINE_OBJECT(RGUISetting, Asset);

 public:
  void Describe(Fields& f) override;

  bool isBuildRguiData = true;
  bool isDebug = false;
  bool isStripGoName = false;
};

/// The switch and the conductor of the entity runtime. With the runtime off, objects are built from classic templates
/// and the frame hooks do nothing.
class RGUIEngine {
 public:
  /// The services of the interface layer, which the root hands in. Each is called only with the runtime on.
  struct Services {
    /// After the runtime's own services have started, before the first node is made.
    void (*initialize)() = nullptr;
    /// Once in each run of the loading block.
    void (*updateLoad)() = nullptr;
    /// At the end of Update.
    void (*update)() = nullptr;
    void (*setIsInFullScreenView)(bool) = nullptr;
    /// After every node is destroyed, while the components still exist.
    void (*onGameStop)() = nullptr;
    /// Makes the entity debugger exist, when the settings step leaves debug mode on.
    void (*initDebugWindow)() = nullptr;
  };

  /// The stored setting "open_rgui" forces the runtime on (1) or off (0); otherwise the build setting decides.
  static bool DecideIsUseRGUI(bool buildSetting);

  /// With the runtime on, this also adopts the scene's "GameRoot" object and marks its layers as logic roots.
  static void Initialize(bool isUseRGUI, const Services& services);
  static void OnGameStop();
  static void SetRguiSetting(const RGUISetting* setting);

  /// Keeps its answer after OnGameStop, until the next start decides again.
  static bool IsOpen() { return isOpen_; }
  /// Debug mode checks the pools and the tree as they work, at some cost.
  static bool IsDebug() { return isDebug_; }
  static void SetIsOpenDebug(bool value) { isDebug_ = value; }

  // The frame hooks, in the order of the frame.
  static void OnGameUpdateStart();
  static void UpdateLoad();
  static void Update();
  static void OnGameUpdateEnd();
  static void LateUpdate();
  static void OnGameLateUpdateEnd();

  static void OnSetIsInFullScreenView(bool isInFullScreenView);

 private:
  static inline bool isOpen_ = false;
  static inline bool isDebug_ = false;
};

}  // namespace Quorvel
