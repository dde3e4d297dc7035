/*
 * Draws the debugger's tree of scenes and objects, with a name search and a click that opens an
 * object in the inspector. ShowRuntimeHierarchy must run first: it builds the styles and records
 * the scenes with their roots, which OnGUI then draws on each pass. Without a search the
 * transforms are walked directly; with one, the flattened rows of goNameDict are scanned. Both
 * ways end in DrawFoldoutItem, which keeps the collapsed states by id.
 */
#include "debugger/runtime_hierarchy.h"

#include "debugger/debug_window.h"
#include "debugger/field_widgets.h"
#include "platform/assets/scenes.h"

namespace Quorvel {

using Engine::Gui;

namespace {

constexpr float kIndentStep = 30;

}  // namespace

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
    // The disabled style shares its stripe's picture and differs only in text colour.
    itemDisableStyles[i] = enabled;
    itemDisableStyles[i].textColor = {0.6f, 0.6f, 0.6f, 1};
  }
  // The roots are recorded here once, so a root created later is not listed until this runs again.
  sceneList.clear();
  const std::vector<Engine::SceneId> loaded = Engine::Scenes::Loaded();
  const auto add = [&](Engine::SceneId scene, int id) {
    SceneData& data = sceneList.emplace_back(SceneData{scene, id, {}});
    for (Engine::SceneObject* root : Engine::Scenes::Roots(scene)) data.rootGameObjects.emplace_back(root);
  };
  for (size_t i = 0; i < loaded.size(); ++i) add(loaded[i], static_cast<int>(i));
  // The kept scene takes the number after the loaded ones: with two loaded scenes, 0 and 1, it
  // gets 2.
  add(Engine::SceneId::Kept, static_cast<int>(loaded.size()));
}

// Dropping the names makes the next opening read them afresh, and dropping the foldout states
// makes every row start collapsed again.
void RGUIRuntimeHierarchy::Close() {
  sceneList.clear();
  goNameDict.Clear();
  hierarchyFoldoutDict.clear();
}

void RGUIRuntimeHierarchy::Teardown() { Close(); }

void RGUIRuntimeHierarchy::OnGUI() {
  scrollPosition = Gui::BeginScrollView(scrollPosition);
  DrawSearchPanel();
  // The search text is folded only when it has changed, and after the search box is drawn, so this
  // pass already uses what was just typed.
  if (foldedFor_ != searchName) {
    foldedFor_ = searchName;
    foldedSearch_ = FoldCase(searchName);
  }
  // Must come before the scenes are drawn, as each root searched takes the next cached tree in
  // order.
  goNameDict.BeginPass();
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
  // The complement turns scene numbers 0 and 1 into keys -1 and -2, apart from any instance id of
  // zero or more in the same dictionary.
  const bool collapsed = DrawFoldoutItem(~data.sceneID, name, true, nullptr);
  // A search looks into collapsed scenes as well.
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
  if (!searchName.empty()) return DrawMatches(itemTransform);
  // Without a search every row reached is drawn and a collapsed one hides its subtree, so the walk reads only what
  // shows.
  const std::string_view name = goNameDict.NameOf(itemTransform).text;
  if (DrawFoldoutItem(itemTransform.InstanceId(), name, itemTransform.FirstChild() != nullptr, &itemTransform)) return;
  ++indentLevel;
  for (Engine::Transform* child = itemTransform.FirstChild(); child; child = child->NextSibling()) {
    DrawHierarchyItem(*child);
  }
  indentLevel = std::max(0, indentLevel - 1);
}

void RGUIRuntimeHierarchy::DrawMatches(Engine::Transform& root) {
  // A search reads every row but those below a collapsed match, which skips to the end of its subtree; any other row
  // goes on to its first child, one indent level deeper.
  const std::span<const HierarchyRows::Row> rows = goNameDict.Under(root);
  const int indent = indentLevel;
  for (size_t i = 0; i < rows.size();) {
    const HierarchyRows::Row& row = rows[i];
    const HierarchyRows::Name name = goNameDict.NameOf(row);
    if (name.folded.find(foldedSearch_) != std::string_view::npos) {
      Engine::Transform* transform = row.transform.Get();
      // Depth counts from the root, so a root at level 1 puts a match of depth 2 at level 3, which
      // is 90 pixels in.
      indentLevel = indent + static_cast<int>(row.depth);
      // A transform that is gone is skipped with its whole subtree. A match starts out collapsed,
      // so matches below it appear only once it is opened.
      if (!transform || DrawFoldoutItem(transform->InstanceId(), name.text, row.HasChildren(i), transform)) {
        i = row.end;
        continue;
      }
    }
    ++i;
  }
  // The loop sets the level outright for each match, so the caller's level has to be put back.
  indentLevel = indent;
}

// Answers whether the row is collapsed after any click in this pass. A null transform marks a
// scene row, which looks active and has nothing to inspect.
bool RGUIRuntimeHierarchy::DrawFoldoutItem(int foldoutId, std::string_view text, bool showFoldout,
                                           Engine::Transform* itemTransform) {
  bool& collapsed = hierarchyFoldoutDict.try_emplace(foldoutId, true).first->second;
  Gui::BeginHorizontal();
  Gui::Space(indentLevel * kIndentStep);
  if (showFoldout) {
    // The dictionary stores collapsed while the toggle works with open, hence the negation on the
    // way in and out.
    collapsed = !EditorGUILayout::SimpleToggle(!collapsed, "", {35, 40});
  } else {
    Gui::Space(40);
  }
  const bool active = !itemTransform || itemTransform->GetObject().ActiveInHierarchy();
  const Engine::GuiStyle& style = GetItemStyle(active);
  // The button stands first in the condition so that it is drawn for scene rows too.
  if (Gui::Button(text.empty() ? std::string_view("无") : text, style, {Gui::ScreenSize().x, 40}) && itemTransform) {
    RGUIRuntimeDebugWindow::Instance()->ShowInspector(&itemTransform->GetObject());
  }
  Gui::EndHorizontal();
  return collapsed;
}

// Advances the stripe on every call, so it is to be called exactly once per drawn row.
const Engine::GuiStyle& RGUIRuntimeHierarchy::GetItemStyle(bool isEnable) {
  if (itemStyleIndex >= 2) itemStyleIndex = 0;
  const Engine::GuiStyle& style = isEnable ? itemEnableStyles[itemStyleIndex] : itemDisableStyles[itemStyleIndex];
  ++itemStyleIndex;
  return style;
}

}  // namespace Quorvel
