/*
 * Sets up a model's own shadow when the component is created and afterwards passes the target on
 * to the projector.
 */
#include "classic/ui/ui3d_shadow.h"

#include "platform/graphics/scene/light.h"
#include "platform/objects/scene_object.h"
#include "scenes/shadows/shadow_projector.h"

namespace Quorvel {

void UI3DShadow::OnCreate() {
  // Just active projectors are considered here, whereas the light below may be inactive, as it
  // merely lends its direction.
  shadowProjector_ = GetObject().GetComponentInChildren<ShadowProjector>(false);
  const auto* light = GetObject().GetComponentInChildren<Light>(true);
  ShadowProjector* projector = shadowProjector_.Get();
  if (!projector || !light) return;
  // The direction is read once, so turning the light later does not move the shadow. If there is
  // no light, the projector is still kept and SetTarget still reaches it.
  projector->SetLightForward(light->GetTransform().Forward());
  projector->SetIsReplaceShadow(true);
}

void UI3DShadow::SetTarget(Transform* target) {
  if (ShadowProjector* projector = shadowProjector_.Get()) projector->SetTarget(target);
}

ShadowProjector* UI3DShadow::GetShadowProjector() const { return shadowProjector_.Get(); }

}  // namespace Quorvel
