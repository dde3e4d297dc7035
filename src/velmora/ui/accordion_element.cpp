/*
 * Connects the accordion logic to the layout and scrolling widgets. OnCreate gathers the content's
 * layout group, the Accordion above and the scroll view above, then hands the section to
 * AccordionLogic, which OnUpdate drives from then on. The overrides are how that logic measures
 * the block, sets its height and spacing, and moves the scroll view. Apart from the content's
 * layout element these parts are optional, and each override has a fallback for a missing one.
 */
#include "velmora/ui/accordion_element.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Velmora {
namespace {

constexpr int kVertical = 1;

/// Brings a group's totals up to date with its children and settings.
void Remeasure(DirectionLayoutGroup& group) {
  // Axis 0 is measured before the vertical one, because heights can depend on widths, as with
  // wrapped text.
  group.CalcLayoutInput(0);
  group.CalcLayoutInput(kVertical);
}

}  // namespace

void Accordion::Describe(Fields& f) {
  Super::Describe(f);
  f.Enum("transitionType", settings.transitionType, {"Instant", "Tween"});
  f.Field("transitionDuration", settings.transitionDuration);
}

void AccordionElement::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("content", content);
}

void AccordionElement::OnCreate() {
  Super::OnCreate();
  if (!content) {
    Log::Error("[AccordionElement] content没有指定LayoutElement，将导致BUG!!!, {}", GetObject().Name());
    // Leaves before SetUpSection, so the references stay null. GetHeight then gives 0 and
    // SetHeight does nothing.
    return;
  }
  contentLayout_ = content->GetObject().GetComponent<DirectionLayoutGroup>();
  accordion_ = GetObject().GetComponentInParent<Accordion>(true);
  scrollRect_ = GetObject().GetComponentInParent<ScrollRect>(true);
  // The group's authored spacing is passed on here, before SetContentSpacing can overwrite it.
  SetUpSection(*this, contentLayout_ ? contentLayout_->spacing : 0);
}

SceneObject* AccordionElement::ContentObject() const { return content ? &content->GetObject() : nullptr; }

// Without an Accordion above, the defaults of AccordionSettings apply, not the 0.3 seconds that
// Accordion sets for itself.
AccordionSettings AccordionElement::Settings() const { return accordion_ ? accordion_->settings : AccordionSettings{}; }

float AccordionElement::GetHeight() const { return content ? content->preferredSize.y : 0; }

void AccordionElement::SetHeight(float height) {
  if (!content) return;
  // The height is set as a preferred size, so the block takes it on when the layout runs;
  // GetHeight reads this same value back.
  content->preferredSize.y = height;
  content->SetDirty();
}

void AccordionElement::SetContentSpacing(float spacing) {
  DirectionLayoutGroup* group = contentLayout_.Get();
  if (!group) return;
  group->spacing = spacing;
  group->SetDirty();
  // Marking the group dirty only asks for a later layout. Measuring now lets the totals reflect
  // the new spacing straight away.
  Remeasure(*group);
}

float AccordionElement::PreferredHeightOf(SceneObject& object) const {
  // A group's totals may be out of date, so they are measured again before the request is read. An
  // object without a group is read as it is.
  if (auto* group = object.GetComponent<DirectionLayoutGroup>()) Remeasure(*group);
  return LayoutRebuilder::RequestOf(object, kVertical).preferred;
}

std::optional<AccordionLogic::ScrollView> AccordionElement::GetScrollView() const {
  ScrollRect* scroll = scrollRect_.Get();
  RectTransform* scrolled = scroll ? scroll->m_Content.Get() : nullptr;
  // Covers both a missing scroll view and one with no content assigned.
  if (!scrolled) return std::nullopt;
  // The spacing between the scrolled blocks is that of the content's own group.
  const auto* layout = scrolled->GetObject().GetComponent<DirectionLayoutGroup>();
  return ScrollView{.content = &scrolled->GetObject(),
                    .viewHeight = scroll->ViewRect()->Size().y,
                    .spacing = layout ? layout->spacing : 0,
                    .position = scroll->GetNormalizedPosition(kVertical)};
}

void AccordionElement::SetScrollPosition(float position) {
  if (ScrollRect* scroll = scrollRect_.Get()) scroll->SetNormalizedPosition(position, kVertical);
}

}  // namespace Velmora
