/*
 * Answers component and transform requests written for classic classes from the entity node that a
 * scene object has. A request first turns the class name into one or two component kinds, then
 * asks the node for them, or asks the object itself when it has no node or keeps such components
 * on its own. Lookups try the first kind before the second. Transform requests follow the node
 * tree, and creation of objects depends on whether the entity engine is open.
 */
#include "entity/script_rgui.h"

#include <unordered_map>

#include "entity/components/rgui_com.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/containers/object_pool.h"
#include "platform/assets/object_template.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

/// The kind that takes a classic class's place, and the kind of a subclass that also answers for it.
struct Kinds {
  // Max means no kind. A class that keeps it in first is served by no entity component, and the
  // object answers for it.
  ComType first = ComType::Max;
  ComType second = ComType::Max;
};

// Order within a pair matters: a request for Text gives a Text if one is found, and an EmojiText
// only otherwise. Both layout group classes lead to the same kind, so a request for
// VerticalLayoutGroup also finds what was added as HorizontalLayoutGroup.
constexpr std::pair<std::string_view, Kinds> kClassicKinds[] = {
    {"Text", {ComType::Text, ComType::EmojiText}},
    {"Image", {ComType::Image, ComType::CircleImage}},
    {"RawImage", {ComType::RawImage, ComType::CircleRawImage}},
    {"Toggle", {ComType::Toggle, ComType::AccordionElement}},
    {"Dropdown", {ComType::DropDown, ComType::DropDownEx}},
    {"DropdownEx", {ComType::DropDownEx}},
    {"UINameTable", {ComType::NameTable}},
    {"VerticalLayoutGroup", {ComType::DirectionLayoutGroup}},
    {"HorizontalLayoutGroup", {ComType::DirectionLayoutGroup}},
};

/// The kinds that take the place of the class of the same name.
constexpr KindSet kNamesakes = [] {
  using enum ComType;
  // clang-format off
  return KindSet{
      RectMask2D, Mask, GridLayoutGroup, LayoutElement, Shadow, Outline, ScrollRect, GraphicRaycaster, Button,
      ToggleGroup, Slider, CanvasScaler, InputField, RecyclingScroller, SkeletonGraphic, ImageAttach, RawImageAttach,
      UIGradient, ListViewSimpleDelegate, AccordionElement, UIJoystick, UIFollowDistance, SafeAreaAdpater,
      UIFollowTarget, UIAttachName, AttachTransform, EventTriggerListener, ListViewPageScroll, PageView,
      PageViewSimpleDelegate, UIGrey, UIOverrideOrder, CameraFollow, NodePrefabList, FloatTween, RotateFloatTween,
      EmojiText, ClickManager, UICameraSnapshotF4, GameObjectAttach, CameraShake, SRPEffect, AttachObject, UI3DModel,
      ActorAnimController, ActorRender, ChangeSkin, ActorAttachment, EffectControl, Projectile, FPSSampler,
      ShadowProjector, UIEffect, CGController, ClickableObject, Fazhen, MoveableObject, CircleImage, FightSceneObj,
      UIFightSceneFollow, LoopScrollView};
  // clang-format on
}();

// The table is searched before the namesakes, so a class listed there keeps its second kind even
// when a kind has the same name. A name that matches a kind which is neither mirrored nor in
// kNamesakes is treated as unknown.
Kinds FindKinds(const Type& type) {
  for (const auto& [name, kinds] : kClassicKinds) {
    if (name == type.name) return kinds;
  }
  const std::optional<ComType> namesake = ComTypeNamed(type.name);
  if (namesake && (IsMirrorKind(*namesake) || kNamesakes.Has(*namesake))) return {*namesake};
  return {};
}

// Remembers the answer by the address of the Type, so a Type must stay in place once asked about.
// Classes without a kind are remembered too, which spares them the string comparisons the next
// time.
Kinds KindsOf(const Type& type) {
  static std::unordered_map<const Type*, Kinds> known;
  const auto found = known.find(&type);
  return found != known.end() ? found->second : known[&type] = FindKinds(type);
}

/// Whether the object itself keeps components of the class: those of mirrored kinds, and those that no kind serves
/// (engine components that only the scripts add, such as the small fight scene's).
bool ObjectKeeps(const Type& type) {
  const ComType kind = KindsOf(type).first;
  return kind == ComType::Max || IsMirrorKind(kind);
}

/// Null if it is for the object itself to answer: it has no node, or keeps components of that class itself.
RGUINode* NodeToAsk(const SceneObject& go, const Type& type) {
  RGUINode* node = RGUINodeTree::GetNodeInGo(&go);
  return node && !ObjectKeeps(type) ? node : nullptr;
}

// The find callback is asked about one kind at a time and may search a node, its children or its
// parents. The second kind is tried over that whole range only after the first has failed: a Text
// deep among the children wins over an EmojiText on the node itself.
template <class Find>
Object* FindOne(const Type& type, Find find) {
  const Kinds kinds = KindsOf(type);
  for (const ComType kind : {kinds.first, kinds.second}) {
    if (RGUICom* com = IsComponentKind(kind) ? find(kind) : nullptr) return com;
  }
  return nullptr;
}

// The second kind is collected only while the list is still empty, so one Text is enough to leave
// EmojiText out. The result is copied because the list it is gathered in belongs to the pool.
template <class Collect>
std::vector<Object*> FindAll(const Type& type, Collect collect) {
  const Kinds kinds = KindsOf(type);
  const auto coms = ListPool<RGUICom*>::Get();
  for (const ComType kind : {kinds.first, kinds.second}) {
    if (coms->empty() && IsComponentKind(kind)) collect(kind, *coms);
  }
  return {coms->begin(), coms->end()};
}

