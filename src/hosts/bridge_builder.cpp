/*
 * Connects the function slots, values and events of the bridge to the audio, device, touch and
 * keyboard code of the host, so that users of the bridge need not know which host runs. Audio
 * calls look up their player each time, while the device flags are copied once. Touches reach the
 * general events either straight from the web layer or through the gesture recogniser, depending
 * on those flags. Stopping the game takes back the listeners, which are recognised by the address
 * of a single marker.
 */
#include "hosts/bridge_builder.h"

#include "foundation/tables/bridge.h"
#include "foundation/tables/game_layers.h"
#include "foundation/tables/host_choice.h"
#include "hosts/audio/host_audio.h"
#include "hosts/device/webgl_device.h"
#include "hosts/keyboards/host_keyboard.h"
#include "hosts/page/js_to_engine.h"
#include "hosts/page/web_text_input.h"
#include "hosts/page/web_touch.h"
#include "platform/input/events/gestures.h"
#include "platform/script/script_state.h"
#include "render/actors/actor_render_effects.h"
#include "render/modules/keyword_table.h"
#include "ui/text_entry/rgui_input_field.h"

namespace Quorvel {
namespace {

using Bridge = WebGLBridge;

/// Marks the listeners that the builder has added.
constexpr char kOwner = 0;

// Each pair names a source event and the bridge event that repeats it. These sources also feed the
// second table, so one touch can be raised on both the general and the web events of the bridge.
constexpr std::pair<Bridge::TouchEvent*, Bridge::TouchEvent*> kHostTouches[] = {
    {&WebGLTouch::On_TouchStart, &Bridge::On_TouchStart},
    {&WebGLTouch::On_TouchDown, &Bridge::On_TouchDown},
    {&WebGLTouch::On_TouchUp, &Bridge::On_TouchUp},
    {&WebGLTouch::On_TouchCancel, &Bridge::On_TouchCancel},
};

constexpr std::pair<Bridge::TouchEvent*, Bridge::TouchEvent*> kWebGLTouches[] = {
    {&WebGLTouch::On_TouchStart, &Bridge::On_WebGLTouchStart},
    {&WebGLTouch::On_TouchDown, &Bridge::On_WebGLTouchDown},
    {&WebGLTouch::On_TouchUp, &Bridge::On_WebGLTouchUp},
    {&WebGLTouch::On_TouchCancel, &Bridge::On_WebGLTouchCancel},
};

// Feeds the same four touch events as the host table and adds the simple tap. Just one of the two
// tables is connected, as both together would raise a touch twice.
constexpr std::pair<GestureType, Bridge::TouchEvent*> kGestures[] = {
    {GestureType::TouchStart, &Bridge::On_TouchStart}, {GestureType::TouchDown, &Bridge::On_TouchDown},
    {GestureType::TouchUp, &Bridge::On_TouchUp},       {GestureType::Cancel, &Bridge::On_TouchCancel},
    {GestureType::SimpleTap, &Bridge::On_SimpleTap},
};

void InitAudio() {
  // The player is looked up inside the call, not when the slot is filled, so a later change of
  // player takes effect without filling the bridge again.
  Bridge::PlayAudioClip = [](const std::string& path, bool isLoop, std::function<void()> playEndCallback) {
    return HostAudio::ForBridge().PlayAudioClip(path, isLoop, std::move(playEndCallback));
  };
  Bridge::PlayHostAudioClip = [](const std::string& path, bool isLoop, std::function<void()> playEndCallback) {
    return HostAudio::Current().PlayAudioClip(path, isLoop, std::move(playEndCallback));
  };
  // On some hosts the bridge plays on another player than the host's own. Only the handle's owner will know it.
  Bridge::StopAudioClip = [](const Bridge::AudioHandle& handle) {
    HostAudio::ForBridge().StopAudioClip(handle.get());
    if (HostChoice::IsMgc()) HostAudio::WebGLMgcAudio.StopAudioClip(handle.get());
  };
}

void InitDevice() {
  Bridge::IsWebGLDeviceInitialized = &WebGLDevice::IsInitialized;
  Bridge::GetScreenSafeArea = [] {
    Bridge::SafeArea safe;
    WebGLDevice::GetScreenSafeArea(safe.area, safe.resolutionWidth, safe.resolutionHeight);
    return safe;
  };
  Bridge::IsFocusEngine = &JsToEngine::IsFocusEngine;
  // The flags from here on are plain copies taken now. A change in the device's answers is not
  // seen until the bridge is filled again.
  Bridge::isWeiXin = HostChoice::IsWeixin();
  Bridge::isMobileWeb = WebGLDevice::IsMobileWeb();
  Bridge::isWeb = WebGLDevice::IsWeb();
  Bridge::isPCWeb = WebGLDevice::IsPCWeb();
  Bridge::isUseWebGLTouch = WebGLTouch::IsUseWebGLTouch();
}

void InitTouch() {
  Bridge::GetTouchCount = [] { return Gestures::Current() ? Gestures::Current()->touchCount : 0; };
  Bridge::GetWebGLTouchCount = &WebGLTouch::GetTouchCount;
  Bridge::GetWebGLGetTouchPhase = &WebGLTouch::GetTouchPhase;
  // The bound call passes the touch arguments on unchanged. This table is connected on every host,
  // before the choice below.
  for (const auto& [from, to] : kWebGLTouches) from->Add(std::bind_front(&Bridge::TouchEvent::Invoke, to), &kOwner);

  if (Bridge::isWeiXin || Bridge::isMobileWeb) {
    for (const auto& [from, to] : kHostTouches) from->Add(std::bind_front(&Bridge::TouchEvent::Invoke, to), &kOwner);
    return;
  }
  for (const auto& [type, to] : kGestures) {
    // The start of a touch is reported where the finger went down, the rest where it is now:
    // pressed at x 100 and by now at x 104, it starts at 100 and is released at 104. The capture
    // copies the event pointer, so the listener does not depend on the loop variable.
    const auto raise = [event = to](const Gesture& gesture) {
      event->Invoke(gesture.fingerIndex,
                    gesture.type == GestureType::TouchStart ? gesture.startPosition : gesture.position);
    };
    Gestures::On(type).Add(raise, &kOwner);
  }
}

void InitGameLayers() {
  // The layers are matched by position, so their order here must follow the order in which the
  // bridge declares them.
  Bridge::GameLayers = {GameLayers::Default(),      GameLayers::Clickable(),   GameLayers::Walkable(),
                        GameLayers::WaterSurface(), GameLayers::UI3DTerrain(), GameLayers::UI3DEffect(),
                        GameLayers::UI3D()};
}

void InitWebGlInput() {
  Bridge::ShowKeyboard = [](RGUIInputField& field) { HostKeyboard::RGUIWxInputFieldKeyboard.ShowKeyboard(&field); };
  Bridge::HideKeyboard = [](RGUIInputField& field) { HostKeyboard::RGUIWxInputFieldKeyboard.HideKeyboard(&field); };
  WebTextInput::FillBridge();
  WebTextInput::OnWindowBlur.Add(&Bridge::OnWindowBlur, &kOwner);
}

}  // namespace

void WebGLBridgeBuilder::Initialize() {
  InitAudio();
  // Must come before the touches, which read the flags set here to choose between host touches and
  // gestures.
  InitDevice();
  InitTouch();
  InitGameLayers();
  InitWebGlInput();
  OptimizeShaderKeywordAsset::FillBridge();
  Bridge::CreateActorRenderEffect = &CreateActorRenderEffect;
  Bridge::RemoveScriptObject = [](Object& object) { ScriptState::RemoveScriptObject(&object); };
}

void WebGLBridgeBuilder::OnGameStop() {
  Bridge::OnGameStop();
  WebTextInput::OnWindowBlur.RemoveOwner(&kOwner);
  // All three tables are cleared without asking which were connected. Listeners left behind would
  // stay beside those that the next initialization adds, and a touch would be raised more than
  // once.
  for (const auto& [from, to] : kHostTouches) from->RemoveOwner(&kOwner);
  for (const auto& [from, to] : kWebGLTouches) from->RemoveOwner(&kOwner);
  for (const auto& [type, to] : kGestures) Gestures::On(type).RemoveOwner(&kOwner);
  Bridge::WebGLInputPlugin::Clear();
}

}  // namespace Quorvel
