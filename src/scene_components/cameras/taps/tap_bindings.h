#pragma once

#include <vector>

#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "platform/script/script_state.h"

namespace Quorvel {

/// The script members of both click managers, a shell with a `ClickGround()` listener list.
template <class Shell>
void BindClickGround(ScriptClass<Shell>& c) {
  c.Singleton()
      // Gives all the listeners as one function, as they stand once this one is added. Pass the function itself,
      // not that one, to UnlistenClickGround.
      .Method("ListenClickGround",
              [](Shell& self, const ScriptFunction& listener) {
                if (!listener) return ScriptFunction{};
                self.ClickGround().Add(listener, listener.Identity());
                std::vector<ScriptFunction> functions;
                self.ClickGround().ForEachCallback([&](const auto& callback) {
                  if (const auto* function = callback.template target<ScriptFunction>()) functions.push_back(*function);
                });
                return listener.State()->Combine(functions);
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
