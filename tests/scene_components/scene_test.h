#pragma once

#include "foundation/tables/game_layers.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "scene_components/scene_component_bindings.h"
#include "tests/support/content/entity_test.h"

namespace Quorvel {

/// Scene entities over solid ground, with the scene components registered with the scripts.
class SceneTest : public EntityTest {
 protected:
  SceneTest() { BindSceneComponents(globals); }

  /// A box whose top lies at `top`, 100 units square, on a layer.
  static BoxCollider& Slab(float top, int layer, Vector3 at = {}) {
    auto* object = New<SceneObject>("slab");
    object->SetLayer(layer);
    object->GetTransform().SetPosition({at.x, top - 0.5f, at.z});
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize({100, 1, 100});
    return *box;
  }

  /// An entity with a plain transform at a point, and the components of `components`.
  RGUINode& Entity(std::string_view name, Vector3 at, std::string_view components) {
    return Build(fmt::format(R"({{"name": "{}", "components": {{"Transform": {{"position": [{}, {}, {}]}}, {}}}}})",
                             name, at.x, at.y, at.z, components));
  }
};

}  // namespace Quorvel
