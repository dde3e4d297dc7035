#pragma once

namespace Quorvel {

class RGUICom;

/// Where entity components ask for their per-frame hooks; they are called in the order in which they asked.
/// One that is added during a run is first called in the next, and one that is removed is not called again. Release
/// removes a component from all runs. An exception ends the run and reaches the caller.
class RGUIRunners {
 public:
  static void Initialize();
  /// Drops all registrations. New ones are ignored until Initialize.
  static void OnGameStop();

  /// OnUpdate, while the component is active and enabled.
  static void AddUpdate(RGUICom* com);
  static void RemoveUpdate(RGUICom* com);
  /// OnLateUpdate likewise. Priority 0 or less runs before the rest.
  static void AddLateUpdate(RGUICom* com, int priority);
  static void RemoveLateUpdate(RGUICom* com);
  /// OnPreWillRenderCanvases and OnPostWillRenderCanvases, around the node tree's passes, active or not.
  static void AddPreRenderCanvasesUpdate(RGUICom* com);
  static void RemovePreRenderCanvasesUpdate(RGUICom* com);
  static void AddPostRenderCanvasesUpdate(RGUICom* com);
  static void RemovePostRenderCanvasesUpdate(RGUICom* com);

  static void Update();
  static void LateUpdate();
  static void OnPreWillRenderCanvases();
  static void OnPostWillRenderCanvases();
};

}  // namespace Quorvel
