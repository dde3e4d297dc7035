#include "hosts/keyboards/wx_input_field.h"

#include "hosts/device/webgl_channel_agent.h"
#include "platform/objects/scene_object.h"
#include "widgets/text_entry/input_field.h"
#include "widgets/text_entry/web_gl_input.h"

namespace Quorvel {

void WxInputField::OnCreate() {
  if (WebGLChannelAgent::IsWeb()) GetObject().GetOrAddComponent<WebGLInput>();
}

void WxInputField::OnEnable() { input = GetObject().GetComponent<InputField>(); }
void WxInputField::OnDestroy() { HostKeyboard::MgcInputFieldKeyboard.HideKeyboard(input); }
void WxInputField::OnPointerClick(PointerEvent&) { HostKeyboard::MgcInputFieldKeyboard.ShowKeyboard(input); }

void WxInputField::OnPointerExit(PointerEvent&) {
  if (input && !input->IsFocused()) HostKeyboard::MgcInputFieldKeyboard.HideKeyboard(input);
}

}  // namespace Quorvel
