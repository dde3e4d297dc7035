#pragma once

#include <string>

#include "platform/objects/scene_object.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Gives the layer to the object and all its descendants, parents first.
void SetLayerRecursively(SceneObject& object, int layer);

/// The names from the topmost ancestor down, with "/" between them.
std::string GetHierarchyName(const Transform& transform);

/// Adds these two, and GetOrAddComponent, to the scripts' objects, components and transforms.
void BindObjectExtensions(ScriptModule& globals);

}  // namespace Quorvel
