/*
 * Carries values between Lua and the host services. Get picks the HostValue kind from the Lua
 * type, and Push turns the kinds that scripts can read back into Lua values.
 */
#include "hosts/seams/host_value_script.h"

#include "platform/script/script_function.h"

namespace Engine {

using Quorvel::HostValue;
using TextList = std::vector<std::string>;

HostValue ScriptConvert<HostValue>::Get(lua_State* L, int index) {
  if (ScriptStack::IsNil(L, index)) return {};
  if (ScriptStack::IsBool(L, index)) return ScriptStack::CheckBool(L, index);
  if (ScriptStack::IsNumber(L, index)) return ScriptStack::CheckNumber(L, index);
  if (ScriptStack::IsTable(L, index)) return ScriptConvert<TextList>::Get(L, index);
  if (!ScriptStack::IsFunction(L, index)) return ScriptStack::CheckText(L, index);

  // No host answers with more than three values.
  return Quorvel::HostCallback([function = ScriptFunction(L, index)](Quorvel::HostArgs args) {
    // A host that answers with 5 alone gives the script 5, nil, nil; a fourth value would be
    // dropped.
    function.Call(ArgAt(args, 0), ArgAt(args, 1), ArgAt(args, 2));
  });
}

void ScriptConvert<HostValue>::Push(lua_State* L, const HostValue& value) {
  if (const auto* flag = value.Get<bool>()) return PushToScript(L, *flag);
  if (const auto* text = value.Get<std::string>()) return PushToScript(L, *text);
  if (const auto* list = value.Get<TextList>()) return PushToScript(L, *list);
  // Whole numbers pass through double, so those beyond 2^53 may lose their last digits.
  if (value.Get<int64_t>() || value.Get<double>()) return PushToScript(L, value.AsDouble());
  // Callbacks, Android objects and listeners end here too, and look like none to the script.
  ScriptStack::PushNil(L);
}

}  // namespace Engine
