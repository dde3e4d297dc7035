/*
 * Hands an input field over to the host's text entry, either by calling the keyboard slots of
 * WebGLBridge on pointer events or by mirroring the field on each update through an adapter. Both
 * components look for the field on their own node.
 */
#include "ui/text_entry/rgui_host_input.h"

#include "entity/nodes/rgui_runners.h"
#include "foundation/tables/bridge.h"
#include "platform/canvas/canvas.h"
#include "ui/text_entry/rgui_input_field.h"
#include "ui/text_entry/wrapped_input_field.h"

namespace Quorvel {
namespace {

/// A slot that the host left empty does nothing.
template <class R, class... Params, class... Args>
R Call(const std::function<R(Params...)>& slot, Args&&... args) {
  // R() is also valid for void, so one helper serves slots with and without an answer.
  return slot ? slot(std::forward<Args>(args)...) : R();
}

}  // namespace

void RGUIWXInputField::OnAwakeInNodeTree() {
  if (WebGLBridge::isWeb) GetOrAddCom(ComType::WebGLInput);
}

void RGUIWXInputField::OnEnableInNodeTree() { input_ = GetCom<RGUIInputField>(ComType::InputField); }

void RGUIWXInputField::OnPointerClick(PointerEvent&) {
  if (input_) Call(WebGLBridge::ShowKeyboard, *input_);
}

void RGUIWXInputField::OnPointerExit(PointerEvent&) {
  // A focused field keeps its keyboard when the pointer strays off it.
  if (input_ && !input_->IsFocused()) HideKeyboard();
}

void RGUIWXInputField::HideKeyboard() {
  if (input_) Call(WebGLBridge::HideKeyboard, *input_);
}

std::unique_ptr<IInputField> RGUIWebGLInput::Setup() {
  return std::make_unique<WrappedInputField>(GetCom<RGUIInputField>(ComType::InputField));
}

void RGUIWebGLInput::Release() {
  // The mirror was given a bare pointer to the adapter, so it is reset before the adapter is
  // destroyed.
  ResetMirror();
  input.reset();
}

void RGUIWebGLInput::OnAwakeInNodeTree() {
  input = Setup();
  AwakeMirror(input.get());
  SetIsEnabled(false);
}

void RGUIWebGLInput::OnEnableInNodeTree() {
  RGUIRunners::AddUpdate(this);
  EnableMirror();
}

void RGUIWebGLInput::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  DisableMirror();
}

const Camera* RGUIWebGLInput::EventCamera() const { return node->canvas ? node->canvas->EventCamera() : nullptr; }

}  // namespace Quorvel
