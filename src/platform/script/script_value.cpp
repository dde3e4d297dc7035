/*
 * Holds a Lua value through a registry reference that all copies of a ScriptValue share, and gives
 * it back with the last copy.
 */
#include "platform/script/script_value.h"

#include "platform/script/script_registry.h"

namespace Engine {

struct ScriptValue::Hold {
  ~Hold() {
    ScriptState* state = *link;
    if (!state) return;
    // A freed slot may be reused at once, so with the delay on the reference is only queued for
    // Collect.
    state->delayedRelease_ ? state->released_.push_back(reference)
                           : luaL_unref(state->L_, LUA_REGISTRYINDEX, reference);
  }

  std::shared_ptr<ScriptState*> link;
  int reference = LUA_NOREF;
  const void* identity = nullptr;
};

ScriptValue::ScriptValue(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return;
  auto hold = std::make_shared<Hold>();
  hold->link = ScriptState::Of(L).link_;
  hold->identity = lua_topointer(L, index);
  lua_pushvalue(L, index);
  hold->reference = luaL_ref(L, LUA_REGISTRYINDEX);
  hold_ = std::move(hold);
}

ScriptState* ScriptValue::State() const { return hold_ ? *hold_->link : nullptr; }

const void* ScriptValue::Identity() const { return hold_ ? hold_->identity : nullptr; }

void ScriptValue::Push(lua_State* L) const {
  // A reference number means something only in its own state's registry, so in another state the
  // value becomes nil.
  State() == &ScriptState::Of(L) ? PushRef(L, hold_->reference) : lua_pushnil(L);
}

}  // namespace Engine
