#pragma once

#include "platform/script/script_module.h"

namespace Engine {

/// Registers the classic input field and its listener list.
void BindInputField(ScriptModule& globals);

/// The script members that the classic field and its entity twin have in common.
template <class T>
ScriptClass<T> WithInputFieldMembers(ScriptClass<T> type) {
  return type.Property("text", &T::GetText, [](T& self, std::string_view text) { self.SetText(text); })
      .Property("isFocused", &T::IsFocused)
      .Field("characterLimit", &T::characterLimit)
      .Part("onValueChanged", &T::onValueChanged)
      .Part("onEndEdit", &T::onEndEdit);
}

}  // namespace Engine
