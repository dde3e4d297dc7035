/*
 * Shows the components of one chosen object, and one material found on it, as foldout panels.
 * ShowInspector lists the components and then gathers the material's shader properties by type.
 * OnGUI draws from those lists in every pass: component values are read live, while the material's
 * property values stay as they were at selection. Each drawing method asks Panel whether it is
 * open, and that state lasts until Close.
 */
#include "debugger/runtime_inspector.h"

#include "platform/animation/skinned_mesh_renderer.h"

#include "debugger/debug_window.h"
#include "entity/components/rgui_com_block.h"
#include "entity/components/rgui_entity.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/particles/particle_system_renderer.h"
#include "ui/graphics/rgui_graphic.h"

namespace Quorvel {

using Engine::Gui;

namespace {

// Keeps the first value stored under a name and drops later ones: with 1.0 stored, a second call
// with 2.0 for the same name changes nothing. The list keeps the shader's order, which is also the
// order of the rows.
template <class T>
void AddFirst(std::vector<std::pair<std::string, T>>& list, const std::string& name, T value) {
  for (const auto& [known, ignored] : list) {
    if (known == name) return;
  }
  list.emplace_back(name, std::move(value));
}

}  // namespace

RGUIRuntimeInspector::RGUIRuntimeInspector(Engine::SceneObject* go)
    : gameObject(go), entityEditor(std::make_unique<RGUIRuntimeEntityEdtior>()) {}

// Also serves to empty the view: with null the component list stays empty, so no material is found
// and nothing is drawn. Foldout states are not touched, so a panel left open is open again when
// its object is next chosen.
void RGUIRuntimeInspector::ShowInspector(Engine::SceneObject* selectGO) {
  selectComs.clear();
  colorDict.clear();
  intDict.clear();
  floatDict.clear();
  vectorDict.clear();
  textureDict.clear();
  selectMaterial = nullptr;
  currentSelectGO = selectGO;
  if (selectGO) {
    for (Engine::Component* com : selectGO->Components()) selectComs.emplace_back(com);
  }
  // Has to come last: it walks selectComs, and the lists must be cleared by then, because AddFirst
  // would keep the previous material's value for a name both share.
  TryGetMaterialInfos();
}

// Takes the material of the first component that yields one. Later components are not looked at,
// even if that material has no shader.
void RGUIRuntimeInspector::TryGetMaterialInfos() {
  Engine::Material* material = nullptr;
  for (const Engine::Ref<Engine::Component>& ref : selectComs) {
    Engine::Component* com = ref.Get();
    // Of the renderers, only those that draw a mesh or particles show their material here.
    if (Engine::Cast<Engine::SkinnedMeshRenderer>(com) || Engine::Cast<Engine::MeshRenderer>(com) ||
        Engine::Cast<Engine::ParticleSystemRenderer>(com)) {
      material = static_cast<Engine::Renderer*>(com)->SharedMaterial();
    }
    if (auto* entity = Engine::Cast<RGUIEntity>(com); entity && entity->comBlock) {
      if (auto* graphic = Engine::Cast<RGUIGraphic>(entity->comBlock->TryGetGraphicCom())) {
        material = graphic->GetMaterial();
      }
    }
    if (material) break;
  }
  // Without a shader there are no properties to list, and selectMaterial stays null from
  // ShowInspector, so no material panel appears.
  if (!material || !material->GetShader()) return;
  selectMaterial = material;
  for (const Engine::ShaderProperty& property : material->GetShader()->Properties()) {
    const std::string& name = property.id.Name();
    using Type = Engine::ShaderProperty::Type;
    switch (property.type) {
      case Type::Color: AddFirst(colorDict, name, material->GetColor(property.id)); break;
      case Type::Vector: AddFirst(vectorDict, name, material->GetVector(property.id)); break;
      case Type::Float: AddFirst(floatDict, name, material->GetFloat(property.id)); break;
      // Cube maps share the list of plain textures. A null texture is stored as well and shows up
      // as "null".
      case Type::Texture:
      case Type::Cube:
        AddFirst(textureDict, name, Engine::Ref<Engine::Texture>(material->GetTexture(property.id)));
        break;
    }
  }
}

// Forgets the foldout states, which ShowInspector leaves alone, so panels start closed the next
// time. The entity editor survives this.
void RGUIRuntimeInspector::Close() {
  inspectorFoldoutDict.clear();
  ShowInspector(nullptr);
  currentSelectGO = nullptr;
}

// Close empties the component list, so a later pass reaches no entity panel, which would
// dereference the destroyed editor. An object with an entity must not be shown after this.
void RGUIRuntimeInspector::Teardown() {
  Close();
  entityEditor.reset();
}

void RGUIRuntimeInspector::OnGUI() {
  if (Gui::Button("返回Hierarchy", {0, 40})) RGUIRuntimeDebugWindow::Instance()->ShowRuntimeHierarchy();
  scrollPosition = Gui::BeginScrollView(scrollPosition);
  DrawInspectorPanel();
  Gui::EndScrollView();
}

// An id seen for the first time is entered as closed; for a known one try_emplace leaves the
// stored state as it is.
bool RGUIRuntimeInspector::IsFoldout(int foldoutID) {
  return inspectorFoldoutDict.try_emplace(foldoutID, false).first->second;
}

// Opens a foldout group and stores the state the header returns. On true the caller must end the
// group after its rows; on false the group is already ended here, and the caller must return
// without ending it again.
bool RGUIRuntimeInspector::Panel(int id, std::string_view title) {
  const bool open = EditorGUILayout::BeginFoldoutHeaderGroup(IsFoldout(id), title);
  inspectorFoldoutDict[id] = open;
  if (!open) EditorGUILayout::EndFoldoutHeaderGroup();
  return open;
}

void RGUIRuntimeInspector::DrawInspectorPanel() {
  for (const Engine::Ref<Engine::Component>& ref : selectComs) {
    // A component destroyed since it was chosen is left out rather than read.
    Engine::Component* com = ref.Get();
    if (!com || com->IsDestroyed()) continue;
    // The first matching kind draws the panel. A particle renderer has no panel of its own, though
    // its material can still be shown below.
    if (auto* transform = Engine::Cast<Engine::Transform>(com)) {
      DrawTransformPanel(*transform);
    } else if (auto* skinned = Engine::Cast<Engine::SkinnedMeshRenderer>(com)) {
      DrawSkinnedMeshRendererPanel(*skinned);
    } else if (auto* renderer = Engine::Cast<Engine::MeshRenderer>(com)) {
      DrawMeshRendererPanel(*renderer);
    } else if (auto* entity = Engine::Cast<RGUIEntity>(com)) {
      DrawRGUIEntityPanel(*entity);
    } else if (auto* canvas = Engine::Cast<Engine::Canvas>(com)) {
      DrawCanvasPanel(*canvas);
    } else if (auto* group = Engine::Cast<Engine::CanvasGroup>(com)) {
      DrawCanvasGroupPanel(*group);
    }
  }
  if (const Engine::Material* material = selectMaterial.Get(); material && !material->IsDestroyed()) {
    DrawMaterialPanel(*material);
  }
}

void RGUIRuntimeInspector::DrawTransformPanel(const Engine::Transform& transform) {
  if (!Panel(transform.InstanceId(), "Transform")) return;
  const Engine::SceneObject& object = transform.GetObject();
  EditorGUILayout::LabelField("name", object.Name());
  EditorGUILayout::LabelField("activeSelf", FormatBool(object.ActiveSelf()));
  EditorGUILayout::LabelField("activeInHierarchy", FormatBool(object.ActiveInHierarchy()));
  // Position, rotation and scale are all relative to the parent, which the labels do not say.
  EditorGUILayout::Vector3Field("position", transform.LocalPosition());
  if (const Engine::RectTransform* rect = object.GetRectTransform()) {
    EditorGUILayout::Vector2Field("sizeDelta", rect->SizeDelta());
    EditorGUILayout::Vector2Field("anchorMin", rect->AnchorMin());
    EditorGUILayout::Vector2Field("anchorMax", rect->AnchorMax());
  }
  EditorGUILayout::Vector3Field("rotation", transform.LocalEulerAngles());
  EditorGUILayout::Vector3Field("scale", transform.LocalScale());
  EditorGUILayout::EndFoldoutHeaderGroup();
}

void RGUIRuntimeInspector::DrawSkinnedMeshRendererPanel(const Engine::SkinnedMeshRenderer& renderer) {
  if (!Panel(renderer.InstanceId(), "SkinnedMeshRenderer")) return;
  const Engine::Transform* rootBone = renderer.rootBone.Get();
  EditorGUILayout::LabelField("rootBone", rootBone ? rootBone->GetObject().Name() : "null");
  const Engine::Material* material = renderer.SharedMaterial();
  EditorGUILayout::LabelField("sharedMaterial", material ? material->Name() : "null");
  EditorGUILayout::ToggleLeft("forceRenderingOff", renderer.forceRenderingOff);
  EditorGUILayout::ToggleLeft("isVisible", renderer.IsVisible());
  EditorGUILayout::EndFoldoutHeaderGroup();
}

void RGUIRuntimeInspector::DrawMeshRendererPanel(const Engine::Renderer& renderer) {
  if (!Panel(renderer.InstanceId(), "MeshRenderer")) return;
  const Engine::Material* material = renderer.SharedMaterial();
  EditorGUILayout::LabelField("sharedMaterial", material ? material->Name() : "null");
  EditorGUILayout::ToggleLeft("forceRenderingOff", renderer.forceRenderingOff);
  EditorGUILayout::ToggleLeft("isVisible", renderer.IsVisible());
  EditorGUILayout::EndFoldoutHeaderGroup();
}

void RGUIRuntimeInspector::DrawRGUIEntityPanel(RGUIEntity& entity) {
  // Checked before Panel opens a group, so this return leaves nothing to end.
  if (!entity.node) return;
  if (!Panel(entity.InstanceId(), "RGUIEntity")) return;
  ++EditorGUI::indentLevel;
  // Lowered on every way out, so that a failing pass does not leave the indent one deeper each time.
  struct Lower {
    // The floor of 0 matters if the rows drawn in between reset the indent: it then stays at 0
    // rather than going to -1.
    ~Lower() { EditorGUI::indentLevel = std::max(0, EditorGUI::indentLevel - 1); }
  } lower;
  // One editor serves all entities, so it is pointed at this one in every pass, right before it
  // draws.
  entityEditor->Init(&entity);
  entityEditor->OnInspectorGUI();
  EditorGUILayout::EndFoldoutHeaderGroup();
}

void RGUIRuntimeInspector::DrawCanvasPanel(const Engine::Canvas& canvas) {
  if (!Panel(canvas.InstanceId(), "Canvas")) return;
  EditorGUILayout::ToggleLeft("isRootCanvas", canvas.IsRootCanvas());
  EditorGUILayout::ToggleLeft("overrideSorting", canvas.OverrideSorting());
  EditorGUILayout::IntField("sortingOrder", canvas.SortingOrder());
  EditorGUILayout::EndFoldoutHeaderGroup();
}

void RGUIRuntimeInspector::DrawCanvasGroupPanel(const Engine::CanvasGroup& group) {
  if (!Panel(group.InstanceId(), "CanvasGroup")) return;
  EditorGUILayout::FloatField("alpha", group.Alpha());
  EditorGUILayout::EndFoldoutHeaderGroup();
}

void RGUIRuntimeInspector::DrawMaterialPanel(const Engine::Material& material) {
  if (!material.GetShader()) return;
  if (!Panel(material.InstanceId(), "Material")) return;
  EditorGUILayout::LabelField("name", material.Name());
  EditorGUILayout::LabelField("shader", material.GetShader()->Name());
  for (const auto& [name, value] : colorDict) EditorGUILayout::ColorField(name, value);
  for (const auto& [name, value] : textureDict) {
    const Engine::Texture* texture = value.Get();
    EditorGUILayout::LabelField(name, texture ? texture->Name() : "null");
  }
  for (const auto& [name, value] : intDict) EditorGUILayout::IntField(name, value);
  for (const auto& [name, value] : floatDict) EditorGUILayout::FloatField(name, value);
  for (const auto& [name, value] : vectorDict) EditorGUILayout::Vector4Field(name, value);
  EditorGUILayout::EndFoldoutHeaderGroup();
}

}  // namespace Quorvel
