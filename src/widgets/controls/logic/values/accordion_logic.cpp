/*
 * Opens and closes a section by driving its content's height and spacing, at once or over several
 * frames. A header change either applies the end state directly or stores a movement in `state_`,
 * which the per-frame update carries on from a later frame. While the section opens, each step
 * also works out whether the scroll view must move and stores a target, which the same update
 * approaches at a fixed speed. Setup has to come first, since it supplies the open spacing that
 * the movement scales.
 */
#include "widgets/controls/logic/values/accordion_logic.h"

#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

constexpr float kOwnHeight = -1;
/// In whole scroll ranges a second.
constexpr float kScrollSpeed = 2.5f;

}  // namespace

float AccordionLogic::GetExpandedHeight() {
  if (!ContentObject()) return 0;
  const float driven = GetHeight();
  // The driven height would otherwise be measured instead of the content's own, so it is lifted
  // for the measurement and then put back.
  SetHeight(kOwnHeight);
  const float height = PreferredHeightOf(*ContentObject());
  SetHeight(driven);
  return height;
}

void AccordionLogic::SetUpSection(ToggleLogic& header, float openSpacing) {
  state_.openSpacing = openSpacing;
  header.OnValueChanged().Add([this](bool isOn) { OnHeaderChanged(isOn); });
  OnHeaderChanged(header.GetIsOn());
}

void AccordionLogic::OnHeaderChanged(bool isOn) {
  SceneObject* content = ContentObject();
  if (!content) return;
  const AccordionSettings settings = Settings();
  if (settings.transitionType == AccordionSettings::Transition::Tween) {
    const float duration = settings.transitionDuration;
    // A new movement replaces an unfinished one whole, so the open height is measured again.
    state_.movement = {
        .askedInFrame = Time::FrameCount(), .duration = duration, .timeLeft = duration, .isOpening = isOn};
    // Opening needs the content active before it is measured; closing leaves it active until the
    // last step.
    if (isOn) content->SetActive(true);
  } else if (settings.transitionType == AccordionSettings::Transition::Instant) {
    content->SetActive(isOn);
    SetHeight(isOn ? kOwnHeight : 0);
  }
}

void AccordionLogic::UpdateSection(const ToggleLogic& header) {
  if (!header.GetIsOn() && header.GetGroup() && header.GetGroup()->AnyTogglesOn()) state_.scrollTarget.reset();
  if (state_.scrollTarget) StepScroll();
  if (state_.movement && ContentObject() && Time::FrameCount() > state_.movement->askedInFrame) StepMovement();
}

void AccordionLogic::StepScroll() {
  const std::optional<ScrollView> view = GetScrollView();
  if (!view) return state_.scrollTarget.reset();
  const float position = Math::MoveTowards(view->position, *state_.scrollTarget, kScrollSpeed * Time::DeltaTime());
  if (position == *state_.scrollTarget) state_.scrollTarget.reset();
  SetScrollPosition(position);
}

void AccordionLogic::StepMovement() {
  Movement& movement = *state_.movement;
  if (!movement.openHeight) {
    // Closing has left it without spacing, and it must be measured as it is when open.
    SetContentSpacing(state_.openSpacing);
    movement.openHeight = GetExpandedHeight();
  }
  // Read before the time is taken off, so an opening starts at openness 0. A duration of 0 skips
  // the division and ends in this one step.
  float remaining = movement.duration > 0 ? Math::Clamp01(movement.timeLeft / movement.duration) : 0;
  movement.timeLeft -= Time::DeltaTime();
  const bool isOver = !(movement.timeLeft > 0);
  if (isOver) remaining = 0;

  // Copied because `movement` refers into the optional that is reset below, and the direction is
  // still needed after that.
  const bool isOpening = movement.isOpening;
  const float openness = isOpening ? 1 - remaining : remaining;
  SetHeight(*movement.openHeight * openness);
  SetContentSpacing(state_.openSpacing * openness);
  if (isOver) {
    state_.movement.reset();
    ContentObject()->SetActive(isOpening);
  }
  if (isOpening) AdjustScroll();
}

void AccordionLogic::AdjustScroll() {
  const std::optional<ScrollView> view = GetScrollView();
  if (!view) return;
  float total = 0, top = 0, bottom = 0;
  for (const Transform* child = view->content->GetTransform().FirstChild(); child; child = child->NextSibling()) {
    SceneObject& object = child->GetObject();
    if (!object.ActiveInHierarchy()) continue;
    if (&object == &HeaderObject()) top = total;
    total += PreferredHeightOf(object) + (child->NextSibling() ? view->spacing : 0);
    if (&object == ContentObject()) bottom = total;
  }

  const float scrollable = total - view->viewHeight;
  const float offset = scrollable * (1 - view->position);
  if (scrollable <= 0 || (top >= offset && bottom <= offset + view->viewHeight)) return;
  // A section that fits is aligned by its bottom, a taller one by its top. With a total of 1000, a
  // view of 400 and a section from 500 to 700, the edge is 300 of 600 scrollable, so the target is
  // 0.5.
  const float edge = bottom - top < view->viewHeight ? bottom - view->viewHeight : top;
  state_.scrollTarget = Math::Clamp01(1 - edge / scrollable);
}

}  // namespace Engine
