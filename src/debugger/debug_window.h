#pragma once

#include <memory>

#include "debugger/runtime_hierarchy.h"
#include "debugger/runtime_inspector.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

/// The entity debugger's window, on the kept object "RGUIRuntimeDebug". Closed, it is a small movable window with
/// one button; open, it covers the screen with the hierarchy or the inspector, and the game's interface gets no
/// pointer events. It draws in every GUI pass.
class RGUIRuntimeDebugWindow final : public Behaviour {
  ENGINE_OBJECT(RGUIRuntimeDebugWindow, Behaviour);

 public:
  /// Makes the debugger exist; a second call keeps the window and gives it new views.
  static void Init();
  /// The window of the last Init.
  static RGUIRuntimeDebugWindow* Instance() { return instance_.Get(); }

  void ShowWindow();
  void Close();
  void ShowInspector(Engine::SceneObject* selectGO);
  void ShowRuntimeHierarchy() { isHierarchyShow = true; }

  /// One pass of the GUI, as the GUI host calls it.
  void OnGUI();

  RGUIRuntimeHierarchy& Hierarchy() { return *runtimeHierarchy; }
  RGUIRuntimeInspector& Inspector() { return *runtimeInspector; }

  Engine::Rect iconRect{};
  Engine::Rect dragRect{};
  bool isWindowShow = false;
  bool isHierarchyShow = true;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void InitGUI();
  void BeginDraw();
  void EndDraw();
  void DrawDebuggerWindowIcon(int windowId);

  std::unique_ptr<RGUIRuntimeHierarchy> runtimeHierarchy;
  std::unique_ptr<RGUIRuntimeInspector> runtimeInspector;
  bool isGUIInit = false;
  Engine::GuiStyle backgroudStyle;
  Engine::GuiStyle titleBgStyle;
  Engine::GuiStyle titleStyle;
  Engine::GuiStyle windowStyle;

  static inline Engine::Ref<RGUIRuntimeDebugWindow> instance_;
};

}  // namespace Quorvel
