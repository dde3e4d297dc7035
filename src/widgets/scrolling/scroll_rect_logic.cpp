/*
 * Scrolls content inside a view, driven by pointer drags, inertia, tweens and scrollbars.
 * UpdateBounds measures view and content into state_, and offsets, normalised positions and
 * scrollbar sizes are worked out from that measurement, so it has to be refreshed after a move.
 * Drag events move the content at once; StepScrolling, late in the frame, glides or springs it,
 * derives the drag speed and reports changes to scrollbars and listeners. StopScrolling undoes
 * StartScrolling, and LayOutScrollbars resizes the viewport when a scrollbar takes room from it.
 */
#include "widgets/scrolling/scroll_rect_logic.h"

#include "platform/canvas/rect_transform_utility.h"
#include "platform/math/scalar.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/tween/tweens.h"

namespace Engine {
namespace {

/// Distances below these count as none.
constexpr float kEdgeTolerance = 0.001f;
constexpr float kPositionTolerance = 0.01f;
constexpr float kSlowestSpeed = 1;
/// How quickly, per second, the speed of a drag follows the pointer's.
constexpr float kSpeedFollowRate = 10;

// Compares the squared length, so the limit is a length of 0.00001.
bool IsZero(Vector2 vector) { return SquaredLength(vector) < 1e-10f; }

/// How much of a pull beyond the edge the content follows: ever less, and never a whole view.
float RubberDelta(float overStretching, float viewSize) {
  // In a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35; a pull of 1000 gives
  // about 85.
  constexpr float kGive = 0.55f;
  return Math::Sign(overStretching) * (1 - 1 / (std::abs(overStretching) * kGive / viewSize + 1)) * viewSize;
}

Vector2 With(Vector2 vector, int axis, float value) {
  vector[axis] = value;
  return vector;
}

}  // namespace

// Needs m_Content to be set. The result is the upright box around the corners, so rotated content
// counts with its full extent.
ScrollRectLogic::Box ScrollRectLogic::MeasureContent(const RectTransform& view) const {
  const RectTransform& content = *m_Content;
  // The way through world space blurs the far end of a long list, which then never comes to rest.
  const bool isChild = content.Parent() == &view;
  const Matrix4x4 toView = isChild
                               ? Matrix4x4::TRS(content.LocalPosition(), content.LocalRotation(), content.LocalScale())
                               : view.WorldToLocal() * content.LocalToWorld();
  // Starts inside out, so that the first corner replaces both ends.
  Box box{{Math::kMaxFloat, Math::kMaxFloat}, {-Math::kMaxFloat, -Math::kMaxFloat}};
  for (const Vector3& corner : content.LocalCorners()) {
    const Vector2 point = toView.MultiplyPoint(corner).XY();
    box = {Min(box.min, point), Max(box.max, point)};
  }
  return box;
}

void ScrollRectLogic::UpdateBounds() {
  const RectTransform* view = ViewRect();
  state_.view = view ? Box{view->GetRect().Min(), view->GetRect().Max()} : Box{};
  state_.content = {};
  if (!view || !m_Content) return;
  state_.content = MeasureContent(*view);
  for (int axis : {0, 1}) {
    // Widens smaller content to the view's size about its pivot. With a view from 0 to 100,
    // content from 10 to 90 and a pivot of 0.5, the excess of 20 moves the lower end to 0 and the
    // upper to 100.
    const float excess = state_.view.Size(axis) - state_.content.Size(axis);
    if (!(excess > 0)) continue;
    state_.content.min[axis] -= excess * m_Content->Pivot()[axis];
    state_.content.max[axis] = state_.content.min[axis] + state_.view.Size(axis);
  }
}

Vector2 ScrollRectLogic::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  for (int axis : {0, 1}) {
    if (!Scrolls(axis)) continue;
    // The content is never smaller than the view, so it leaves at most one gap.
    const float toMin = state_.view.min[axis] - (state_.content.min[axis] + delta[axis]);
    const float toMax = state_.view.max[axis] - (state_.content.max[axis] + delta[axis]);
    // A negative toMin is a gap at the lower end, a positive toMax one at the upper end. With a
    // view from 0 to 100 and content that would reach from 10 to 210, toMin is -10 and the content
    // has to go back by 10.
    offset[axis] = toMin < -kEdgeTolerance ? toMin : (toMax > kEdgeTolerance ? toMax : 0);
  }
  return offset;
}

