#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/rect.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/object.h"

namespace Engine {
enum class TouchPhase;
class Material;
class Renderer;
class SceneObject;
class Texture;
}  // namespace Engine

namespace Quorvel {

class RGUIInputField;

/// A sound that is playing. Only the player that started it knows more.
class IAudioHandler {
 public:
  virtual ~IAudioHandler() = default;
};

enum class ActoRenderEffectType { DissolveEffect = 0, FadeEffect = 1, BlinkEffect = 2 };

/// One of an actor's renderers, with its materials for the scene and for the interface.
struct RenderItem {
  Ref<Renderer> renderer;
  Ref<Material> pbrMaterial;
  int pbrMaterialId = 0;
  Ref<Material> uiMaterial;
  int uiMaterialId = 0;
};

class IActorRenderEffect {
 public:
  virtual ~IActorRenderEffect() = default;
  virtual ActoRenderEffectType GetEffectType() const = 0;
  virtual void PlayEffect(bool isFadeIn, float time, std::function<void()> callback) = 0;
  virtual void StopEffect() = 0;
  virtual void UpdateEffect() = 0;
  virtual void SetTexture(Texture* texture) = 0;
};

/// The table through which entity components reach the services of the layers above them. It is filled at start-up,
/// by host. An empty slot means that the service is not there: test a slot before calling it. Main thread only.
class WebGLBridge {
 public:
  template <class Signature>
  using Slot = std::function<Signature>;
  using AudioHandle = std::shared_ptr<IAudioHandler>;
  /// The finger's index and its position on the screen.
  using TouchEvent = Listeners<int, Vector2>;

  struct SafeArea {
    Rect area;
    int resolutionWidth = 0;
    int resolutionHeight = 0;
  };

  struct Layers {
    int Default, Clickable, Walkable, WaterSurface, UI3DTerrain, UI3DEffect, UI3D;
  };

  // Sound.
  static inline Slot<AudioHandle(const std::string& path, bool isLoop, std::function<void()> playEndCallback)>
      PlayAudioClip;
  /// On the present host's own player, for every host that has one, and on the web player elsewhere.
  static inline Slot<AudioHandle(const std::string& path, bool isLoop, std::function<void()> playEndCallback)>
      PlayHostAudioClip;
  static inline Slot<void(const AudioHandle&)> StopAudioClip;

  // Touch.
  static inline TouchEvent On_TouchStart, On_TouchDown, On_TouchUp, On_TouchCancel, On_SimpleTap;
  /// The host page's own touches, on every host that sends them, whatever the events above carry there.
  static inline TouchEvent On_WebGLTouchStart, On_WebGLTouchDown, On_WebGLTouchUp, On_WebGLTouchCancel;
  /// The fingers of the current gesture.
  static inline Slot<int()> GetTouchCount;
  static inline Slot<int()> GetWebGLTouchCount;
  static inline Slot<TouchPhase(int index)> GetWebGLGetTouchPhase;

  // The device and its window.
  static inline Slot<bool()> IsWebGLDeviceInitialized;
  static inline Slot<SafeArea()> GetScreenSafeArea;
  static inline Slot<bool()> IsFocusEngine;
  static inline Slot<void(RGUIInputField&)> HideKeyboard, ShowKeyboard;
  static inline Listeners<> OnWindowBlurEvent;

  // The scripts: calls to a function by its id, and the dropping of an object's script handle.
  static inline Slot<void(int funId, int param1, Object* param2)> C2LuaInvokeFun_Param_Int_Object;
  static inline Slot<void(int funId, int param1, SceneObject* param2)> C2LuaInvokeFun_Param_Int_Go;
  static inline Slot<void(Object&)> RemoveScriptObject;

  // Actors.
  /// The effect works on the live list of its owner, which outlives it.
  static inline Slot<std::unique_ptr<IActorRenderEffect>(ActoRenderEffectType, const std::vector<RenderItem>&)>
      CreateActorRenderEffect;
  static inline Slot<void(SceneObject&)> AddMoveableObject, RemoveMoveableObject;

  // Read once at start-up.
  static inline bool isWeiXin = false;
  static inline bool isWeb = false;
  static inline bool isMobileWeb = false;
  static inline bool isPCWeb = false;
  static inline bool isUseWebGLTouch = false;
  static inline Layers GameLayers{};

  /// A text element of the host page, named by the id that WebGLInputCreate gives.
  struct WebGLInputPlugin {
    struct Element {
      std::string canvasId;
      int x = 0, y = 0, width = 0, height = 0;
      int fontsize = 0;
      std::string text;
      std::string placeholder;
      bool isMultiLine = false, isPassword = false, isHidden = false, isMobile = false;
    };
    using IdCallback = std::function<void(int id)>;
    using TextCallback = std::function<void(int id, const std::string& text)>;

    static inline Slot<void()> WebGLInputInit;
    static inline Slot<int(const Element&)> WebGLInputCreate;
    static inline Slot<void(int id, bool flag)> WebGLInputEnterSubmit;
    static inline Slot<void(int id, std::function<void(int id, int direction)>)> WebGLInputTab;
    static inline Slot<void(int id)> WebGLInputFocus;
    static inline Slot<void(int id, IdCallback)> WebGLInputOnFocus, WebGLInputOnBlur;
    static inline Slot<void(int id, TextCallback)> WebGLInputOnValueChange, WebGLInputOnEditEnd;
    static inline Slot<int(int id)> WebGLInputSelectionStart, WebGLInputSelectionEnd, WebGLInputSelectionDirection;
    static inline Slot<void(int id, int start, int end)> WebGLInputSetSelectionRange;
    static inline Slot<void(int id, int maxlength)> WebGLInputMaxLength;
    static inline Slot<void(int id, const std::string& text)> WebGLInputText;
    static inline Slot<bool(int id)> WebGLInputIsFocus;
    static inline Slot<void(int id)> WebGLInputDelete, WebGLInputForceBlur;

    /// Empties every slot above.
    static void Clear();
  };

  /// Switches the post-effect keywords of a material.
  struct OptimizeShaderKeywordAsset {
    static inline Slot<void(Material&, std::string_view key, bool isSingle)> EnableKeyword;
    static inline Slot<void(Material&, std::string_view key)> DisableKeyword;
    static inline Slot<void(Material&)> DisablePostEffect;
    static inline Slot<std::optional<int>(std::string_view key)> TryGetMask;
  };

  static void OnTouchStart(int finger, Vector2 position) { On_TouchStart.Invoke(finger, position); }
  static void OnTouchDown(int finger, Vector2 position) { On_TouchDown.Invoke(finger, position); }
  static void OnTouchUp(int finger, Vector2 position) { On_TouchUp.Invoke(finger, position); }
  static void OnTouchCancel(int finger, Vector2 position) { On_TouchCancel.Invoke(finger, position); }
  static void OnSimpleTap(int finger, Vector2 position) { On_SimpleTap.Invoke(finger, position); }
  static void OnWindowBlur() { OnWindowBlurEvent.Invoke(); }

  /// Empties the slots that start or query something. Those needed for winding down stay, and so do subscribers.
  static void OnGameStop();
};

}  // namespace Quorvel
