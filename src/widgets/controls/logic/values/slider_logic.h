#pragma once

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/rect_transform.h"
#include "widgets/controls/logic/control_logic.h"

namespace Engine {

class Tween;

/// How a slider is set up, apart from its value and the parts it moves. Stored records carry these and hand them to
/// either kind of slider whole.
struct SliderSettings {
  /// Changing these takes effect with the next value.
  float minValue = 0;
  float maxValue = 0;
  bool wholeNumbers = false;
  SlideDirection direction = SlideDirection::LeftToRight;
};

/// A value between two bounds, shown by a fill and a handle and set by pressing and dragging.
class SliderLogic : public SliderSettings {
 public:
  static constexpr EventKinds kEvents =
      kSelectableEvents | EventKinds{EventKind::Drag, EventKind::InitializePotentialDrag};

  float GetValue() const { return value_; }
  /// Clamps, rounds if only whole numbers are allowed, and does nothing more if that is the value already.
  void SetValue(float input, bool sendCallback = true);
  /// From 0 at the least value to 1 at the greatest.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);
  Listeners<float>& OnValueChanged() { return valueChangedEvent_; }

  /// Every step of these tweens calls the listeners.
  Tween& DOValue(float endValue, float duration, bool snapping = false);
  /// At even speed, and from the current value rather than `from` if `fromNow`.
  Tween& DoValueLiner(float from, float to, float duration, std::function<void()> complete, bool fromNow);

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

 protected:
  ~SliderLogic() = default;

  /// The value has changed, so `ExcuteUpdateVirtualsShow` is due, now or later in the frame.
  virtual void OnValueStored() = 0;
  /// If the fill is an image that can fill itself, gives it the amount and answers true.
  virtual bool TryFillImage(float amount) = 0;

  void ExcuteUpdateVirtualsShow();
  /// A press on the handle takes hold of it; one beside it moves the value there.
  void Grab(const PointerEvent& event);
  void UpdateDrag(const PointerEvent& event);
  void ResetSlider();

  float value_ = 0;

 private:
  Vector2 grabOffset_;
  Listeners<float> valueChangedEvent_;
};

}  // namespace Engine
