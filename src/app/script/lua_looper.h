#pragma once

#include "app/script/lua_event.h"
#include "platform/objects/behaviour.h"
#include "platform/script/script_function.h"

namespace Quorvel {

/// Gives the scripts their share of each frame: the events "UpdateBeat", "LateUpdateBeat" and "FixedUpdateBeat", and
/// the function "GameUpdate". An error in a listener of an event is thrown on as a ScriptException.
class LuaLooper : public Behaviour {
  ENGINE_OBJECT(LuaLooper, Behaviour);

 public:
  /// The state must outlast the looper.
  void SetLuaState(ScriptState& state) { luaState = &state; }
  /// The root calls this at its place in the frame order; the other two events follow the engine's own hooks.
  void LuaUpdate();

  /// The three events, for native listeners, from the looper's first frame until it is destroyed.
  LuaEvent UpdateEvent;
  LuaEvent LateUpdateEvent;
  LuaEvent FixedUpdateEvent;

 private:
  void OnStart() override;
  void OnFixedUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

  ScriptState* luaState = nullptr;
  ScriptFunction luaUpdate;
};

}  // namespace Quorvel
