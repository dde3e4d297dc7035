/*
 * Draws a debugging window over the running game, either as a small draggable icon or as a
 * full-screen page. Init creates the object that carries it, and enabling hooks OnGUI into the
 * interface pass. Opening shows the hierarchy page, and ShowInspector switches to the inspector. A
 * pass that throws is rolled back and logged, so that it does not disturb the passes after it.
 */
#include "debugger/debug_window.h"

#include "platform/input/events/raycaster.h"
#include "platform/objects/log.h"

namespace Quorvel {

using Engine::Gui;

namespace {

constexpr std::string_view kObjectName = "RGUIRuntimeDebug";
constexpr int kOpenFontSize = 30;

// Changes the skin that other drawing shares, so the size set by BeginDraw has to be put back to 0
// at the end of the pass.
void SetSkinFontSize(int size) {
  Engine::GuiSkin& skin = Gui::Skin();
  skin.button.fontSize = size;
  skin.textField.fontSize = size;
  skin.label.fontSize = size;
}

}  // namespace

void RGUIRuntimeDebugWindow::Init() {
  // An object from an earlier Init is used again, window included, but it gets a new hierarchy and
  // a new inspector.
  Engine::SceneObject* object = Engine::SceneObject::Find(fmt::format("/{}", kObjectName));
  if (!object) {
    object = New<Engine::SceneObject>(kObjectName);
    object->KeepAcrossSceneLoads();
  }
  auto* window = object->GetOrAddComponent<RGUIRuntimeDebugWindow>();
  window->runtimeHierarchy = std::make_unique<RGUIRuntimeHierarchy>(object);
  window->runtimeInspector = std::make_unique<RGUIRuntimeInspector>(object);
  instance_ = window;
}

void RGUIRuntimeDebugWindow::OnEnable() {
  // Removing first keeps the callback from being registered twice, which would draw the window
  // twice in a pass.
  Gui::OnGui().RemoveOwner(this);
  Gui::OnGui().Add([this] { OnGUI(); }, this);
}

void RGUIRuntimeDebugWindow::OnDisable() { Gui::OnGui().RemoveOwner(this); }

void RGUIRuntimeDebugWindow::OnDestroy() {
  Gui::OnGui().RemoveOwner(this);
  if (runtimeHierarchy) runtimeHierarchy->Teardown();
  if (runtimeInspector) runtimeInspector->Teardown();
  backgroudStyle = titleBgStyle = titleStyle = windowStyle = {};
}

void RGUIRuntimeDebugWindow::OnGUI() {
  // Depth and indent are noted before anything is drawn, as the handlers below return to them.
  const size_t depth = Gui::OpenDepth();
  const int indent = EditorGUI::indentLevel;
  bool drawing = false;
  try {
    if (!isGUIInit) InitGUI();
    if (isWindowShow) {
      // Set before BeginDraw, which changes the fonts in its first step, so a failure inside it
      // resets them too.
      drawing = true;
      BeginDraw();
      // Still runs in the pass in which BeginDraw closed the window, so that EndDraw can end the
      // open area; the icon comes with the next pass.
      isHierarchyShow ? runtimeHierarchy->OnGUI() : runtimeInspector->OnGUI();
      EndDraw();
      drawing = false;
    } else {
      // The returned rectangle is kept, as it carries the position to which the icon was dragged.
      iconRect = Gui::Window(200, iconRect, "RGUI调试", windowStyle, [this](int id) { DrawDebuggerWindowIcon(id); });
    }
  } catch (const std::exception& error) {
    // What the failed pass left behind is undone, so that fonts and indents are those of a pass that completed.
    Gui::CloseTo(depth);
    if (drawing) SetSkinFontSize(0);
    EditorGUI::indentLevel = indent;
    EditorGUILayout::isFoldout = false;
    EditorGUILayout::AbandonRow();
    Log::Error("RGUIDebugGUI异常，{}\n{}", error.what(), typeid(error).name());
  } catch (...) {
    Gui::CloseTo(depth);
    if (drawing) SetSkinFontSize(0);
    EditorGUI::indentLevel = indent;
    EditorGUILayout::isFoldout = false;
    EditorGUILayout::AbandonRow();
    Log::Error("RGUIDebugGUI异常，unknown\n");
  }
}

void RGUIRuntimeDebugWindow::InitGUI() {
  // Set first, so a failure further down is not repeated on each pass.
  isGUIInit = true;
  backgroudStyle = Gui::Skin().box;
  backgroudStyle.normal = RGUIRuntimeTextures::CreateTexture2D(2, 2, {0.3f, 0.3f, 0.3f, 1});
  titleBgStyle = Gui::Skin().box;
  titleBgStyle.normal = RGUIRuntimeTextures::CreateTexture2D(2, 2, {0.35f, 0.35f, 0.35f, 1});
  titleStyle = {};
  titleStyle.alignment = Engine::GuiAlignment::MiddleLeft;
  titleStyle.fontSize = 40;
  titleStyle.textColor = Engine::Color::White();
  iconRect = {20, 200, 140, 80};
  // Relative to the icon's window: 40 of its 80 units of height can be dragged, over the full
  // width of 140.
  dragRect = {0, 0, 200, 40};
  windowStyle = Gui::Skin().window;
  windowStyle.fontSize = 20;
}

// Leaves an area open that EndDraw has to close. On a screen 1920 wide the area runs from 30 to
// 1890.
void RGUIRuntimeDebugWindow::BeginDraw() {
  SetSkinFontSize(kOpenFontSize);
  const Engine::Vector2 screen = Gui::ScreenSize();
  Gui::Box({0, 0, screen.x, screen.y}, "", backgroudStyle);
  Gui::Box({0, 0, screen.x, 100}, "", titleBgStyle);
  Gui::BeginArea({30, 0, screen.x - 60, screen.y});
  Gui::BeginHorizontal();
  if (Gui::Button("RGUIRuntimeDebug(点击关闭)", titleStyle, {0, 100})) {
    Close();
    // Marks the click as handled, so that controls drawn later in this pass do not react to it.
    Gui::CurrentEvent().Use();
  }
  Gui::EndHorizontal();
  Gui::Space(10);
}

void RGUIRuntimeDebugWindow::EndDraw() {
  SetSkinFontSize(0);
  Gui::EndArea();
}

void RGUIRuntimeDebugWindow::DrawDebuggerWindowIcon(int) {
  Gui::DragWindow(dragRect);
  Gui::Space(20);
  if (Gui::Button("打开", {0, 40})) {
    ShowWindow();
    Gui::CurrentEvent().Use();
  }
}

// Opens on the hierarchy even if the inspector was showing last. The raycast debugging turned on
// here lasts until Close.
void RGUIRuntimeDebugWindow::ShowWindow() {
  isWindowShow = true;
  isHierarchyShow = true;
  runtimeHierarchy->ShowRuntimeHierarchy();
  Engine::Raycasters::SetIsUseRaycastStopDebug(true);
}

void RGUIRuntimeDebugWindow::Close() {
  isWindowShow = false;
  runtimeHierarchy->Close();
  runtimeInspector->Close();
  Engine::Raycasters::SetIsUseRaycastStopDebug(false);
}

// Changes the page but does not open the window; that is left to ShowWindow.
void RGUIRuntimeDebugWindow::ShowInspector(Engine::SceneObject* selectGO) {
  isHierarchyShow = false;
  runtimeInspector->ShowInspector(selectGO);
}

}  // namespace Quorvel
