#include "debugger/runtime_hierarchy.h"

#include "debugger/debug_window.h"
#include "debugger/field_widgets.h"
#include "platform/assets/scenes.h"

namespace Quorvel {

using Engine::Gui;

namespace {

constexpr float kIndentStep = 30;

char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  // Pairs of capital and small letter, the capital on the even code point.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x1E00 && c <= 0x1EFF)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c == 0x1A0 || c == 0x1AF) return c + 1;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  return c;
}

}  // namespace

std::u32string FoldCase(std::string_view text) {
  std::u32string folded;
  folded.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 1;
    char32_t code = length == 1 ? byte : byte & (0x7F >> length);
    if (i + length > text.size()) break;
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    folded.push_back(Lower(code));
    i += length;
  }
  return folded;
}

RGUIRuntimeHierarchy::RGUIRuntimeHierarchy(Engine::SceneObject* go) : gameObject(go) {}

void RGUIRuntimeHierarchy::ShowRuntimeHierarchy() {
  const Engine::Color stripes[] = {{0.35f, 0.35f, 0.35f, 1}, {0.4f, 0.4f, 0.4f, 1}};
  for (int i = 0; i < 2; ++i) {
    Engine::GuiStyle& enabled = itemEnableStyles[i];
    enabled = {};
    enabled.fontSize = 20;
    enabled.textColor = Engine::Color::White();
    enabled.alignment = Engine::GuiAlignment::MiddleLeft;
    enabled.normal = RGUIRuntimeTextures::CreateTexture2D(2, 2, stripes[i]);
    itemDisableStyles[i] = enabled;
    itemDisableStyles[i].textColor = {0.6f, 0.6f, 0.6f, 1};
  }
  sceneList.clear();
  const std::vector<Engine::SceneId> loaded = Engine::Scenes::Loaded();
  const auto add = [&](Engine::SceneId scene, int id) {
    SceneData& data = sceneList.emplace_back(SceneData{scene, id, {}});
    for (Engine::SceneObject* root : Engine::Scenes::Roots(scene)) data.rootGameObjects.emplace_back(root);
  };
  for (size_t i = 0; i < loaded.size(); ++i) add(loaded[i], static_cast<int>(i));
  add(Engine::SceneId::Kept, static_cast<int>(loaded.size()));
}

void RGUIRuntimeHierarchy::Close() {
  sceneList.clear();
  goNameDict.clear();
  hierarchyFoldoutDict.clear();
}

void RGUIRuntimeHierarchy::Teardown() { Close(); }

void RGUIRuntimeHierarchy::OnGUI() {
  scrollPosition = Gui::BeginScrollView(scrollPosition);
  DrawSearchPanel();
  if (foldedFor_ != searchName) {
    foldedFor_ = searchName;
    foldedSearch_ = FoldCase(searchName);
  }
  for (const SceneData& data : sceneList) DrawHierarchyScene(data);
  Gui::EndScrollView();
}

void RGUIRuntimeHierarchy::DrawSearchPanel() {
  Gui::BeginHorizontal();
  Gui::Space(5);
  Gui::Label("搜索", {100, 40});
  searchName = Gui::TextField(searchName, {0, 40});
  Gui::Space(5);
  Gui::EndHorizontal();
}

void RGUIRuntimeHierarchy::DrawHierarchyScene(const SceneData& data) {
  std::string name = Engine::Scenes::NameOf(data.scene);
  if (data.scene == Engine::SceneId::Kept) name = "Kept";
  const bool collapsed = DrawFoldoutItem(~data.sceneID, name, true, nullptr);
  if (collapsed && searchName.empty()) return;
  ++indentLevel;
  for (const Engine::Ref<Engine::SceneObject>& root : data.rootGameObjects) {
    // A root destroyed since the window opened is left out rather than ending the pass.
    if (Engine::SceneObject* object = root.Get(); object && !object->IsDestroyed()) {
      DrawHierarchyItem(object->GetTransform());
    }
  }
  indentLevel = std::max(0, indentLevel - 1);
}

void RGUIRuntimeHierarchy::DrawHierarchyItem(Engine::Transform& itemTransform) {
  const int id = itemTransform.InstanceId();
  auto cached = goNameDict.find(id);
  if (cached == goNameDict.end()) {
    const std::string& name = itemTransform.GetObject().Name();
    cached = goNameDict.emplace(id, CachedName{name, FoldCase(name)}).first;
  }
  const CachedName& name = cached->second;
  if (searchName.empty() || name.folded.find(foldedSearch_) != std::u32string::npos) {
    if (DrawFoldoutItem(id, name.name, itemTransform.ChildCount() > 0, &itemTransform)) return;
  }
  ++indentLevel;
  for (int i = 0; i < itemTransform.ChildCount(); ++i) {
    if (Engine::Transform* child = itemTransform.GetChild(i)) DrawHierarchyItem(*child);
  }
  indentLevel = std::max(0, indentLevel - 1);
}

bool RGUIRuntimeHierarchy::DrawFoldoutItem(int foldoutId, std::string_view text, bool showFoldout,
                                           Engine::Transform* itemTransform) {
  bool& collapsed = hierarchyFoldoutDict.try_emplace(foldoutId, true).first->second;
  Gui::BeginHorizontal();
  Gui::Space(indentLevel * kIndentStep);
  if (showFoldout) {
    collapsed = !EditorGUILayout::SimpleToggle(!collapsed, "", {35, 40});
  } else {
    Gui::Space(40);
  }
  const bool active = !itemTransform || itemTransform->GetObject().ActiveInHierarchy();
  const Engine::GuiStyle& style = GetItemStyle(active);
  if (Gui::Button(text.empty() ? std::string_view("无") : text, style, {Gui::ScreenSize().x, 40}) && itemTransform) {
    RGUIRuntimeDebugWindow::Instance()->ShowInspector(&itemTransform->GetObject());
  }
  Gui::EndHorizontal();
  return collapsed;
}

const Engine::GuiStyle& RGUIRuntimeHierarchy::GetItemStyle(bool isEnable) {
  if (itemStyleIndex >= 2) itemStyleIndex = 0;
  const Engine::GuiStyle& style = isEnable ? itemEnableStyles[itemStyleIndex] : itemDisableStyles[itemStyleIndex];
  ++itemStyleIndex;
  return style;
}

}  // namespace Quorvel
