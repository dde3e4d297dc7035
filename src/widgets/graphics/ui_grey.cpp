/*
 * Switches the material of a branch's graphics between grey and default, and remembers the state
 * so that a repeated call does no walk.
 */
#include "widgets/graphics/ui_grey.h"

#include "foundation/tables/game_layers.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/graphic.h"

namespace Engine {
namespace {

bool IsEffect(const Graphic& graphic) {
  const SceneObject& object = graphic.GetObject();
  const int layer = object.Layer();
  return graphic.IsInterfaceEffect() || object.Tag() == "UIEffect" || layer == Quorvel::GameLayers::UIEffect1() ||
         layer == Quorvel::GameLayers::UI3DEffect();
}

}  // namespace

void UIGrey::SetIsGrey(bool isGrey, Material* greyMaterial) {
  if (isGrey == isGrey_ || (isGrey && !greyMaterial)) return;
  isGrey_ = isGrey;
  // The walk happens only when the state changes, so a graphic added to a grey branch later keeps
  // its own material.
  for (Graphic* graphic : GetObject().GetComponentsInChildren<Graphic>(true)) {
    if (!IsEffect(*graphic)) graphic->SetMaterial(isGrey ? greyMaterial : nullptr);
  }
}

}  // namespace Engine
