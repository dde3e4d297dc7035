#pragma once

#include "platform/script/script_function.h"
#include "platform/script/script_module.h"

namespace Quorvel {

/// The script members of both click managers, a shell with a `ClickGround()` listener list.
template <class Shell>
void BindClickGround(ScriptClass<Shell>& c) {
  c.Singleton()
      // Gives the function back, so that the same one can be passed to UnlistenClickGround.
      .Method("ListenClickGround",
              [](Shell& self, const ScriptFunction& listener) {
                if (listener) self.ClickGround().Add(listener, listener.Identity());
                return listener;
              })
      .Method("UnlistenClickGround",
              [](Shell& self, const ScriptFunction& listener) {
                if (listener) self.ClickGround().RemoveOwner(listener.Identity());
              })
      .Delegates({"ClickGroundDelegate"});
}

/// The entity click manager.
void BindTaps(Engine::ScriptModule& globals);

}  // namespace Quorvel
