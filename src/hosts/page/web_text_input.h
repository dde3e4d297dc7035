#pragma once

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// The host page's text elements, which stand in for an input field while it is edited.
class WebTextInput {
 public:
  static inline Listeners<> OnWindowBlur;

  /// Has each slot of `WebGLBridge::WebGLInputPlugin` call the page's function of the same name.
  static void FillBridge();
  /// Lets the page decide anew whether every key goes to the game.
  static void RefreshKeyboardCapture(bool isFocusEngine);
};

}  // namespace Quorvel
