#pragma once

#include <functional>
#include <string_view>

#include "platform/objects/callbacks/listeners.h"

namespace Engine {

class Graphic;
class RectTransform;

/// Debug views that are made of classic widgets, and so need them updated while the entity runtime draws.
enum class ForceUpdateFlag : int { ProfileWindow = 1, WasmSplitWindow = 2, ShowFPS = 4, WindowUser = 8 };

/// The classic widgets' work before the canvases draw. Main thread only.
class CanvasUpdateRegistry {
 public:
  /// The steps of an update, in their order. Dirty graphics are rebuilt after the last.
  enum class Stage { Selectables, Layout, StencilMasks, RectMasks };

  /// Joins the pre-draw event of the canvases and the rebuild event of the fonts. Calling it again is harmless.
  static void Initialize();

  /// Where the manager of each step does its work.
  static Listeners<>& On(Stage stage);
  /// Raised before the first step, even while the widgets are frozen. The canvas scalers run here.
  static Listeners<>& OnBeforeUpdate();
  /// Tells of a rectangle whose wish for room has changed.
  static Listeners<RectTransform&>& OnLayoutDirty();

  /// While the entity runtime draws, the classic widgets are frozen unless a debug view forces updates.
  static void SetIsUseRGUI(bool value);
  static bool IsUseRGUI();
  static void SetForceUpdateFlagInRGUI(bool on, ForceUpdateFlag flag);
  /// Without it they are never updated.
  static void SetIsUseLeacyInterface(bool value);
  static bool IsUpdating();

  static void PerformUpdate();

 private:
  friend class Graphic;

  static void Queue(Graphic& graphic);
  static void RebuildGraphics();
};

/// Lets a profiler see the classic widgets' update. Costs nothing while none is installed.
class InterfaceProfilings {
 public:
  static void Install(std::function<void(std::string_view)> begin, std::function<void()> end);
  static void Begin(std::string_view name);
  static void End();
};

class InterfaceStartup {
 public:
  /// Limits the mesh pools on a device with little memory.
  static void Initialize(bool isLowMemDevice, bool isAssetBundle);
  /// Whether content comes from downloaded bundles.
  static bool IsAssetBundle();
};

}  // namespace Engine
