/*
 * Holds the script registrations that a classic widget and its entity twin share, as templates
 * over the widget type. Each With function adds its members to a class registration and returns
 * it, so a caller can go on chaining its own. Small adapters stand between script and C++: they
 * turn arguments left out into defaults, fix the axis of a call, or wrap a completion callback.
 * The widget type has to offer the members named here, or the template does not compile.
 */
#pragma once

#include "platform/input/input_bindings.h"
#include "platform/tween/tween_bindings.h"
#include "widgets/scrolling/loop_scroll_logic.h"
#include "widgets/scrolling/scroll_rect_logic.h"
#include "widgets/scrolling/scroller_logic.h"

namespace Engine {

/// Registers the classic scroll area and the listener list of both scroll views.
void BindScrollRect(ScriptModule& globals);

// The script members that a classic widget and its entity twin have in common. Each takes the class and gives it back.

template <class T, int Axis>
Tween& DoScrollPosition(T& scroll, float from, float to, float duration, const ScriptFunction& complete) {
  // The tween given to the completion is dropped, so the script callback runs without arguments.
  // The axis is a template argument, which lets one function serve both the horizontal and the
  // vertical script method.
  return BindScriptTween(scroll.DoPosition(Axis, from, to, duration, [complete](Tween&) { complete(); }), scroll);
}

// Content has a getter and no setter, so script can read it but not replace it. The normalised
// positions go through lambdas that fix the axis, 0 for horizontal and 1 for vertical; writing one
// moves the content at once and ends a glide on that axis.
template <class T>
ScriptClass<T> WithScrollRectMembers(ScriptClass<T> type) {
  return type.Field("horizontal", &T::horizontal)
      .Field("vertical", &T::vertical)
      .Property("content", [](T& self) { return self.m_Content; })
      .Part("onValueChanged", &T::OnValueChanged)
      .Property(
          "horizontalNormalizedPosition", [](T& self) { return self.GetNormalizedPosition(0); },
          [](T& self, float value) { self.SetNormalizedPosition(value, 0); })
      .Property(
          "verticalNormalizedPosition", [](T& self) { return self.GetNormalizedPosition(1); },
          [](T& self, float value) { self.SetNormalizedPosition(value, 1); })
      .Method("OnBeginDrag", &T::OnBeginDrag)
      .Method("OnDrag", &T::OnDrag)
      .Method("OnEndDrag", &T::OnEndDrag)
      .Method("DoHorizontalPosition", &DoScrollPosition<T, 0>)
      .Method("DoVerticalPosition", &DoScrollPosition<T, 1>);
}

/// All but the index may be left out.
template <class T, void (ScrollerLogic::*Jump)(ScrollerJump)>
void ScriptJump(T& scroller, int dataIndex, std::optional<float> scrollerOffset, std::optional<float> cellOffset,
                std::optional<bool> useSpacing, std::optional<TweenType> tweenType, std::optional<float> tweenTime,
                std::optional<std::function<void()>> jumpComplete, std::optional<bool> isLimitPos) {
  (scroller.*Jump)({dataIndex, scrollerOffset.value_or(0), cellOffset.value_or(0), useSpacing.value_or(true),
                    tweenType.value_or(TweenType::immediate), tweenTime.value_or(0), jumpComplete.value_or(nullptr),
                    Jump == &ScrollerLogic::JumpToDataIndex && isLimitPos.value_or(false)});
}

// Both jump methods share one wrapper, which passes isLimitPos on for JumpToDataIndex and gives
// false for JumpToDataIndexForce whatever the script says. ReloadData without a factor uses 0.
template <class T>
ScriptClass<T> WithScrollerMembers(ScriptClass<T> type) {
  // Script passes -1 where C++ takes an empty optional.
  constexpr float kKeepPosition = -1;
  return type.Method("ReloadData", [](T& self, std::optional<float> factor) { self.ReloadData(factor.value_or(0)); })
      .Method("SetRefreshOnlyIfEnabled", &T::SetRefreshOnlyIfEnabled)
      .Method("RefreshActiveCellViews", &T::RefreshActiveCellViews)
      .Method("RefreshAndReloadActiveCellViews",
              [](T& self, std::optional<bool> /*recycleCells*/, std::optional<float> factor) {
                // An empty optional never equals a number, so a factor left out falls through and
                // stays empty. Thus both -1 and no argument give nullopt, while 0.5 is passed on
                // as 0.5. The recycle flag is accepted to keep the argument order and has no
                // effect.
                self.RefreshAndReloadActiveCellViews(factor == float{kKeepPosition} ? std::nullopt : factor);
              })
      .Method("JumpToDataIndex", &ScriptJump<T, &ScrollerLogic::JumpToDataIndex>)
      .Method("JumpToDataIndexForce", &ScriptJump<T, &ScrollerLogic::JumpToDataIndexForce>)
      .Method("Snap", &T::Snap)
      .Method("GetCellViewIndexAtPosition", &T::GetCellViewIndexAtPosition)
      .Property("isActiveAndEnabled", &T::IsActiveAndEnabled)
      .Property("snapTweenType", [](T& self) { return self.snapTweenType; })
      .Property("Loop", [](T& self) { return self.loop; })
      .Property("ScrollPosition", &T::ScrollPosition)
      .Property("ScrollRect", [](T& self) { return dynamic_cast<Object*>(self.GetScrollRect()); })
      .Field("spacing", &T::spacing)
      .Part("padding", &T::GetPadding)
      .Field("pivot", &T::pivot)
      .Field("scrollerEndScrolled", &T::scrollerEndScrolled)
      .Field("snapJumpToCenterScrolled", &T::snapJumpToCenterScrolled)
      .Delegates({"ScrollerScrollingEndDelegate", "ScrollerSnapJumpToCenterDelegate"});
}

// The callback of Move may be left out and then arrives as an empty function, so Move has to
// accept one.
template <class T>
ScriptClass<T> WithLoopScrollMembers(ScriptClass<T> type) {
  return type.Method("AddFlushListener", &T::AddFlushListener)
      .Method("FlushAllChild", &T::FlushAllChild)
      // Move(steps, duration[, callback]).
      .Method("Move",
              [](T& self, float steps, float duration, std::optional<std::function<void()>> callback) {
                self.Move(steps, duration, callback.value_or(nullptr));
              })
      .Method("Snap", &T::Snap)
      .Method("GetSingleChildNormalizePos", &T::GetSingleChildNormalizePos)
      .Method("OnBeginDrag", &T::OnBeginDrag)
      .Method("OnEndDrag", &T::OnEndDrag);
}

}  // namespace Engine
