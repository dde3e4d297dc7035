/*
 * Drives the scripts' part of the frame loop through the script state. OnStart binds the three
 * events and the per-frame function, the update methods step the state and turn a failed result
 * into an exception, and OnDestroy takes back the native listeners. SetLuaState has to come before
 * OnStart, which dereferences the state.
 */
#include "app/script/lua_looper.h"

#include "foundation/frame_hooks.h"
#include "platform/objects/loop/time.h"
#include "platform/script/script_state.h"

namespace Quorvel {
namespace {

void ThrowIfFailed(const Result<>& result) {
  if (!result) throw ScriptException(result.Error());
}

}  // namespace

void LuaLooper::OnStart() {
  try {
    UpdateEvent = LuaEvent(*luaState, "UpdateBeat");
    LateUpdateEvent = LuaEvent(*luaState, "LateUpdateBeat");
    FixedUpdateEvent = LuaEvent(*luaState, "FixedUpdateBeat");
  } catch (const ScriptException&) {
    DestroyImmediate(this);
    throw;
  }
  luaUpdate = luaState->GetFunction("GameUpdate");
}

void LuaLooper::LuaUpdate() {
  FrameHooks::LuaUpdateBegin();
  ThrowIfFailed(luaState->Update(Time::DeltaTime(), Time::UnscaledDeltaTime()));
  // A listener may have restarted the game, which destroys the looper.
  if (luaState) luaState->Collect();
  luaUpdate.Call();
  FrameHooks::LuaUpdateEnd();
}

void LuaLooper::OnFixedUpdate() { ThrowIfFailed(luaState->FixedUpdate(Time::kFixedDeltaTime)); }

void LuaLooper::OnLateUpdate() { ThrowIfFailed(luaState->LateUpdate()); }

void LuaLooper::OnDestroy() {
  // The exchange lets a second call skip the events, and the null it leaves is what LuaUpdate
  // tests after its listeners.
  if (std::exchange(luaState, nullptr)) {
    for (LuaEvent* event : {&UpdateEvent, &LateUpdateEvent, &FixedUpdateEvent}) event->Dispose();
  }
  luaUpdate = {};
}

}  // namespace Quorvel
