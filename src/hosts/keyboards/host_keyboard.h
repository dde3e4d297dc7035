#pragma once

#include "foundation/tables/host_choice.h"
#include "platform/objects/facet.h"

namespace Engine {
class InputFieldLogic;
}

namespace Quorvel {

/// A mini-game host's on-screen keyboard, which edits one input field at a time. On any other host it does nothing.
class HostKeyboard {
 public:
  using Field = Facet<InputFieldLogic>;

  /// For classic fields, and for those of the entity runtime. Only one pair is in use in a run.
  static HostKeyboard WxInputFieldKeyboard, MgcInputFieldKeyboard;
  static HostKeyboard RGUIWxInputFieldKeyboard, RGUIMgcInputFieldKeyboard;

  static void Initialize(bool isUseRGUI);
  static void OnGameStop();

  void ShowKeyboard(Field field);
  /// Leaves the keyboard up if it edits another field.
  void HideKeyboard(Field field);

 private:
  explicit HostKeyboard(WebGLPlatType host) : host_(host) {}

  const WebGLPlatType host_;
  bool isInitialized_ = false;
  Field field_;
};

}  // namespace Quorvel
