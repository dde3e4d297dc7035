/*
 * Holds a group's alpha and switches, and combines the groups above a transform by climbing to the
 * root. An alpha change only marks the content changed; a switch change on an active group is
 * broadcast as well.
 */
#include "platform/canvas/canvas_group.h"

#include "platform/assets/fields/fields.h"

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) {
  // NaN fails the comparison and becomes 0, as negative values do.
  alpha = alpha > 0 ? Math::Clamp01(alpha) : 0;
  if (std::exchange(alpha_, alpha) != alpha) GetTransform().MarkContentChanged();
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Transform& transform) {
  Effect effect;
  for (const Transform* at = &transform; at; at = at->Parent()) {
    const CanvasGroup* group = at->GetObject().GetComponent<CanvasGroup>();
    if (!group || !group->Enabled() || group->IsDestroyed()) continue;
    effect.alpha *= group->alpha_;
    effect.interactable &= group->interactable_;
    effect.blocksRaycasts &= group->blocksRaycasts_;
    // The group itself has already counted: 0.5 below an ignoring 0.8 gives 0.4, whatever lies
    // above.
    if (group->ignoreParentGroups_) break;
  }
  return effect;
}

void CanvasGroup::SetSwitch(bool& field, bool value) {
  if (std::exchange(field, value) != value && IsActiveAndEnabled()) Announce();
}

void CanvasGroup::Announce() {
  GetTransform().MarkContentChanged();
  GetObject().Broadcast(&Component::OnCanvasGroupChanged);
}

void CanvasGroup::Describe(Fields& f) {
  f.Field("alpha", alpha_);
  f.Field("interactable", interactable_);
  f.Field("blocksRaycasts", blocksRaycasts_);
  f.Field("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace Engine
