/*
 * Empties groups of the bridge's static slots, so that code which tests a slot before calling it
 * finds the service gone.
 */
#include "foundation/tables/bridge.h"

namespace Quorvel {
namespace {

template <class... Slots>
void Empty(Slots&... slots) {
  ((slots = nullptr), ...);
}

}  // namespace

// The text input slots are not touched here; Clear empties those. StopAudioClip also stays, so
// sounds can still be stopped afterwards.
void WebGLBridge::OnGameStop() {
  Empty(PlayAudioClip, PlayHostAudioClip, GetTouchCount, GetWebGLTouchCount, GetWebGLGetTouchPhase,
        IsWebGLDeviceInitialized, GetScreenSafeArea, IsFocusEngine, HideKeyboard, ShowKeyboard);
}

void WebGLBridge::WebGLInputPlugin::Clear() {
  Empty(WebGLInputInit, WebGLInputCreate, WebGLInputEnterSubmit, WebGLInputTab, WebGLInputFocus, WebGLInputOnFocus,
        WebGLInputOnBlur, WebGLInputOnValueChange, WebGLInputOnEditEnd, WebGLInputSelectionStart,
        WebGLInputSelectionEnd, WebGLInputSelectionDirection, WebGLInputSetSelectionRange, WebGLInputMaxLength,
        WebGLInputText, WebGLInputIsFocus, WebGLInputDelete, WebGLInputForceBlur);
}

}  // namespace Quorvel
