/*
 * Runs a script function under one protected call that also covers pushing its arguments and
 * reading its results, so a conversion error ends up in the same failure path as an error in the
 * script.
 */
#include "platform/script/script_function.h"

#include "platform/script/script_registry.h"

namespace Engine {

/// Called with a Marshal and the function.
int RunScriptCall(lua_State* L) {
  const auto& marshal = *static_cast<const ScriptMarshal*>(lua_touserdata(L, 1));
  return ScriptRegistry::Protect(L, [&] {
    marshal.push(L, marshal.arguments);
    lua_call(L, marshal.argumentCount, marshal.resultCount);
    // The call has consumed the function and its arguments, so the results start at 2, above the
    // marshal.
    if (marshal.read) marshal.read(L, 2, marshal.results);
    return 0;
  });
}

Result<> ScriptFunction::Run(const ScriptMarshal& marshal, OnFailure onFailure) const {
  ScriptState* state = State();
  if (!state) return Failure{"no function"};
  lua_State* L = state->L_;
  if (!lua_checkstack(L, 4)) return Failure{"stack overflow"};

  const int top = lua_gettop(L);
  PushRef(L, state->registry_->errorHandler);
  PushRef(L, state->registry_->callRunner);
  lua_pushlightuserdata(L, const_cast<ScriptMarshal*>(&marshal));
  Push(L);
  if (lua_pcall(L, 2, 0, top + 1) == 0) {  // From here on, `this` may be gone.
    lua_settop(L, top);
    return {};
  }

  ScriptError error{lua_isstring(L, -1) ? lua_tostring(L, -1) : "an unknown error",
                    std::exchange(state->nativeCause_, {})};
  // Restored before reporting, since the state's policy may throw.
  lua_settop(L, top);
  if (onFailure == OnFailure::Report) state->onCallFailed ? state->onCallFailed(error) : Log::Error("{}", error.text);
  return Failure{std::move(error.text)};
}

}  // namespace Engine
