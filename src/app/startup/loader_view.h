#pragma once

#include <array>

#include "app/startup/load_types.h"
#include "platform/objects/component.h"

namespace Engine {
class RawImage;
class Slider;
class Text;
class Texture2D;
class Tween;
}  // namespace Engine

namespace Quorvel {

/// The loading screen's logic. It turns the loader's steps into one percentage, and shows a failure in a message box
/// whose button restarts the game. It sits on the screen's object, and finds its parts in the name table there.
class WebGLLoaderView : public Component {
  ENGINE_OBJECT(WebGLLoaderView, Component);

 public:
  /// Throws if the screen lacks a part.
  void Initialize();
  void OnLoadProgress(LoadStepType step, float progress);
  /// After a success the screen stays until the scripts remove it.
  void OnLoadComplete(bool success, std::string_view reason);
  /// Frees the channel's own loading picture.
  void DestorySdkBg();

 private:
  void OnDestroy() override;
  void FlushBg();
  void ShowPercent(float percent);
  void OnClickMessageBoxBtn();

  Ref<Text> tipsTxt, progressTxt, boxTtileTxt, boxContentTxt, btnNameTxt;
  Ref<Slider> slider;
  Ref<SceneObject> messageBox;
  Ref<RawImage> bg, urlBg;
  /// The host cache's copy of the channel's picture.
  Ref<Texture2D> sdkBg;
  /// The same picture when it had to be read from the package; destroyed with the view.
  Ref<Texture2D> urlTexture;

  /// How much of its budget each step has reached.
  std::array<int, static_cast<size_t>(LoadStepType::Max)> costs{};
  float lastProgress = 0;
  Ref<Tween> sliderTweener;
};

}  // namespace Quorvel