RGUINode* NodeOf(const Transform& transform) { return RGUINodeTree::GetNodeInGo(&transform.GetObject()); }
Transform* TransformOf(const RGUINode* node) { return node ? node->transform.Get() : nullptr; }

}  // namespace

bool ScriptRGUI::IsRGUIEngineOpen() { return RGUIEngine::IsOpen(); }

SceneObject* ScriptRGUI::GameObjectInstantiate(SceneObject* prefab, Transform* parent) {
  // The entity path gets the prefab as it is, null included; the classic path answers null for a
  // null prefab.
  if (RGUIEngine::IsOpen()) return RGUIGameObjects::Instantiate(prefab, parent);
  return prefab ? Instantiate(*prefab, parent) : nullptr;
}

Object* ScriptRGUI::GetComponent(SceneObject& go, const Type& type) {
  const RGUINode* node = NodeToAsk(go, type);
  if (!node) return go.GetComponent(type);
  return FindOne(type, [&](ComType kind) { return node->GetCom(kind); });
}

Object* ScriptRGUI::GetOrAddComponent(SceneObject& go, const Type& type) {
  // NodeToAsk will not do here: it gives null for mirrored kinds, and the object would then add
  // its own component without the entity's counterpart.
  RGUINode* node = RGUINodeTree::GetNodeInGo(&go);
  // An entity component is asked for by the classic class in its place; its own class names none.
  if (node && type.IsA(RGUICom::kType)) return nullptr;
  if (!node || KindsOf(type).first == ComType::Max) return go.GetOrAddComponent(type);
  const ComType kind = KindsOf(type).first;
  // A mirrored kind lives in two places, so the entity is given the class and provides the
  // component and its counterpart together.
  if (IsMirrorKind(kind)) return node->entity->GetOrAddComonentAndCom(type);
  // A known kind that is no component kind gives null; the object is not asked in its place.
  return IsComponentKind(kind) ? node->GetOrAddCom(kind) : nullptr;
}

Object* ScriptRGUI::GetComponentInChildren(SceneObject& go, const Type& type, bool includeInactive) {
  const RGUINode* node = NodeToAsk(go, type);
  if (!node) return go.GetComponentInChildren(type, includeInactive);
  return FindOne(type, [&](ComType kind) { return node->GetComInChildrenNodes(kind, true, includeInactive, true); });
}

Object* ScriptRGUI::GetComponentInParent(SceneObject& go, const Type& type, bool includeInactive) {
  // A null node here does not always mean that the object has none, since classes that the object
  // keeps take this path as well.
  const RGUINode* node = NodeToAsk(go, type);
  if (!node) return go.GetComponentInParent(type, includeInactive);
  return FindOne(type, [&](ComType kind) { return node->GetComInParentNodes(kind, true, includeInactive); });
}

std::vector<Object*> ScriptRGUI::GetComponentsInChildren(SceneObject& go, const Type& type, bool includeInactive) {
  if (const RGUINode* node = NodeToAsk(go, type)) {
    return FindAll(type, [&](ComType kind, std::vector<RGUICom*>& coms) {
      node->GetComsInChildrenNodes(kind, coms, true, true, includeInactive);
    });
  }
  std::vector<Object*> found;
  go.VisitInChildren(type, includeInactive, [&](Component& one) { found.push_back(&one); });
  return found;
}

std::vector<Object*> ScriptRGUI::GetComponentsInParent(SceneObject& go, const Type& type, bool includeInactive) {
  if (const RGUINode* node = NodeToAsk(go, type)) {
    return FindAll(type, [&](ComType kind, std::vector<RGUICom*>& coms) {
      node->GetComsInParentNodes(kind, coms, true, includeInactive);
    });
  }
  std::vector<Object*> found;
  go.VisitInParents(type, includeInactive, [&](Component& one) { found.push_back(&one); });
  return found;
}

void ScriptRGUI::SetActive(SceneObject& go, bool isActive) {
  if (RGUINode* node = RGUINodeTree::GetNodeInGo(&go)) node->SetGoActive(isActive);
}

void ScriptRGUI::TransformSetParent(Transform& transform, Transform* parent, bool worldPositionStays) {
  // With a node, the move goes through it, so that the node tree learns of the new parent. The
  // fallback moves only the transform, and is logged as an error because the node is taken to be
  // destroyed already.
  if (RGUINode* node = NodeOf(transform)) return node->SetTransformParent(parent, worldPositionStays);
  Log::Error("[ScriptRGUI] TransformSetParent BigBug!!, 该Node节点已经销毁: {}", transform.Name());
  transform.SetParent(parent, worldPositionStays);
}

Transform* ScriptRGUI::TransformGetParent(const Transform& transform) {
  // The parent is the one in the node tree. A node without a parent node gives null, even if its
  // transform hangs below some other object in the scene.
  const RGUINode* node = NodeOf(transform);
  return node ? TransformOf(node->parent) : nullptr;
}

Transform* ScriptRGUI::TransformFind(const Transform& transform, std::string_view path) {
  const RGUINode* node = NodeOf(transform);
  return node ? TransformOf(node->FindChildNodeByPath(path)) : nullptr;
}

Transform* ScriptRGUI::TransformFindByName(const Transform& transform, std::string_view name) {
  // Gives null both when the transform has no node and when no child matches; callers cannot tell
  // the two apart.
  const RGUINode* node = NodeOf(transform);
  return node ? TransformOf(node->FindChildNodeByName(name, true)) : nullptr;
}

}  // namespace Quorvel
