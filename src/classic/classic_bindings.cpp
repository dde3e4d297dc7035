#include "classic/classic_bindings.h"

#include "classic/cameras/click_manager.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"

namespace Quorvel {

void RegisterClassicTypes() { StoredTypes::Add<ClickManager, ClickableObject, Clickable>(); }

void BindClassicGameplay(ScriptModule& globals) {
  globals.Class<ClickManager>("ClickManager")
      .Singleton()
      // Gives the function back, so that the same one can be passed to UnlistenClickGround.
      .Method("ListenClickGround",
              [](ClickManager& self, const ScriptFunction& listener) {
                if (listener) self.ClickGround().Add(listener, listener.Identity());
                return listener;
              })
      .Method("UnlistenClickGround",
              [](ClickManager& self, const ScriptFunction& listener) {
                if (listener) self.ClickGround().RemoveOwner(listener.Identity());
              })
      .Delegates({"ClickGroundDelegate"});
  globals.Class<ClickableObject>("ClickableObject")
      .Method("SetClickListener", &ClickableObject::SetClickListener)
      .Method("SetClickable", &ClickableObject::SetClickable);
}

}  // namespace Quorvel
