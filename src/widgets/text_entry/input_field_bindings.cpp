/*
 * Exposes the classic field to scripts, adding a method for end-edit listeners to the members it
 * shares with its entity twin.
 */
#include "widgets/text_entry/input_field_bindings.h"

#include "widgets/controls/control_bindings.h"
#include "widgets/text_entry/input_field.h"

namespace Engine {

void BindInputField(ScriptModule& globals) {
  globals.Module("Engine.Events").ListenerList<std::string_view>("TextEvent");
  WithInputFieldMembers(globals.Module("Engine.UI").Class<InputField>("InputField"))
      .Method("AddEndEditListener", [](InputField& self, const ScriptFunction& f) { AddListener(self.onEndEdit, f); });
}

}  // namespace Engine
