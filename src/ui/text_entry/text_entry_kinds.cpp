/*
 * Enters the text entry types in three places: the stored types for archives, the component kinds
 * for entities, and the classes for scripts.
 */
#include "ui/text_entry/text_entry_kinds.h"

#include "entity/data/com_kinds.h"
#include "platform/assets/fields/stored_types.h"
#include "ui/text_entry/rgui_host_input.h"
#include "ui/text_entry/rgui_input_field.h"
#include "widgets/text_entry/input_field.h"
#include "widgets/text_entry/input_field_bindings.h"
#include "widgets/text_entry/web_gl_input.h"

namespace Quorvel {

void RegisterTextEntryKinds() {
  StoredTypes::Add<InputField, WebGLInput>();
  // A kind is tied to its ComType and, where it reads a record, to that record's type; the last
  // two kinds register without one.
  ComKinds::Add<RGUIInputField, InputFieldItem>(ComType::InputField);
  ComKinds::Add<RGUITextInputLimitChar, TextInputLimitCharItem>(ComType::TextInputLimitChar);
  ComKinds::Add<RGUIWXInputField>(ComType::WXInputField);
  ComKinds::Add<RGUIWebGLInput>(ComType::WebGLInput);
}

void BindTextEntry(ScriptModule& globals) {
  BindInputField(globals);
  WithInputFieldMembers(globals.Class<RGUIInputField>("RGUIInputField"));
}

}  // namespace Quorvel
