/*
 * Animates a row of entries between an open and a folded form as the toggle on the same object
 * changes. Each entry gets two tweens, one for its width and one for its sliding part, and its
 * alpha follows the slide. ToggleIsOnChange kills the running tweens, starts new ones and, on
 * opening, sets the common red dot from the entries' dots.
 */
#include "widgets/controls/shrink_button.h"

#include <cmath>

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas_group.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "widgets/controls/toggle.h"

namespace Engine {

void ShrinkTransList::Describe(Fields& f) {
  f.Field("gameObj", gameObj);
  f.Field("move", move);
  f.Field("redPoint", redPoint);
}

void ShrinkButton::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("normalWidth", normalWidth);
  f.Field("spaceing", spaceing);
  f.Field("changeTime", changeTime);
  f.Field("redPoint", redPoint);
  f.Field("transList", transList);
}

void ShrinkButton::OnStart() {
  auto* toggle = GetObject().GetComponent<Toggle>();
  if (!toggle) return;
  // Brings the row in line with the toggle's present state, since the listener hears only later
  // changes.
  ShrinkOrUnShrink(toggle->GetIsOn());
  toggle->OnValueChanged().Add([self = Ref<ShrinkButton>(this)](bool on) {
    if (self) self->ToggleIsOnChange(on);
  });
}

void ShrinkButton::ToggleIsOnChange(bool on) {
  // Must come first: the end of an old fold would otherwise hide parts that are now opening.
  ClearTween();
  ShrinkOrUnShrink(on);
  if (on) CheckRedPoint();
}

void ShrinkButton::ClearTween() {
  for (const Ref<Tween>& tween : tweenList_) {
    if (tween) tween->Kill();
  }
  tweenList_.clear();
}

void ShrinkButton::ShrinkOrUnShrink(bool on) {
  // Integer halves, as the widths are authored.
  const int half = normalWidth / 2;
  const float width = on ? static_cast<float>(normalWidth) : static_cast<float>(-spaceing);
  const float slide = on ? static_cast<float>(-half) : 0.0f;
  for (const ShrinkTransList& entry : transList) {
    RectTransform* body = entry.gameObj ? entry.gameObj->GetRectTransform() : nullptr;
    RectTransform* part = entry.move ? entry.move->GetRectTransform() : nullptr;
    if (!body || !part) continue;

    Tween& size = DOSizeDelta(*body, {width, body->SizeDelta().y}, changeTime).SetEase(Ease::InOutQuad).SetUnscaled();
    Tween& move = DOAnchorPosAxis(*part, 0, slide, changeTime).SetUnscaled();
    if (on) {
      entry.move->SetActive(true);
    } else {
      // The part stays visible until it has slid back, and is switched off only then.
      move.OnComplete([go = entry.move] {
        if (go) go->SetActive(false);
      });
    }
    // With no slide to follow, the alpha is left alone rather than divided by zero.
    if (half != 0) {
      size.OnUpdate([group = Ref<SceneObject>(entry.gameObj), part = Ref<RectTransform>(part), half] {
        CanvasGroup* fade = group ? group->GetComponent<CanvasGroup>() : nullptr;
        // With a half of 50, a part at -25 gives an alpha of 0.5, and one at 0 gives 0.
        if (fade && part) fade->SetAlpha(std::abs(part->AnchoredPosition().x) / static_cast<float>(half));
      });
    }
    tweenList_.emplace_back(&size);
    tweenList_.emplace_back(&move);
  }
}

void ShrinkButton::CheckRedPoint() {
  if (redPoint) redPoint->SetActive(GetRedPoint() == 1);
}

int ShrinkButton::GetRedPoint() const {
  for (const ShrinkTransList& entry : transList) {
    // The dot counts by its own flag, even under a hidden parent, but the entry itself must really
    // be shown.
    if (entry.redPoint && entry.redPoint->ActiveSelf() && entry.gameObj && entry.gameObj->ActiveInHierarchy()) return 1;
  }
  return 0;
}

}  // namespace Engine
