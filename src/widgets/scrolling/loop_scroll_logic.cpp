/*
 * Makes a short row of children look endless by turning the row round and shifting its root back
 * by the same length. SetUpLoop stores the scroll area and builds the children; after that
 * UpdateLoop recentres the row, samples the speed and starts a snap when one is due. Drags and
 * programmed moves leave flags that UpdateLoop acts on later. Filling a child runs a listener that
 * may reset or destroy the list, so the methods that go on afterwards hold a handle to the list
 * and test it before they touch its state.
 */
#include "widgets/scrolling/loop_scroll_logic.h"

#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/tween/tween.h"

namespace Engine {
namespace {

/// Two beyond each end of the view.
constexpr int kSpareChildren = 4;
constexpr float kSpeedInterval = 0.05f;

}  // namespace

// The settings must be in place first, since isVertical picks the axis. The handles are stored
// before InitContnet, which measures the view and parents the children through them.
void LoopScrollLogic::SetUpLoop(ScrollRectLogic& scrollRect, const LayoutFrame& group, DirectionLayout& rule) {
  scrollRect.movementType = MovementType::Unrestricted;
  scrollRect.ScrollOnly(Axis());
  scrollRect.m_Content->SetPivot({0, 1});
  rule.isVertical = isVertical;
  // The children keep the template's size; if the layout stretched them, Pitch would no longer be
  // the distance between them.
  rule.childForceExpandWidth = rule.childForceExpandHeight = rule.childControlWidth = rule.childControlHeight = false;
  state_.scrollRect = FacetOf(scrollRect);
  state_.loopRoot = group.GroupRect();
  InitContnet(rule.spacing, group.padding);
}

void LoopScrollLogic::InitContnet(float spacing, const Padding& padding) {
  // The negated test refuses NaN as well as 0. No children are made then, so HasChildren stays
  // false and UpdateLoop does nothing.
  if (!(GetChildSize() > 0)) {
    return Log::Error("[LoopScrollView] {} needs a child size above 0, not {}", FacetOf(*this).Owner()->Name(),
                      GetChildSize());
  }
  const float viewSize = GetViewSize();
  // A view of 500 with children of 100 gets 5 + 4 = 9.
  const int childCount = Math::ToInt(std::ceil(viewSize / GetChildSize()) + kSpareChildren);
  state_.childCount = childCount;
  for (int i = 0; i < childCount; ++i) {
    SceneObject* child = CreateChild(*state_.loopRoot);
    if (!child) return;
    child->SetName(child->Name() + std::to_string(i));
    state_.children.push_back(child);
  }

  // The top and bottom paddings count for a horizontal list too.
  const float total = GetChildSize() * childCount + spacing * (childCount - 1) + padding.Total(1);
  state_.spacing = spacing;
  // Nine children of 100 with gaps of 10 and no padding make 980, which leaves 480 to scroll in a
  // view of 500.
  state_.moveDistance = total - viewSize;
  for (const Ref<RectTransform> rect : {state_.loopRoot, state_.scrollRect->m_Content}) {
    Vector2 size = rect->SizeDelta();
    size[Axis()] = total;
    rect->SetSizeDelta(size);
  }
}

std::vector<SceneObject*> LoopScrollLogic::GoLinkedList() const {
  std::vector<SceneObject*> children;
  for (const Ref<SceneObject>& child : state_.children) children.push_back(child.Get());
  return children;
}

// Leaves childCount alone. RotateChildren numbers the last item by it, so a list of another length
// needs SetChildCount too.
void LoopScrollLogic::SetGoLinkedList(const std::vector<SceneObject*>& children) {
  state_.children.assign(children.begin(), children.end());
}

bool LoopScrollLogic::HasChildren() const {
  return !state_.children.empty() && state_.loopRoot && state_.scrollRect && state_.scrollRect->m_Content;
}

void LoopScrollLogic::FlushItem(Ref<SceneObject> child, int index) {
  if (child && state_.flushAction) Guarded([&] { state_.flushAction(child.Get(), index); });
}

void LoopScrollLogic::FlushAllChild() {
  const auto self = FacetOf(*this);
  const bool wasLive = IsLoopLive();
  // A listener may destroy the list, switch it on or off, or change the children, so all three are
  // checked again before each item.
  for (int i = 0; self && IsLoopLive() == wasLive && std::cmp_less(i, state_.children.size()); ++i)
    FlushItem(state_.children[i], state_.firstGoIndex + i);
}

// Needs at least one child, which UpdateLoop and Recentre check before each turn.
void LoopScrollLogic::RotateChildren(bool isForward) {
  auto& children = state_.children;
  std::ranges::rotate(children, isForward ? children.begin() + 1 : children.end() - 1);
  const Ref<SceneObject> child = isForward ? children.back() : children.front();
  if (child) isForward ? child->GetTransform().SetAsLastSibling() : child->GetTransform().SetAsFirstSibling();
  MarkLayoutChanged(*state_.loopRoot);

  // The root goes the other way, so that nothing seems to move.
  const Vector2 step = isVertical ? Vector2{0, -Pitch()} : Vector2{Pitch(), 0};
  state_.loopRoot->SetAnchoredPosition(state_.loopRoot->AnchoredPosition() + (isForward ? step : -step));
  state_.firstGoIndex += isForward ? 1 : -1;
  // The fill comes last, when order, position and index agree. Going forward from first index 0
  // with 9 children, the first becomes 1 and the moved child gets item 1 + 8 = 9.
  FlushItem(child, state_.firstGoIndex + (isForward ? state_.childCount - 1 : 0));
}

void LoopScrollLogic::Recentre() {
  const Vector2 shift = state_.scrollRect->m_Content->AnchoredPosition() + state_.loopRoot->AnchoredPosition();
  const float scrolled = isVertical ? shift.y : -shift.x;
  // What is hidden before the view less what is hidden after it. With 480 to scroll and 400
  // scrolled this is 400 - 80 = 320.
  const float imbalance = scrolled - (state_.moveDistance - scrolled);
  if (!(std::abs(imbalance) > 2 * Pitch())) return;

  const auto self = FacetOf(*this);
  state_.isRecentring = true;
  // One turn changes the imbalance by two pitches, hence the half. At a pitch of 110, 320 gives
  // 1.45, so one turn, which leaves 100.
  for (int left = Math::FloorToInt(std::abs(imbalance) / Pitch() * 0.5f); left > 0; --left) {
    RotateChildren(imbalance > 0);
    if (!self) return;
    if (!HasChildren() || !IsLoopLive()) break;
  }
  state_.isRecentring = false;
}

// Measures the content alone: recentring moves the root, so it does not show up as speed. A change
// of 10 units between samples counts as 200 a second.
void LoopScrollLogic::SampleSpeed() {
  const float now = Time::UnscaledTime();
  if (now - state_.lastCalSpeedTime <= kSpeedInterval) return;
  const float position = state_.scrollRect->m_Content->AnchoredPosition()[Axis()];
  state_.speed = (std::exchange(state_.lastPos, position) - position) / kSpeedInterval;
  state_.lastCalSpeedTime = now;
}

void LoopScrollLogic::UpdateLoop() {
  if (!HasChildren() || state_.isRecentring) return;
  const auto self = FacetOf(*this);
  Recentre();
  if (!self || !HasChildren()) return;
  SampleSpeed();
  // The exchange stands last, so that the request is used up only when the list is slow and not
  // held.
  if (std::abs(state_.speed) < startSnapSpeed && !state_.isDragging && std::exchange(state_.needSnap, false)) Snap();
}

float LoopScrollLogic::GetSingleChildNormalizePos() const {
  return state_.moveDistance != 0 ? Pitch() / state_.moveDistance : 0;
}

// Rounds to a multiple of one child's share. With a pitch of 110 and 480 to scroll the share is
// 0.229, so 0.5 becomes 2 shares, 0.458.
float LoopScrollLogic::GetNearestPagePos() const {
  const float step = GetSingleChildNormalizePos();
  const float position = state_.scrollRect->GetNormalizedPosition(Axis());
  return step != 0 ? step * Math::Round(position / step) : position;
}

float LoopScrollLogic::GetViewSize() const { return state_.scrollRect->ViewRect()->Size()[Axis()]; }

void LoopScrollLogic::Snap() {
  if (!isPage || !HasChildren()) return;
  const float position = state_.scrollRect->GetNormalizedPosition(Axis());
  state_.scrollRect->DoPosition(Axis(), position, GetNearestPagePos(), snapTweenTime, nullptr)
      .BindToNode([self = FacetOf(*this)] { return bool(self); });
}

void LoopScrollLogic::Move(float stepCount, float duration, std::function<void()> callback) {
  if (!state_.scrollRect || !MayMove()) return;
  state_.needSnap = false;
  const auto complete = [self = FacetOf(*this), callback = std::move(callback)](Tween& move) {
    if (self) {
      // Drops this tween and any that are gone. Only when no move is left is a snap asked for, so
      // that it does not pull against another move.
      std::erase_if(self->state_.moves, [&move](Ref<Tween> other) { return !other || other == &move; });
      if (self->state_.moves.empty()) self->state_.needSnap = true;
    }
    // A move that outlives its list still answers, as the scripts wait for it.
    if (callback) callback();
  };
  const float from = state_.scrollRect->GetNormalizedPosition(Axis());
  const float to = from + GetSingleChildNormalizePos() * stepCount;
  state_.moves.push_back(&state_.scrollRect->DoPosition(Axis(), from, to, duration, complete));
}

void LoopScrollLogic::OnBeginDrag(PointerEvent&) {
  state_.needSnap = false;
  state_.isDragging = true;
}

void LoopScrollLogic::OnEndDrag(PointerEvent&) {
  state_.needSnap = true;
  state_.isDragging = false;
}

void LoopScrollLogic::KillMoves() {
  // The list is emptied before the first kill, so nothing that a kill sets off can change it
  // during the loop.
  for (const Ref<Tween> move : std::exchange(state_.moves, {})) {
    if (move) move->Kill();
  }
}

void LoopScrollLogic::ResetLoop() {
  // Must come before the state is cleared, which would lose the handles to the running tweens.
  KillMoves();
  static_cast<LoopScrollSettings&>(*this) = {};
  state_ = {};
}

}  // namespace Engine
