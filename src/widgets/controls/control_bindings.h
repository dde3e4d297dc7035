/*
 * Shares script bindings between widget types: each With template asks only that T fits the
 * members it names, so a missing one shows up at compile time. The templates take a class
 * description by value and return it, which lets one wrap another, as WithImageTweens wraps
 * WithColorTweens, and lets the caller chain more members. The converter above them carries a
 * trigger's entry list between C++ and Lua as a shared object, so both sides can work on the same
 * list.
 */
#pragma once

#include "platform/input/input_bindings.h"
#include "platform/tween/tween_bindings.h"
#include "widgets/controls/logic/pointer/event_trigger_logic.h"
#include "widgets/controls/logic/values/dropdown_logic.h"
#include "widgets/controls/logic/values/slider_logic.h"
#include "widgets/controls/logic/values/toggle_logic.h"
#include "widgets/controls/widget_tweens.h"

namespace Engine {

/// A trigger's entries cross as its own list. A table of entries is taken as a new list, and nil as none.
template <>
struct ScriptConvert<std::shared_ptr<EventTriggerLogic::Entries>> {
  using Entries = EventTriggerLogic::Entries;

  // Accepts the kinds that Get handles; a kind added to one has to be added to the other.
  static bool Is(lua_State* L, int index) {
    return ScriptStack::IsNil(L, index) || ScriptStack::IsTable(L, index) ||
           ScriptStack::IsPlain(L, index, ScriptStack::plainType<Entries>);
  }
  static std::shared_ptr<Entries> Get(lua_State* L, int index) {
    if (ScriptStack::IsNil(L, index)) return nullptr;
    if (ScriptStack::IsTable(L, index)) {
      // The items are converted into a fresh list, so later changes to the script's table do not
      // reach the trigger.
      return std::make_shared<Entries>(Entries{ScriptConvert<decltype(Entries::items)>::Get(L, index)});
    }
    // The cast relies on the check against the same type tag that Push writes. The list is shared,
    // not copied, so a script's Add or Clear on it changes the list that C++ holds.
    return std::static_pointer_cast<Entries>(ScriptStack::CheckShared(L, index, ScriptStack::plainType<Entries>));
  }
  static void Push(lua_State* L, const std::shared_ptr<Entries>& value) {
    ScriptStack::PushShared(L, ScriptStack::plainType<Entries>, value);
  }
};

/// Registers the classic controls, their listener lists, and the tweens of the classic graphics.
void BindControls(ScriptModule& globals);

/// Lets archives hold the classic controls.
void RegisterControlTypes();

// The script members that a classic widget and its entity twin have in common. Each takes the class and gives it back.

template <class T>
ScriptClass<T> WithToggleMembers(ScriptClass<T> type) {
  // A member pointer carries no default arguments, so the lambda calls SetIsOn with the value
  // alone.
  return type.Property("isOn", &T::GetIsOn, [](T& self, bool isOn) { self.SetIsOn(isOn); })
      .Part("onValueChanged", &T::OnValueChanged)
      .Method("AddValueChangedListener",
              [](T& self, const ScriptFunction& f) { AddListener(self.OnValueChanged(), f); })
      .Method("AddClickListener", &T::AddClickListener);
}

template <class T>
ScriptClass<T> WithSliderMembers(ScriptClass<T> type) {
  // The script may leave out snapping and fromNow, which then count as false: DOValue(1, 0.5) runs
  // to 1 with a duration of 0.5 and no snapping.
  return type.Property("value", &T::GetValue, [](T& self, float value) { self.SetValue(value); })
      .Part("onValueChanged", &T::OnValueChanged)
      .Method("DOValue",
              [](T& self, float end, float duration, std::optional<bool> snapping) -> Tween& {
                return BindScriptTween(self.DOValue(end, duration, snapping.value_or(false)), self);
              })
      .Method("DoValueLiner",
              [](T& self, float from, float to, float duration, Tween::Callback complete,
                 std::optional<bool> fromNow) -> Tween& {
                return BindScriptTween(self.DoValueLiner(from, to, duration, complete, fromNow.value_or(false)), self);
              });
}

template <class T>
ScriptClass<T> WithDropdownMembers(ScriptClass<T> type) {
  // onValueChanged is a property with a setter, unlike the slider's and the toggle's, so a script
  // can replace the whole list.
  return type.Property("value", &T::GetValue, [](T& self, int value) { self.Set(value); })
      .Property("onValueChanged", &T::OnValueChanged, &T::SetOnValueChanged)
      .Method("AddOptions", &T::AddOptions)
      .Method("ClearOptions", &T::ClearOptions);
}

template <class T>
ScriptClass<T> WithTriggerMembers(ScriptClass<T> type) {
  return type.Property("triggers", &T::Triggers, &T::SetTriggers)
      .Method("OnBeginDrag", &T::OnBeginDrag)
      .Method("OnDrag", &T::OnDrag)
      .Method("OnEndDrag", &T::OnEndDrag)
      .Method("OnDrop", &T::OnDrop)
      .Method("OnCancel", &T::OnCancel);
}

template <class T, EventKind Kind>
void AddChainListener(T& listener, const ScriptFunction& function) {
  // Kind is fixed at compile time, so each script method is its own plain function:
  // AddDropListener adds to Chain(Drop).
  AddListener(listener.Chain(Kind), function);
}

template <class T>
ScriptClass<T> WithChainMembers(ScriptClass<T> type) {
  using enum EventKind;
  return type.Method("AddBeginDragListener", &AddChainListener<T, BeginDrag>)
      .Method("AddDragListener", &AddChainListener<T, Drag>)
      .Method("AddDropListener", &AddChainListener<T, Drop>)
      .Method("AddEndDragListener", &AddChainListener<T, EndDrag>)
      .Method("AddMoveListener", &AddChainListener<T, Move>)
      .Method("AddPointerClickListener", &AddChainListener<T, PointerClick>)
      .Method("AddPointerDownListener", &AddChainListener<T, PointerDown>)
      .Method("AddPointerEnterListener", &AddChainListener<T, PointerEnter>)
      .Method("AddPointerExitListener", &AddChainListener<T, PointerExit>)
      .Method("AddPointerUpListener", &AddChainListener<T, PointerUp>);
}

template <class T>
ScriptClass<T> WithColorTweens(ScriptClass<T> type) {
  // The script's DOFade stands for DOFadeColor.
  return type.Method("DOColor", kScriptTween<&DOColor<T>>).Method("DOFade", kScriptTween<&DOFadeColor<T>>);
}

template <class T>
ScriptClass<T> WithImageTweens(ScriptClass<T> type) {
  return WithColorTweens(type).Method("DOFillAmount", kScriptTween<&DOFillAmount<T>>);
}

template <class T>
ScriptClass<T> WithTextTweens(ScriptClass<T> type) {
  // Adds no colour tweens; a text type that needs them has to go through WithColorTweens too.
  return type.Method("DoNumberTo", kScriptTween<&DoNumberTo<T>>)
      .Method("DoFloatNumberTo", kScriptTween<&DoFloatNumberTo<T>>);
}

template <class T>
ScriptClass<T> WithShadowTweens(ScriptClass<T> type) {
  return type.Method("DoEffectDistance", kScriptTween<&DoEffectDistance<T>>)
      .Method("DoEffectColor", kScriptTween<&DoEffectColor<T>>);
}

}  // namespace Engine
