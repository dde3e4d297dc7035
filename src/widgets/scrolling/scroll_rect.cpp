/*
 * Ties the shared scrolling logic to the life cycle of a classic component. Enabling hands over
 * the scrollbars and starts listening to them; the late update lays the scrollbars out when the
 * content's size differs from the remembered one, then steps the scrolling.
 */
#include "widgets/scrolling/scroll_rect.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"
#include "widgets/controls/scrollbar.h"
#include "widgets/layout/classic_layout.h"

namespace Engine {

RectTransform* ScrollRect::OwnRect() const { return GetObject().GetRectTransform(); }

bool ScrollRect::IsScrollLive() const { return IsActiveAndEnabled(); }

void ScrollRect::RebuildContentLayout() { LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content.Get()); }

void ScrollRect::Describe(Fields& f) {
  f.Field("content", m_Content);
  f.Field("horizontal", horizontal);
  f.Field("vertical", vertical);
  f.Enum("movementType", movementType, kMovementTypeNames);
  f.Field("elasticity", elasticity);
  f.Field("inertia", inertia);
  f.Field("decelerationRate", decelerationRate);
  f.Field("scrollSensitivity", scrollSensitivity);
  f.Field("viewport", m_Viewport);
  f.Field("horizontalScrollbar", horizontalScrollbar);
  f.Field("verticalScrollbar", verticalScrollbar);
  f.Enum("horizontalScrollbarVisibility", horizontalScrollbarVisibility, kScrollbarVisibilityNames);
  f.Enum("verticalScrollbarVisibility", verticalScrollbarVisibility, kScrollbarVisibilityNames);
}

void ScrollRect::OnEnable() {
  for (int axis : {0, 1}) {
    Scrollbar* scrollbar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).Get();
    // The scrollbars have to be set before StartScrolling, which subscribes to those it finds
    // stored. An empty reference clears its slot.
    SetScrollbar(axis, scrollbar, scrollbar ? &scrollbar->GetObject() : nullptr);
  }
  StartScrolling();
  laidOutFor_.reset();
}

void ScrollRect::OnLateUpdate() {
  if (m_Content && laidOutFor_ != m_Content->Size()) {
    LayOutScrollbars();
    // The size is read again because the layout may have changed it; keeping the earlier one would
    // cause another layout next frame.
    if (m_Content) laidOutFor_ = m_Content->Size();
  }
  StepScrolling();
}

}  // namespace Engine
