#pragma once

#include <algorithm>

#include "platform/script/script_combine.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"

namespace Quorvel {

/// The script members of both click managers, a shell with a `ClickGround()` listener list and the script functions
/// among them in `scriptClickGround`.
template <class Shell>
void BindClickGround(ScriptClass<Shell>& c) {
  c.Singleton()
      // Gives back all the script listeners as one function, as adding to a multicast callback does.
      .Method("ListenClickGround",
              [](Shell& self, const ScriptFunction& listener) {
                if (listener) {
                  self.ClickGround().Add(listener, listener.Identity());
                  self.scriptClickGround.push_back(listener);
                }
                return CombineScriptFunctions(self.scriptClickGround);
              })
      .Method("UnlistenClickGround",
              [](Shell& self, const ScriptFunction& listener) {
                if (!listener) return;
                self.ClickGround().RemoveOwner(listener.Identity());
                std::erase(self.scriptClickGround, listener);
              })
      .Delegates({"ClickGroundDelegate"});
}

/// The entity click manager.
void BindTaps(Engine::ScriptModule& globals);

}  // namespace Quorvel
