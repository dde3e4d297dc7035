/*
 * Connects the typed slots of the input plugin to page functions, so that code using the bridge
 * needs no knowledge of the page. A call through a slot has its arguments converted by `ToHost`,
 * goes out through `HostPage::Call`, and has its answer converted back by `FromHost`. In the other
 * direction, the page gets a callback that raises `OnWindowBlur`.
 */
#include "hosts/page/web_text_input.h"

#include "foundation/tables/bridge.h"
#include "hosts/seams/host_callbacks.h"
#include "hosts/seams/host_page.h"

namespace Quorvel {
namespace {

using Plugin = WebGLBridge::WebGLInputPlugin;

// The slot's own type supplies the signature. The lambda keeps only a view of `function`, so the
// name must outlive the slot, as the string literals passed below do.
template <class R, class... Args>
void Forward(std::function<R(Args...)>& slot, std::string_view function) {
  slot = [function](Args... args) -> R {
    [[maybe_unused]] const HostValue answer = HostPage::Call(function, {ToHost(args)...});
    if constexpr (!std::is_void_v<R>) return FromHost<R>(answer);
  };
}

int Create(const Plugin::Element& e) {
  // The page receives the fields by position, so their order here must match the parameters of its
  // function.
  return HostPage::Call("WebGLInputCreate", {e.canvasId, e.x, e.y, e.width, e.height, e.fontsize, e.text, e.placeholder,
                                             e.isMultiLine, e.isPassword, e.isHidden, e.isMobile})
      .AsInt();
}

}  // namespace

void WebTextInput::FillBridge() {
  Plugin::WebGLInputCreate = Create;
  Forward(Plugin::WebGLInputInit, "WebGLInputInit");
  Forward(Plugin::WebGLInputEnterSubmit, "WebGLInputEnterSubmit");
  Forward(Plugin::WebGLInputTab, "WebGLInputTab");
  Forward(Plugin::WebGLInputFocus, "WebGLInputFocus");
  Forward(Plugin::WebGLInputOnFocus, "WebGLInputOnFocus");
  Forward(Plugin::WebGLInputOnBlur, "WebGLInputOnBlur");
  Forward(Plugin::WebGLInputOnValueChange, "WebGLInputOnValueChange");
  Forward(Plugin::WebGLInputOnEditEnd, "WebGLInputOnEditEnd");
  Forward(Plugin::WebGLInputSelectionStart, "WebGLInputSelectionStart");
  Forward(Plugin::WebGLInputSelectionEnd, "WebGLInputSelectionEnd");
  Forward(Plugin::WebGLInputSelectionDirection, "WebGLInputSelectionDirection");
  Forward(Plugin::WebGLInputSetSelectionRange, "WebGLInputSetSelectionRange");
  Forward(Plugin::WebGLInputMaxLength, "WebGLInputMaxLength");
  Forward(Plugin::WebGLInputText, "WebGLInputText");
  Forward(Plugin::WebGLInputIsFocus, "WebGLInputIsFocus");
  Forward(Plugin::WebGLInputDelete, "WebGLInputDelete");
  Forward(Plugin::WebGLInputForceBlur, "WebGLInputForceBlur");
  // The listeners are looked up when the blur happens, so those added after this call hear of it
  // too.
  HostPage::Call("WebGLWindowOnBlur", {HostCallback([](HostArgs) { OnWindowBlur.Invoke(); })});
}

void WebTextInput::RefreshKeyboardCapture(bool isFocusEngine) {
  HostPage::Call("WebGLInputRefreshKeyboardCapture", {isFocusEngine});
}

}  // namespace Quorvel
