#pragma once

#include <memory>

#include "entity/components/rgui_com.h"
#include "platform/input/events/events.h"
#include "widgets/text_entry/i_input_field.h"
#include "widgets/text_entry/web_input_mirror.h"

// Two components that sit beside an input field and hand it to the host's own text entry.
namespace Quorvel {

class RGUIInputField;

/// Shows the mini-game host's keyboard for the field when it is clicked. On the web host it adds an RGUIWebGLInput.
class RGUIWXInputField : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUIWXInputField, RGUICom);

 public:
  void Release() override { input_ = nullptr; }
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDestroyInNodeTree() override { HideKeyboard(); }

  EventKinds HandledEvents() const override { return {EventKind::PointerClick, EventKind::PointerExit}; }
  void OnPointerClick(PointerEvent&) override;
  void OnPointerExit(PointerEvent&) override;

 private:
  void HideKeyboard();

  Ref<RGUIInputField> input_;
};

/// Mirrors the focused field with a text element of the host page, so that the browser's own text entry edits it.
/// It switches itself off when it awakes, and works only while a host build keeps it enabled.
class RGUIWebGLInput : public RGUICom, private WebInputMirror {
  ENGINE_OBJECT(RGUIWebGLInput, RGUICom);

 public:
  using WebInputMirror::CanvasId;

  /// An adapter over the input field of this node; one that answers defaults when the node has none.
  std::unique_ptr<IInputField> Setup();

  void Release() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override { EndEditing(); }
  void OnUpdate() override { UpdateMirror(); }

 private:
  const Camera* EventCamera() const override;

  std::unique_ptr<IInputField> input;
};

}  // namespace Quorvel