bool ScrollRectLogic::IsScrollingNeeded(int axis) const {
  return state_.content.Size(axis) > state_.view.Size(axis) + kPositionTolerance;
}

float ScrollRectLogic::GetNormalizedPosition(int axis) {
  UpdateBounds();
  const float contentSize = state_.content.Size(axis), viewSize = state_.view.Size(axis);
  const float scrolled = state_.view.min[axis] - state_.content.min[axis];
  // With nothing hidden the division below has no meaning, so the answer is one end or the other.
  if (contentSize <= viewSize || Math::Approximately(contentSize, viewSize)) return scrolled > 0 ? 1 : 0;
  // A view from 0 to 100 over content from -50 to 250 has scrolled 50 of the 200 hidden units,
  // which gives 0.25.
  return scrolled / (contentSize - viewSize);
}

void ScrollRectLogic::SetNormalizedPosition(float value, int axis) {
  if (!m_Content) return;
  UpdateBounds();
  const float hidden = state_.content.Size(axis) - state_.view.Size(axis);
  // Reverses GetNormalizedPosition. For that same content a value of 0.5 puts the lower end at
  // -100, so the distance from -50 is -50.
  const float distance = state_.view.min[axis] - value * hidden - state_.content.min[axis];
  // A list with nothing to scroll divides by zero to get its value.
  if (!std::isfinite(distance) || std::abs(distance) <= kPositionTolerance) return;
  m_Content->SetAnchoredPosition(m_Content->AnchoredPosition() + With({}, axis, distance));
  m_Velocity[axis] = 0;
  UpdateBounds();
}

void ScrollRectLogic::SetNormalizedPosition(Vector2 value) {
  for (int axis : {0, 1}) SetNormalizedPosition(value[axis], axis);
}

Tween& ScrollRectLogic::DoPosition(int axis, float from, float to, float duration,
                                   std::function<void(Tween&)> complete) {
  const auto set = [self = FacetOf(*this), axis](float value) {
    if (self) self->SetNormalizedPosition(value, axis);
  };
  Tween& tween = Tweens::FromTo(from, to, duration, set);
  // The end value is set once more before the callback runs, so the callback does not depend on
  // where the last step left the content.
  return tween.OnComplete([set, to, &tween, complete = std::move(complete)] {
    set(to);
    if (complete) complete(tween);
  });
}

// Needs m_Content to be set. An axis that does not scroll keeps its present position, whatever the
// caller asks for.
void ScrollRectLogic::SetContentAnchoredPosition(Vector2 position) {
  const Vector2 current = m_Content->AnchoredPosition();
  for (int axis : {0, 1}) {
    if (!Scrolls(axis)) position[axis] = current[axis];
  }
  if (IsZero(position - current)) return;
  m_Content->SetAnchoredPosition(position);
  UpdateBounds();
}

std::optional<Vector2> ScrollRectLogic::LocalCursor(const PointerEvent& event) const {
  if (!ViewRect()) return std::nullopt;
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), event.position,
                                                                  event.PressEventCamera());
}

void ScrollRectLogic::OnInitializePotentialDrag(PointerEvent& event) {
  if (event.button == MouseButton::Left) m_Velocity = {};
}

void ScrollRectLogic::OnBeginDrag(PointerEvent& event) {
  if (event.button != MouseButton::Left || !IsScrollLive() || !m_Content) return;
  UpdateBounds();
  state_.pointerStartLocalCursor = LocalCursor(event).value_or(Vector2{});
  state_.contentStartPosition = m_Content->AnchoredPosition();
  state_.isDragging = true;
}

