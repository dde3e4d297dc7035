/*
 * Works out the position at which an item comes to rest, moves the list there at once or over
 * several frames, and snaps a slowing list to a cell. Snap picks an item and hands it to
 * JumpToDataIndex, which starts a TweenPosition routine towards JumpTarget unless the whole list
 * is in view. The jump's callback leads to SnapJumpComplete, which gives the scroll view back the
 * inertia that Snap switched off. A Life tells whether the list was closed during a call to the
 * data source or a hook.
 */
#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "widgets/scrolling/scroller_logic.h"

namespace Engine {

float ScrollerLogic::JumpTarget(const ScrollerJump& jump) {
  const int count = NumberOfCells();
  float cellLength = 0;
  if (jump.cellOffset != 0) {
    cellLength = state_.source ? state_.source->GetCellViewSize(*this, jump.dataIndex) : 0;
    const bool isInner = jump.dataIndex > 0 && jump.dataIndex < count - 1;
    // An inner cell has spacing on both sides and an end cell on one: a cell of 100 with spacing
    // 10 counts as 120 or 110.
    if (jump.useSpacing) cellLength += isInner ? 2 * spacing : spacing;
  }
  const float shift = cellLength * jump.cellOffset - ScrollRectSize() * jump.scrollerOffset;

  // Of a looping list's three copies the nearest wins, and of two as near the later.
  float target = 0;
  for (int copy = 0; copy < (loop ? 3 : 1); ++copy) {
    const int cellIndex = Math::ToInt(jump.dataIndex + 1.0 * copy * count);
    const float candidate = GetScrollPositionForCellViewIndex(cellIndex, CellViewPositionEnum::Before) + shift;
    if (copy == 0 || std::abs(candidate - ScrollPosition()) <= std::abs(target - ScrollPosition())) target = candidate;
  }
  target = Math::Clamp(target, 0, LastCellPosition());
  // Shows the gap before the cell too: with spacing 10 a target of 500 becomes 490, and one of 5
  // becomes 0.
  if (jump.useSpacing) target = Math::Clamp(target - spacing, 0, LastCellPosition());
  return jump.isLimitPos ? std::min(target, ScrollSize()) : target;
}

void ScrollerLogic::JumpToDataIndex(ScrollerJump jump) {
  const bool showsAll = GetStartDataIndex() == 0 && GetEndDataIndex() == NumberOfCells() - 1;
  if (!showsAll) return JumpToDataIndexForce(std::move(jump));
  // Nothing moves, yet the callback must run, as Snap relies on it to restore the inertia.
  if (jump.jumpComplete) Guarded(jump.jumpComplete);
}

void ScrollerLogic::JumpToDataIndexForce(ScrollerJump jump) {
  const Life life(*this);
  const float target = JumpTarget(jump);
  if (life) jumps_.Start(TweenPosition(std::move(jump), ScrollPosition(), target));
}

// Takes the jump by value, because the routine outlives the call that starts it.
Routine ScrollerLogic::TweenPosition(ScrollerJump jump, float start, float end) {
  const Life life(*this);
  if (jump.tweenType != TweenType::immediate && jump.tweenTime != 0) {
    SetLinearVelocity(0);
    Tell(scrollerTweeningChanged, true);
    state_.tweenTime = 0;
    for (float position = 0; life && state_.tweenTime < jump.tweenTime;) {
      position = EaseBetween(jump.tweenType, start, end, state_.tweenTime / jump.tweenTime).value_or(position);
      // It wraps only at the trigger that it is heading for.
      const float wrapped = WrapPosition(position);
      // Going from 500 to 900 with the last trigger at 650 and copies 300 long, position 700 is
      // shown as 400. The curve itself goes on from 700.
      SetScrollPosition((wrapped - position) * (end - start) < 0 ? wrapped : position);
      state_.tweenTime += Time::UnscaledDeltaTime();
      co_await NextFrame{};
    }
  }
  if (!life) co_return;
  // The loop's last step falls short of the full time, so the exact end is set here.
  SetScrollPosition(end);
  if (jump.jumpComplete) Guarded(jump.jumpComplete);
  if (life) Tell(scrollerTweeningChanged, false);
}

int ScrollerLogic::PlaceOfCentreCell() {
  const float centre = state_.container->InverseTransformPoint(state_.scrollRect->OwnRect()->Position())[Axis()];
  int nearest = 0;
  // Zero also means that nothing is measured yet, so the first cell is taken at any distance.
  float least = 0;
  for (int place = 0; const Facet<ScrollerCell>& cell : state_.activeCells) {
    const float distance =
        cell ? std::abs(cell->CellObject().GetTransform().LocalPosition()[Axis()] - centre) : Math::kInfinity;
    // A cell exactly on the centre hands the choice on to the next.
    if (least == 0 || distance < least) {
      nearest = place;
      least = distance;
    }
    ++place;
  }
  return nearest;
}

void ScrollerLogic::Snap() {
  const Life life(*this);
  const int count = NumberOfCells();
  if (count <= 0 || !life || !state_.container || !state_.scrollRect) return;

  SetLinearVelocity(0);
  isNeedCallSnap = false;
  calcSnapTime = 0;
  const bool inertia = std::exchange(state_.scrollRect->inertia, false);
  // Only the first of overlapping snaps records the inertia; a second one would record the false
  // set just above.
  if (!std::exchange(state_.snapJumping, true)) state_.snapInertia = inertia;

  if (snapJumpToCenter) {
    // The cell before the nearest: content is tuned to that, through its offsets.
    state_.snapDataIndex = (state_.activeRange.start + PlaceOfCentreCell() - 1) % count;
    Tell(snapJumpToCenterScrolled, state_.snapDataIndex + 1);
    if (!life) return;
  } else {
    const float watched = ScrollPosition() + ScrollRectSize() * Math::Clamp01(snapWatchOffset);
    state_.snapCellViewIndex = GetCellViewIndexAtPosition(watched);
    state_.snapDataIndex = state_.snapCellViewIndex % count;
  }
  JumpToDataIndex({state_.snapDataIndex, snapJumpToOffset, snapCellCenterOffset, snapUseCellSpacing, snapTweenType,
                   snapTweenTime, [this] { SnapJumpComplete(); }});
}

void ScrollerLogic::SnapJumpComplete() {
  // Cleared before the hook is told, so that a snap started there records the inertia anew.
  state_.snapJumping = false;
  if (state_.scrollRect) state_.scrollRect->inertia = state_.snapInertia;
  const auto snapped = std::ranges::find_if(state_.activeCells, [this](const Facet<ScrollerCell>& cell) {
    return cell && cell->dataIndex == state_.snapDataIndex;
  });
  Tell(scrollerSnapped, state_.snapCellViewIndex, state_.snapDataIndex,
       snapped != state_.activeCells.end() ? snapped->Get() : nullptr);
}

}  // namespace Engine
