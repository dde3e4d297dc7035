#pragma once

#include "platform/objects/behaviour.h"
#include "widgets/text_entry/web_input_mirror.h"

namespace Engine {
class InputField;
}

namespace Quorvel {

/// Mirrors the classic input field on the same object with a text element of the host page while it is focused, so
/// that the browser's own text entry edits it. Only the plain web host adds it.
class WebGLInput final : public Engine::Behaviour, private WebInputMirror {
  ENGINE_OBJECT(WebGLInput, Engine::Behaviour);

 public:
  WebGLInput();
  ~WebGLInput() override;

 private:
  void OnCreate() override;
  void OnEnable() override { EnableMirror(); }
  void OnDisable() override { DisableMirror(); }
  void OnDestroy() override { EndEditing(); }
  void OnUpdate() override { UpdateMirror(); }
  const Engine::Camera* EventCamera() const override;

  std::unique_ptr<IInputField> input_;
};

}  // namespace Quorvel