void ScrollRectLogic::OnDrag(PointerEvent& event) {
  if (event.button != MouseButton::Left || !state_.isDragging || !IsScrollLive() || !m_Content) return;
  const std::optional<Vector2> cursor = LocalCursor(event);
  if (!cursor) return;
  UpdateBounds();
  // Counted from where the drag began, not from the last event, so that the resistance at an edge
  // does not add up from event to event.
  Vector2 position = state_.contentStartPosition + (*cursor - state_.pointerStartLocalCursor);
  const Vector2 offset = CalculateOffset(position - m_Content->AnchoredPosition());
  // The content first goes back to the edge, then an elastic one is let out again by a reduced
  // amount. In a view of 100, an offset of -40 takes back 40 and returns about 18.
  position += offset;
  for (int axis : {0, 1}) {
    if (movementType == MovementType::Elastic && offset[axis] != 0)
      position[axis] -= RubberDelta(offset[axis], state_.view.Size(axis));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRectLogic::OnEndDrag(PointerEvent& event) {
  if (event.button == MouseButton::Left) state_.isDragging = false;
}

Vector2 ScrollRectLogic::Glide(Vector2 offset, float deltaTime) {
  Vector2 position = m_Content->AnchoredPosition();
  for (int axis : {0, 1}) {
    float& speed = m_Velocity[axis];
    const bool isSpringing = movementType == MovementType::Elastic && offset[axis] != 0;
    if (isSpringing) {
      position[axis] = Math::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity,
                                        Math::kInfinity, deltaTime);
    } else {
      // The power makes the glide independent of the frame rate: at a rate of 0.135, a speed of
      // 1000 falls to about 367 in half a second, in one step or in many.
      speed = inertia ? speed * std::pow(decelerationRate, deltaTime) : 0;
    }
    // Written as a negation so that a speed that is not a number also becomes 0.
    if (!(std::abs(speed) >= kSlowestSpeed)) speed = 0;
    // SmoothDamp has already moved a springing axis, so adding the speed here would move it twice.
    if (!isSpringing) position[axis] += speed * deltaTime;
  }
  if (movementType == MovementType::Clamped) {
    offset = CalculateOffset(position - m_Content->AnchoredPosition());
    position += offset;
  }
  SetContentAnchoredPosition(position);
  return offset;
}

void ScrollRectLogic::StepScrolling() {
  if (!m_Content) return;
  UpdateBounds();
  const float deltaTime = Time::UnscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (!state_.isDragging && !(IsZero(offset) && IsZero(m_Velocity))) offset = Glide(offset, deltaTime);

  const Vector2 moved = m_Content->AnchoredPosition() - state_.prevPosition;
  // The speed approaches the content's own movement gradually, so a single jerky frame does not
  // decide the glide. In a frame of 0.02 seconds the share is 0.2: content moving at 500 takes the
  // speed from 0 to 100, then to 180.
  if (state_.isDragging && inertia)
    m_Velocity += (moved / deltaTime - m_Velocity) * Math::Clamp01(deltaTime * kSpeedFollowRate);

  if (state_.view != state_.prevView || state_.content != state_.prevContent || !IsZero(moved)) ReportChange(offset);
  UpdateScrollbarVisibility();
}

void ScrollRectLogic::ReportChange(Vector2 offset) {
  const auto self = FacetOf(*this);
  UpdateScrollbars(offset);
  if (self) valueChangedEvent_.InvokeGuarded(NormalizedPosition());
  if (!self) return;
  // Remembered after the listeners have run, so that a move made by one of them is not reported as
  // a new change next frame.
  state_.prevPosition = m_Content ? m_Content->AnchoredPosition() : Vector2{};
  state_.prevView = state_.view;
  state_.prevContent = state_.content;
}

void ScrollRectLogic::SetScrollbar(int axis, Facet<ScrollbarLogic> scrollbar, SceneObject* object) {
  state_.bars[axis] = {scrollbar, scrollbar ? object : nullptr};
}

void ScrollRectLogic::StartScrolling() {
  for (int axis : {0, 1}) {
    ScrollbarLogic* scrollbar = state_.bars[axis].scrollbar.Get();
    if (!scrollbar) continue;
    const auto follow = [self = FacetOf(*this), axis](float value) {
      // Its own value comes back rounded, which in a long list is enough to move the content and end a glide.
      if (self && !self->state_.isUpdatingScrollbars) self->SetNormalizedPosition(value, axis);
    };
    // Registered with this object as owner, which is how StopScrolling finds the listener to
    // remove.
    scrollbar->GetOnValueChanged().Add(follow, this);
  }
}

void ScrollRectLogic::StopScrolling() {
  for (const Bar& bar : state_.bars) {
    if (bar.scrollbar) bar.scrollbar->GetOnValueChanged().RemoveOwner(this);
  }
  state_.isDragging = false;
  m_Velocity = {};
}

void ScrollRectLogic::ResetScrolling() {
  // Has to come first: clearing the state drops the scrollbars from which the listeners must be
  // removed.
  StopScrolling();
  static_cast<ScrollSettings&>(*this) = {};
  m_Content = m_Viewport = nullptr;
  state_ = {};
  valueChangedEvent_.Clear();
}

void ScrollRectLogic::UpdateScrollbars(Vector2 offset) {
  for (int axis : {0, 1}) {
    ScrollbarLogic* scrollbar = state_.bars[axis].scrollbar.Get();
    if (!scrollbar) continue;
    const float contentSize = state_.content.Size(axis);
    // Content pulled past an edge shortens the handle. In a view of 100 with content of 400, an
    // offset of 20 gives 0.2 instead of 0.25.
    const float shown = state_.view.Size(axis) - std::abs(offset[axis]);
    scrollbar->SetSize(contentSize > 0 ? Math::Clamp01(shown / contentSize) : 1);
    // While this is set, the listener from StartScrolling ignores the value that comes back from
    // the scrollbar.
    state_.isUpdatingScrollbars = true;
    Guarded([&] { scrollbar->SetValue(GetNormalizedPosition(axis)); });
    state_.isUpdatingScrollbars = false;
  }
}

ScrollbarVisibility ScrollRectLogic::VisibilityOf(int axis) const {
  return axis == 0 ? horizontalScrollbarVisibility : verticalScrollbarVisibility;
}

void ScrollRectLogic::UpdateScrollbarVisibility() {
  for (int axis : {1, 0}) {
    SceneObject* object = state_.bars[axis].object.Get();
    // A permanent scrollbar shows whenever its axis may scroll, even if the content fits; the
    // other kinds show when the content overflows.
    const bool shows = VisibilityOf(axis) == ScrollbarVisibility::Permanent ? Scrolls(axis) : IsScrollingNeeded(axis);
    if (object && object->ActiveSelf() != shows) object->SetActive(shows);
  }
}

RectTransform* ScrollRectLogic::BarRect(int axis) const {
  const Ref<SceneObject> object = state_.bars[axis].object;
  return object ? object->GetRectTransform() : nullptr;
}

// The viewport and both scrollbars have to be direct children of the component's rectangle,
// because the layout sets their sizes relative to that parent. A missing scrollbar does not stand
// in the way of the other.
bool ScrollRectLogic::ExpandsViewport(int axis) const {
  const auto isInPlace = [this](const RectTransform* rect) { return !rect || rect->Parent() == OwnRect(); };
  return VisibilityOf(axis) == ScrollbarVisibility::AutoHideAndExpandViewport && BarRect(axis) && m_Viewport &&
         isInPlace(m_Viewport.Get()) && isInPlace(BarRect(0)) && isInPlace(BarRect(1));
}

void ScrollRectLogic::FitViewToScrollbars(RectTransform& view) {
  // A scrollbar takes its room across the axis that it scrolls.
  const auto makeRoomFor = [&](int axis) {
    if (!ExpandsViewport(axis) || !IsScrollingNeeded(axis)) return false;
    // The view is stretched over its parent, so a negative size delta shrinks it: a vertical
    // scrollbar 20 wide sets the horizontal delta to -20.
    view.SetSizeDelta(With(view.SizeDelta(), 1 - axis, -BarRect(axis)->Size()[1 - axis]));
    return true;
  };

  // Begins with the full room, so that space taken by an earlier layout does not count when
  // deciding which scrollbars are needed.
  view.SetLayout({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}, .pivot = view.Pivot()});
  RebuildContentLayout();
  UpdateBounds();
  // A narrower view can change the content's height, so the content is laid out again before the
  // horizontal axis is tested.
  if (makeRoomFor(1)) RebuildContentLayout();
  UpdateBounds();
  if (!makeRoomFor(0)) return;
  // The horizontal scrollbar may have made the vertical one necessary.
  UpdateBounds();
  makeRoomFor(1);
  UpdateBounds();
}

void ScrollRectLogic::LayOutScrollbars() {
  UpdateBounds();
  if (ExpandsViewport(0) || ExpandsViewport(1)) FitViewToScrollbars(*m_Viewport);
  for (int axis : {0, 1}) {
    // Each ends where the other one begins.
    const int other = 1 - axis;
    if (!BarRect(axis) || !ExpandsViewport(other)) continue;
    RectTransform::Layout layout = BarRect(axis)->GetLayout();
    layout.anchorMin[axis] = layout.anchoredPosition[axis] = 0;
    layout.anchorMax[axis] = 1;
    // With a vertical scrollbar 20 wide on show, the horizontal one is stretched over the parent's
    // width less 20.
    layout.sizeDelta[axis] = IsScrollingNeeded(other) ? -BarRect(other)->Size()[axis] : 0;
    BarRect(axis)->SetLayout(layout);
  }
  UpdateScrollbars({});
}

}  // namespace Engine
