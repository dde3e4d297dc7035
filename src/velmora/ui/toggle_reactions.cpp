/*
 * Carries the state of a toggle over to objects, animators, colours, controls and sprites. Follow
 * finds the toggle, shows its state once and subscribes; from then on each change reaches the
 * subclass's Apply. ToggleActivator splits this: it takes the toggle on creation and subscribes
 * only at start. The reactions that keep an original colour or sprite must read it before Follow,
 * because Follow already calls Apply and would overwrite it.
 */
#include "velmora/ui/toggle_reactions.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/sprite.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/image.h"

namespace Velmora {
namespace {

// The share of the time that has passed, held between 0 and 1: with 0.025 left of 0.1 it is 0.75,
// and an overshoot to -0.02 gives 1 instead of 1.2. The total must be above zero.
float Progress(float leftTime, float totalTime) { return std::clamp(1 - leftTime / totalTime, 0.f, 1.f); }

Routine Fade(Ref<CanvasGroup> group, float targetAlpha, bool targetActive, float transitionTime) {
  float remaining = transitionTime;
  const float startAlpha = group->Alpha();
  while (remaining > 0) {
    co_await NextFrame{};
    if (!group) co_return;
    remaining -= Time::DeltaTime();
    group->SetAlpha(startAlpha + (targetAlpha - startAlpha) * Progress(remaining, transitionTime));
  }
  group->GetObject().SetActive(targetActive);
}

// Reads the toggle after the wait, not before it, so a change made meanwhile is not lost. The wait
// also ends when the animator is gone.
Routine SetWhenReady(Ref<Animator> animator, Ref<Toggle> toggle, std::string name) {
  co_await Until([animator] { return !animator || (animator->IsInitialized() && animator->IsActiveAndEnabled()); });
  if (animator && toggle) animator->SetBool(name, toggle->GetIsOn());
}

}  // namespace

void ToggleReaction::Follow(bool listenNow) {
  toggle_ = GetObject().GetComponent<Toggle>();
  if (!toggle_) return Log::Write(LogType::Assert, fmt::format("[{}] needs a toggle on its object", GetType().name));
  if (!listenNow) return;
  ShowToggleState();
  Listen();
}

void ToggleReaction::Listen() {
  // An id of 0 means not subscribed, so a second call cannot add a second listener.
  if (!toggle_ || listener_) return;
  const Ref<ToggleReaction> self = this;
  listener_ = toggle_->OnValueChanged().Add([self](bool isOn) {
    if (self) self->Apply(isOn);
  });
}

void ToggleReaction::ShowToggleState() {
  if (toggle_) Apply(toggle_->GetIsOn());
}

void ToggleReaction::OnDestroy() {
  if (toggle_ && listener_) toggle_->OnValueChanged().Remove(listener_);
  listener_ = 0;
}

void ToggleActivator::OnStart() {
  // Changes made before the start were not heard, so the state is shown again before subscribing.
  ShowToggleState();
  Listen();
}

void ToggleActivator::Transite(SceneObject* object, bool isOn) {
  if (object) object->SetActive(isOn);
}

void ToggleActivator::TransiteFade(CanvasGroup* group, float targetAlpha, bool targetActive) {
  if (group) StartRoutine(Fade(group, targetAlpha, targetActive, transitionTime));
}

void ToggleActivator::Apply(bool isOn) {
  for (const Ref<SceneObject>& object : actives) Transite(object.Get(), isOn);
  for (const Ref<SceneObject>& object : deactives) Transite(object.Get(), !isOn);
  // One call serves both lists: when on, activesOnly gets true; when off, deactivesOnly gets
  // false. The other list is left alone.
  for (const Ref<SceneObject>& object : isOn ? activesOnly : deactivesOnly) Transite(object.Get(), isOn);
}

void ToggleActivator::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("actives", actives);
  f.Field("deactives", deactives);
  f.Field("activesOnly", activesOnly);
  f.Field("deactivesOnly", deactivesOnly);
  f.Field("transitionTime", transitionTime);
}

bool ToggleAnimator::AnimatorIsReady() const {
  return animator && animator->IsInitialized() && animator->IsActiveAndEnabled();
}

void ToggleAnimator::Apply(bool isOn) {
  if (AnimatorIsReady()) return animator->SetBool(stateName, isOn);
  // A disabled behaviour starts no wait; OnEnable applies the state again later.
  if (!IsActiveAndEnabled() || !animator) return;
  // Drops an earlier wait, so that repeated changes do not pile up routines.
  StopAllRoutines();
  StartRoutine(SetWhenReady(animator, GetToggle(), stateName));
}

void ToggleAnimator::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("animator", animator);
  f.Field("stateName", stateName);
}

void ToggleColor::OnCreate() {
  if (graphic) color_ = graphic->GetColor();
  Follow();
}

void ToggleColor::Apply(bool isOn) {
  if (!graphic) return;
  if (transitTime > 0) {
    // Starts from the colour shown now, so a change in the middle of a fade turns back without a
    // jump.
    colorFrom_ = graphic->GetColor();
    colorTo_ = isOn ? toggledColor : color_;
    leftTime_ = transitTime;
    if (autoHide) graphic->SetEnabled(true);
  } else if (isOn) {
    graphic->SetColor(toggledColor);
    if (autoHide) graphic->SetEnabled(true);
  } else {
    Finish(color_);
  }
}

void ToggleColor::OnUpdate() {
  if (!graphic || leftTime_ <= 0) return;
  leftTime_ -= Time::DeltaTime();
  // The last step sets the exact target, and only then may the graphic be hidden, so a fade to
  // transparent stays visible until its end.
  if (leftTime_ <= 0) return Finish(colorTo_);
  graphic->SetColor(Lerp(colorFrom_, colorTo_, Progress(leftTime_, transitTime)));
}

void ToggleColor::Finish(Color color) {
  graphic->SetColor(color);
  if (autoHide && Math::Approximately(color.a, 0)) graphic->SetEnabled(false);
}

void ToggleColor::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("graphic", graphic);
  f.Field("toggledColor", toggledColor);
  f.Field("transitTime", transitTime);
  f.Field("autoHide", autoHide);
}

void ToggleInteractable::Apply(bool isOn) {
  for (const Ref<Selectable>& control : actives) {
    if (control) control->SetInteractable(isOn);
  }
  for (const Ref<Selectable>& control : deactives) {
    if (control) control->SetInteractable(!isOn);
  }
}

void ToggleInteractable::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("actives", actives);
  f.Field("deactives", deactives);
}

void ToggleSprite::OnCreate() {
  if (image) origin_ = image->GetSprite();
  Follow();
}

void ToggleSprite::Apply(bool isOn) {
  if (image) image->SetSprite(isOn ? toggledSprite.Get() : origin_.Get());
}

void ToggleSprite::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("image", image);
  f.Field("toggledSprite", toggledSprite);
}

void UIToggleSprite::OnCreate() {
  const Toggle* toggle = GetObject().GetComponent<Toggle>();
  // Returns before Follow, so a missing toggle is not logged for this class.
  if (!toggle) return;
  const Graphic* target = toggle->TargetGraphic();
  // Must be set before the base call, which reads the original sprite from it. Null makes Apply do
  // nothing.
  image = target ? target->GetObject().GetComponent<Image>() : nullptr;
  ToggleSprite::OnCreate();
}

}  // namespace Velmora
