#pragma once

#include "platform/script/script_module.h"
#include "platform/tween/tween_bindings.h"
#include "platform/tween/tweens.h"
#include "widgets/layout/layout_rules.h"

namespace Engine {

/// Registers the padding, the classic layout components and their rebuilder.
void BindLayout(ScriptModule& globals);

/// Changes one size of a layout element of either sort, and asks for a layout if that is a change.
template <class Element>
void SetLayoutSize(Element& element, Vector2 LayoutSizes::*size, Vector2 value) {
  if (std::exchange(element.*size, value) != value) element.SetDirty();
}

template <class Element, Vector2 LayoutSizes::*Size>
Tween& DOLayoutSize(Element& element, Vector2 endValue, float duration) {
  const auto set = [](Element& self, Vector2 value) { SetLayoutSize(self, Size, value); };
  return Tweens::Property(
             element, [](Element& self) { return self.*Size; }, set, endValue, duration)
      .SetTarget(&element);
}

// The script members that a classic component and its entity twin have in common. Each takes the class and gives it
// back.

template <class T>
ScriptClass<T> WithLayoutGroupMembers(ScriptClass<T> type) {
  return type.Property("preferredWidth", [](T& self) { return self.Totals(0).preferred; })
      .Property("preferredHeight", [](T& self) { return self.Totals(1).preferred; })
      .Part("padding", &T::padding)
      .Field("childAlignment", &T::childAlignment);
}

template <class T>
ScriptClass<T> WithDirectionMembers(ScriptClass<T> type) {
  for (const auto& [name, flag] : DirectionLayout::kFlags) type.Field(name, flag);
  return type.Field("spacing", &T::spacing);
}

template <class T>
ScriptClass<T> WithGridMembers(ScriptClass<T> type) {
  return type.Field("cellSize", &T::cellSize)
      .Field("spacing", &T::spacing)
      .Field("constraintCount", &T::constraintCount);
}

template <Vector2 LayoutSizes::*Size, int kAxis, class T>
void AddLayoutSize(ScriptClass<T>& type, std::string_view name) {
  type.Property(
      name, [](T& self) { return (self.*Size)[kAxis]; },
      [](T& self, float value) {
        SetLayoutSize(self, Size, kAxis == 0 ? Vector2{value, (self.*Size).y} : Vector2{(self.*Size).x, value});
      });
}

template <class T>
ScriptClass<T> WithLayoutElementMembers(ScriptClass<T> type, bool withPreferredWidth = true) {
  AddLayoutSize<&LayoutSizes::minSize, 0>(type, "minWidth");
  AddLayoutSize<&LayoutSizes::minSize, 1>(type, "minHeight");
  if (withPreferredWidth) AddLayoutSize<&LayoutSizes::preferredSize, 0>(type, "preferredWidth");
  AddLayoutSize<&LayoutSizes::preferredSize, 1>(type, "preferredHeight");
  return type.Method("DOMinSize", kSnappingScriptTween<&DOLayoutSize<T, &LayoutSizes::minSize>>)
      .Method("DOPreferredSize", kSnappingScriptTween<&DOLayoutSize<T, &LayoutSizes::preferredSize>>)
      .Method("DOFlexibleSize", kSnappingScriptTween<&DOLayoutSize<T, &LayoutSizes::flexibleSize>>);
}

}  // namespace Engine
