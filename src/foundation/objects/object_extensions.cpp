/*
 * Offers helpers for scene objects and transforms, and registers them as methods that scripts can
 * call.
 */
#include "foundation/objects/object_extensions.h"

#include "platform/script/script_module.h"

namespace Quorvel {

void SetLayerRecursively(SceneObject& object, int layer) {
  const Transform& root = object.GetTransform();
  // Starts at the root itself, so its layer changes too. The walk is a loop, so a deep hierarchy
  // does not use up the call stack.
  for (const Transform* at = &root; at; at = at->NextInSubtree(root)) at->GetObject().SetLayer(layer);
}

std::string GetHierarchyName(const Transform& transform) {
  std::string path = transform.Name();
  // Puts each ancestor in front: for C under B under A the path grows from "C" to "B/C" to
  // "A/B/C".
  for (const Transform* above = transform.Parent(); above; above = above->Parent()) path = above->Name() + '/' + path;
  return path;
}

void BindObjectExtensions(ScriptModule& globals) {
  ScriptModule engine = globals.Module("Engine");
  engine.Class<SceneObject>("SceneObject")
      .Method("SetLayerRecursively", SetLayerRecursively)
      .Method("GetOrAddComponent", [](SceneObject& self, const Type& type) { return self.GetOrAddComponent(type); });
  engine.Class<Component>("Component").Method("GetOrAddComponent", [](Component& self, const Type& type) {
    // Works on the owning object, so the result matches a call on that object.
    return self.GetObject().GetOrAddComponent(type);
  });
  engine.Class<Transform>("Transform").Method("GetHierarchyName", GetHierarchyName);
}

}  // namespace Quorvel
