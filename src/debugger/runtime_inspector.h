/*
 * Holds a snapshot of one chosen object: ShowInspector fills it, OnGUI draws it in every pass,
 * Close empties it and Teardown also destroys the entity editor.
 */
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "debugger/entity_editor.h"
#include "platform/objects/scene_object.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class Renderer;
class SkinnedMeshRenderer;
class Material;
class Texture;
}  // namespace Engine

namespace Quorvel {

/// The components of the object chosen in the hierarchy, one foldout panel per kind it knows, and the first material
/// found on it. An entity's panel holds the whole entity inspector.
class RGUIRuntimeInspector {
 public:
  explicit RGUIRuntimeInspector(Engine::SceneObject* go);

  void ShowInspector(Engine::SceneObject* selectGO);
  void Close();
  void OnGUI();
  void Teardown();

  // Must not be called after Teardown, as it dereferences the editor that Teardown destroys.
  RGUIRuntimeEntityEdtior& EntityEditor() { return *entityEditor; }
  Engine::Vector2 scrollPosition{};

 private:
  // A list rather than a map, so that rows keep the order in which the shader lists its
  // properties.
  template <class T>
  using Properties = std::vector<std::pair<std::string, T>>;

  void TryGetMaterialInfos();
  void DrawInspectorPanel();
  bool Panel(int id, std::string_view title);
  void DrawTransformPanel(const Engine::Transform& transform);
  void DrawSkinnedMeshRendererPanel(const Engine::SkinnedMeshRenderer& renderer);
  void DrawMeshRendererPanel(const Engine::Renderer& renderer);
  void DrawRGUIEntityPanel(RGUIEntity& entity);
  void DrawCanvasPanel(const Engine::Canvas& canvas);
  void DrawCanvasGroupPanel(const Engine::CanvasGroup& group);
  void DrawMaterialPanel(const Engine::Material& material);
  bool IsFoldout(int foldoutID);

  Engine::Ref<Engine::SceneObject> gameObject;
  std::unique_ptr<RGUIRuntimeEntityEdtior> entityEditor;
  Engine::Ref<Engine::SceneObject> currentSelectGO;
  // Keyed by instance id, of components and of the material alike. An id missing here counts as
  // closed.
  std::unordered_map<int, bool> inspectorFoldoutDict;
  std::vector<Engine::Ref<Engine::Component>> selectComs;
  Properties<Engine::Color> colorDict;
  Properties<int> intDict;
  Properties<float> floatDict;
  Properties<Engine::Vector4> vectorDict;
  Properties<Engine::Ref<Engine::Texture>> textureDict;
  // Null when no material was found or the one found has no shader; the property lists are then
  // empty too.
  Engine::Ref<Engine::Material> selectMaterial;
};

}  // namespace Quorvel
