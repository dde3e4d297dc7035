#include "hosts/keyboards/wx_input_field.h"

#include "platform/objects/scene_object.h"
#include "widgets/text_entry/input_field.h"

namespace Quorvel {

void WxInputField::OnEnable() { input = GetObject().GetComponent<InputField>(); }
void WxInputField::OnDestroy() { HostKeyboard::MgcInputFieldKeyboard.HideKeyboard(input); }
void WxInputField::OnPointerClick(PointerEvent&) { HostKeyboard::MgcInputFieldKeyboard.ShowKeyboard(input); }

void WxInputField::OnPointerExit(PointerEvent&) {
  if (input && !input->IsFocused()) HostKeyboard::MgcInputFieldKeyboard.HideKeyboard(input);
}

}  // namespace Quorvel
