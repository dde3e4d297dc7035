/*
 * Works out one state from the pointer, selection and interactable flags and shows its look on the
 * target graphic. Events change a flag and call RefreshState, which starts a transition only when
 * the resulting state differs from shownState_. Changes of canvas groups are gathered and handled
 * together at a stage of the canvas update. Every look, instant or faded, ends up in ShowLook.
 */
#include "widgets/controls/selectable.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/sprite.h"
#include "platform/input/events/event_system.h"
#include "platform/tween/tweens.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/image.h"

namespace Engine {
namespace {

// The alpha goes through the graphic, which may be forced off.
Color TintOf(Graphic& graphic) {
  return graphic.GetCanvasRenderer().GetColor().WithAlpha(graphic.CanvasRendererAlpha());
}

void SetTint(Graphic& graphic, Color tint) {
  if (TintOf(graphic) == tint) return;
  graphic.GetCanvasRenderer().SetColor(tint);
  graphic.SetCanvasRendererAlpha(tint.a);
}

}  // namespace

void Selectable::Look::Describe(Fields& f) {
  f.Field("tint", tint);
  f.Field("sprite", sprite);
}

void Selectable::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("interactable", interactable_);
  f.Enum("transition", transition_, {"None", "ColorTint", "SpriteSwap", "Animation"});
  f.Field("targetGraphic", targetGraphic_);
  f.Field("fadeDuration", fadeDuration);
  auto look = looks_.begin();
  for (const char* state : {"normal", "highlighted", "pressed", "selected", "disabled"}) f.Field(state, *look++);
}

void Selectable::SetInteractable(bool value) {
  EventSystem* system = EventSystem::Current();
  // Gives up the selection first, so that a control that no longer reacts doesn't remain the
  // selected object.
  if (!value && system && system->SelectedObject() == &GetObject()) system->SetSelectedObject(nullptr);
  SetFlag(interactable_, value);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::EffectOn(GetTransform()).interactable; }
bool Selectable::MayReact() const { return IsActiveAndEnabled() && IsInteractable(); }

Graphic* Selectable::TargetGraphic() const {
  return targetGraphic_ ? targetGraphic_.Get() : GetObject().GetComponent<Graphic>();
}

void Selectable::SetTransition(Transition transition) {
  Restyle([&] { transition_ = transition; });
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  Restyle([&] { targetGraphic_ = graphic; });
}

void Selectable::SetLook(State state, const Look& look) {
  Restyle([&] { looks_.at(size_t(state)) = look; });
}

void Selectable::Restyle(const std::function<void()>& change) {
  // The neutral look goes on under the old settings, which takes the tint or sprite off the old
  // graphic before the change puts it out of reach. An inactive control skips both steps, and
  // OnEnable shows the new look later.
  if (IsActiveAndEnabled()) ShowLook({}, true);
  change();
  if (IsActiveAndEnabled()) ShowLook(GetLook(shownState_), true);
}

Selectable::State Selectable::CurrentState() const {
  // The order of the tests is the priority: a selected control under the pointer shows Selected,
  // and a pressed one stays Pressed when the pointer leaves it.
  if (!IsInteractable()) return State::Disabled;
  if (isPointerDown_) return State::Pressed;
  if (isSelected_) return State::Selected;
  return isPointerInside_ ? State::Highlighted : State::Normal;
}

void Selectable::Select() {
  if (EventSystem* system = EventSystem::Current()) system->SetSelectedObject(&GetObject());
}

void Selectable::OnPointerDown(PointerEvent& event) {
  if (event.button != MouseButton::Left) return;
  // Set before selecting, so that a refresh during Select already finds Pressed and doesn't show
  // Selected in between.
  isPointerDown_ = true;
  if (IsInteractable()) Select();
  RefreshState();
}

void Selectable::OnPointerUp(PointerEvent& event) {
  if (event.button == MouseButton::Left) SetFlag(isPointerDown_, false);
}

void Selectable::OnEnable() {
  const EventSystem* system = EventSystem::Current();
  isSelected_ = system && system->SelectedObject() == &GetObject();
  // Goes past RefreshState, which would show nothing if the state equalled the stored one, and
  // would fade instead of switching at once.
  DoStateTransition(shownState_ = CurrentState(), true);
}

void Selectable::OnDisable() {
  isPointerInside_ = isPointerDown_ = isSelected_ = false;
  ShowLook({}, true);
}

void Selectable::OnCanvasGroupChanged() {
  static std::vector<Ref<Selectable>> waiting;
  [[maybe_unused]] static const ListenerId joined =
      CanvasUpdateRegistry::On(CanvasUpdateRegistry::Stage::Selectables).Add([] {
        // The list is taken out before the loop, so controls that ask during it wait for the next
        // run.
        for (const Ref<Selectable> selectable : std::exchange(waiting, {})) {
          if (!selectable) continue;
          // Cleared before the refresh, so that a group change it causes can queue the control
          // again.
          selectable->awaitsGroupRefresh_ = false;
          selectable->RefreshState();
        }
      });
  if (!std::exchange(awaitsGroupRefresh_, true)) waiting.push_back(this);
}

void Selectable::SetFlag(bool& flag, bool value) {
  flag = value;
  RefreshState();
}

void Selectable::RefreshState() {
  if (!IsActiveAndEnabled()) return;
  const State state = CurrentState();
  if (std::exchange(shownState_, state) != state) DoStateTransition(state, false);
}

void Selectable::DoStateTransition(State state, bool instant) { ShowLook(GetLook(state), instant); }

void Selectable::ShowLook(const Look& look, bool instant) {
  // A fade still running would go on writing its own tint over the new one.
  if (tinting_) tinting_->Kill();
  Graphic* graphic = TargetGraphic();
  if (!graphic || graphic->GetObject().IsDestroyed()) return;
  if (Image* image = Cast<Image>(graphic); image && transition_ == Transition::SpriteSwap)
    image->SetOverrideSprite(look.sprite.Get());
  if (transition_ != Transition::ColorTint) return;
  if (instant || fadeDuration <= 0) return SetTint(*graphic, look.tint);
  // With the default looks, going from normal to pressed takes the tint from 1 to 0.78 in 0.1
  // seconds, and halfway it is 0.89. Unscaled time keeps the fade independent of the game's time
  // scale.
  tinting_ = &Tweens::Property(*graphic, TintOf, SetTint, look.tint, fadeDuration).SetEase(Ease::Linear).SetUnscaled();
}

}  // namespace Engine
