#pragma once

#include <string_view>
#include <vector>

#include "platform/objects/scene_object.h"

namespace Quorvel {

/// Lets scripts that are written against the classic components work on nodes. Asked for a classic class, a node
/// answers with the entity component that takes its place; an object without a node answers for itself.
///
/// The classes are known by name, so a new one needs no registration. An entity component's own class names nothing:
/// lookups by it find none.
class ScriptRGUI {
 public:
  static bool IsRGUIEngineOpen();
  /// Copies a template or an object, in either mode.
  static SceneObject* GameObjectInstantiate(SceneObject* prefab, Transform* parent);

  static Object* GetComponent(SceneObject& go, const Type& type);
  static Object* GetOrAddComponent(SceneObject& go, const Type& type);
  static Object* GetComponentInChildren(SceneObject& go, const Type& type, bool includeInactive);
  static Object* GetComponentInParent(SceneObject& go, const Type& type, bool includeInactive);
  static std::vector<Object*> GetComponentsInChildren(SceneObject& go, const Type& type, bool includeInactive);
  static std::vector<Object*> GetComponentsInParent(SceneObject& go, const Type& type, bool includeInactive);

  // These are for the entity runtime only. Without a node they do and find nothing, except that a move is still made.
  static void SetActive(SceneObject& go, bool isActive);
  static void TransformSetParent(Transform& transform, Transform* parent, bool worldPositionStays);
  static Transform* TransformGetParent(const Transform& transform);
  static Transform* TransformFind(const Transform& transform, std::string_view path);
  static Transform* TransformFindByName(const Transform& transform, std::string_view name);
};

}  // namespace Quorvel
