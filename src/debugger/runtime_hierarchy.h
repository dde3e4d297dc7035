#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "debugger/hierarchy_rows.h"
#include "platform/gui/gui.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

/// The loaded scenes and their objects as a tree of foldout rows with a search box. A click on an object row hands
/// the object to the inspector. The scene list is taken when the window opens; children are read in every pass.
class RGUIRuntimeHierarchy {
 public:
  struct SceneData {
    Engine::SceneId scene = Engine::SceneId::None;
    int sceneID = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> rootGameObjects;
  };

  explicit RGUIRuntimeHierarchy(Engine::SceneObject* go);

  void ShowRuntimeHierarchy();
  void Close();
  void OnGUI();
  void Teardown();

  std::string searchName;
  Engine::Vector2 scrollPosition{};

 private:
  void DrawSearchPanel();
  void DrawHierarchyScene(const SceneData& data);
  void DrawHierarchyItem(Engine::Transform& itemTransform);
  void DrawMatches(Engine::Transform& root);
  bool DrawFoldoutItem(int foldoutId, std::string_view text, bool showFoldout, Engine::Transform* itemTransform);
  const Engine::GuiStyle& GetItemStyle(bool isEnable);

  Engine::Ref<Engine::SceneObject> gameObject;
  int indentLevel = 0;
  std::array<Engine::GuiStyle, 2> itemEnableStyles;
  std::array<Engine::GuiStyle, 2> itemDisableStyles;
  int itemStyleIndex = 0;
  std::vector<SceneData> sceneList;
  /// Collapsed states by row: a scene's under the complement of its index, so that it meets no instance id.
  std::unordered_map<int, bool> hierarchyFoldoutDict;
  /// The name cache, and the rows of each root that a search walks in place of the transforms.
  HierarchyRows goNameDict;
  std::string foldedSearch_;
  std::string foldedFor_;
};

}  // namespace Quorvel
