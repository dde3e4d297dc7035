#include "hosts/keyboards/host_keyboard.h"

#include "hosts/seams/host_page.h"
#include "widgets/text_entry/input_field_logic.h"

namespace Quorvel {

HostKeyboard HostKeyboard::WxInputFieldKeyboard(WebGLPlatType::Weixin);
HostKeyboard HostKeyboard::MgcInputFieldKeyboard(WebGLPlatType::MGC);
HostKeyboard HostKeyboard::RGUIWxInputFieldKeyboard(WebGLPlatType::Weixin);
HostKeyboard HostKeyboard::RGUIMgcInputFieldKeyboard(WebGLPlatType::MGC);

void HostKeyboard::Initialize(bool isUseRGUI) {
  (isUseRGUI ? RGUIWxInputFieldKeyboard : WxInputFieldKeyboard).isInitialized_ = true;
  (isUseRGUI ? RGUIMgcInputFieldKeyboard : MgcInputFieldKeyboard).isInitialized_ = true;
}

void HostKeyboard::OnGameStop() {
  for (HostKeyboard* keyboard :
       {&WxInputFieldKeyboard, &MgcInputFieldKeyboard, &RGUIWxInputFieldKeyboard, &RGUIMgcInputFieldKeyboard}) {
    keyboard->HideKeyboard(keyboard->field_);
    keyboard->isInitialized_ = false;
  }
}

void HostKeyboard::ShowKeyboard(Field field) {
  if (!isInitialized_ || HostChoice::platType != host_ || !field || field == field_) return;
  field_ = field;

  const HostCallback onInput = [this, field](HostArgs args) {
    if (field && field == field_) field->SetText(ArgAt(args, 0).AsString());
  };
  const HostCallback onClosed = [this, field](HostArgs) {
    if (field != field_) return;
    field_ = {};
    if (field) field->DeactivateInputField();
  };
  HostPage::Call("ShowKeyboard", {field->GetText(), field->characterLimit, field->IsMultiLine(), onInput, onClosed});
}

void HostKeyboard::HideKeyboard(Field field) {
  if (field != field_ || field == Field()) return;
  field_ = {};
  HostPage::Call("HideKeyboard");
}

}  // namespace Quorvel
