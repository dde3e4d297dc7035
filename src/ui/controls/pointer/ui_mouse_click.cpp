/*
 * Shows pooled click effects on the canvas found at start. A press releases the effect on show and
 * requests the next one; its completion makes it the current effect, places it and waits for its
 * animator's "exit". ReleaseEffect is the common way out, for a new press, an ended animation and
 * destruction alike.
 */
#include "ui/controls/pointer/ui_mouse_click.h"

#include "entity/creation/game_objects.h"
#include "platform/animation/animator.h"
#include "platform/canvas/canvas.h"
#include "platform/objects/scene_object.h"
#include "ui/controls/pointer/click_effects.h"
#include "velmora/animation/animator_events.h"

namespace Quorvel {

void UIMouseClick::OnStart() { canvas_ = GetObject().GetComponent<Canvas>(); }

void UIMouseClick::OnUpdate() {
  if (ClickEffects::PressBeganOverInterface()) ShowClickEffect();
}

void UIMouseClick::ShowClickEffect() {
  // An effect still being created is not in effectObj_ yet, so a quick second press does not
  // release it.
  if (effectObj_) ReleaseEffect(effectObj_.Get());
  const std::string_view name = ClickEffects::kNames[index_];
  // Wraps after the last name: 0, 1, 2, then (2 + 1) % 3 = 0.
  index_ = (index_ + 1) % ClickEffects::kNames.size();
  const auto complete = [self = Ref(this)](int id, SceneObject* effect) {
    if (self) self->OnCreateEffectComplete(id, effect);
  };
  GameObjects::Create(ClickEffects::kBundle, name, /*useGoPool=*/true, complete, LoadPriority::Normal, &GetTransform());
}

void UIMouseClick::OnCreateEffectComplete(int, SceneObject* effect) {
  if (!effect) return;
  // The latest completion becomes the current effect; an earlier one that has a wait still leaves
  // through it.
  effectObj_ = effect;
  Transform& transform = effect->GetTransform();
  transform.SetLocalScale(normal_scale);
  if (canvas_) transform.SetLocalPosition(ClickEffects::PointerIn(*canvas_));
  Animator* animator = effect->GetComponentInChildren<Animator>(true);
  // Without an animator there is no "exit" to wait for, so no wait is stored.
  if (!animator) return;
  exitListeners_.emplace_back(
      effect,
      Velmora::AnimatorExtensions::ListenEvent(
          *animator, "exit", [self = Ref(this), shown = Ref(effect)](std::string_view, const AnimatorStateInfo&) {
            if (self && shown) self->ReleaseEffect(shown.Get());
          }));
}

void UIMouseClick::ReleaseEffect(SceneObject* effect) {
  std::erase_if(exitListeners_, [&](auto& wait) {
    // Only waits for other living effects stay; those whose object has gone are dropped along with
    // this effect's own.
    if (wait.first && wait.first != Ref(effect)) return false;
    wait.second.Dispose();
    return true;
  });
  // The end of an older effect must not make the component forget the newer one.
  if (effectObj_ == Ref(effect)) effectObj_ = nullptr;
  GameObjects::ReleaseInObj(effect);
}

void UIMouseClick::OnDestroy() {
  if (effectObj_) ReleaseEffect(effectObj_.Get());
  // Waits of effects other than the current one may be left, and they are disposed here.
  for (auto& [effect, wait] : std::exchange(exitListeners_, {})) wait.Dispose();
}

}  // namespace Quorvel
