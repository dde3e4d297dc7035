#pragma once

#include <optional>

#include "widgets/controls/logic/values/toggle_logic.h"

namespace Engine {

/// How the sections of one accordion open and close.
struct AccordionSettings {
  /// With any other value the sections stay as they are.
  enum class Transition : uint8_t { Instant, Tween };

  Transition transitionType = Transition::Instant;
  float transitionDuration = 0;
};

/// One section of an accordion: a toggle as header, and a content that opens below it. It works through the layout, by
/// driving the content's preferred height and inner spacing, and scrolls an opening section into view.
class AccordionLogic {
 public:
  /// The content's height when nothing overrides it.
  float GetExpandedHeight();
  /// The content's preferred height; negative leaves it to the content.
  virtual void SetHeight(float height) = 0;

 protected:
  /// The scroll view around the section, whose content holds header and content as direct children.
  struct ScrollView {
    SceneObject* content = nullptr;
    float viewHeight = 0;
    /// Between the content's children.
    float spacing = 0;
    /// 1 is the top, 0 the bottom.
    float position = 0;
  };

  ~AccordionLogic() = default;

  virtual SceneObject& HeaderObject() const = 0;
  virtual SceneObject* ContentObject() const = 0;
  virtual AccordionSettings Settings() const = 0;
  virtual float GetHeight() const = 0;
  /// `PreferredHeightOf` must reflect it at once.
  virtual void SetContentSpacing(float spacing) = 0;
  /// What the layout makes of an object's components.
  virtual float PreferredHeightOf(SceneObject& object) const = 0;
  virtual std::optional<ScrollView> GetScrollView() const = 0;
  virtual void SetScrollPosition(float position) = 0;

  /// Follows the header from now on, starting with its present state. `openSpacing` is the content's own spacing.
  void SetUpSection(ToggleLogic& header, float openSpacing);
  /// As if the header had just changed to `isOn`.
  void RefreshSection(bool isOn) { OnHeaderChanged(isOn); }
  /// Once a frame.
  void UpdateSection(const ToggleLogic& header);
  void ResetSection() { state_ = {}; }

 private:
  struct Movement {
    int askedInFrame = 0;
    float duration = 0;
    float timeLeft = 0;
    /// Measured a frame after the asking, when the content is active and laid out.
    std::optional<float> openHeight;
    bool isOpening = false;
  };

  struct State {
    float openSpacing = 0;
    std::optional<Movement> movement;
    std::optional<float> scrollTarget;
  };

  void OnHeaderChanged(bool isOn);
  void StepScroll();
  void StepMovement();
  void AdjustScroll();

  State state_;
};

}  // namespace Engine
