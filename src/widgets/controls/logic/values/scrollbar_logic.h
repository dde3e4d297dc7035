#pragma once

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/loop/routine.h"
#include "platform/objects/rect_transform.h"
#include "widgets/controls/logic/control_logic.h"

namespace Engine {

/// How a scrollbar is set up, apart from its value, its size and its handle. Stored records carry these and hand them
/// to either kind of scrollbar whole.
struct ScrollbarSettings {
  SlideDirection direction = SlideDirection::LeftToRight;
  int32_t numberOfSteps = 0;
};

/// A handle of some size on a track. A scroll view sets its size and value and listens to it; the user drags the
/// handle, or holds the track beside it to page.
class ScrollbarLogic : public ScrollbarSettings {
 public:
  static constexpr EventKinds kEvents =
      kSelectableEvents | EventKinds{EventKind::BeginDrag, EventKind::Drag, EventKind::InitializePotentialDrag};
  static constexpr float kDefaultSize = 0.2f;

  /// From 0 to 1, or beyond while the view is pulled past its end.
  float GetValue() const { return value_; }
  void SetValue(float value, bool sendCallback = true);
  /// The handle's share of the track.
  float GetSize() const { return size_; }
  void SetSize(float size);
  Listeners<float>& GetOnValueChanged() { return onValueChanged_; }

  /// How far one move event goes.
  float GetStepSize() const;
  int GetAxis() const { return AxisOf(direction); }
  bool GetReverseValue() const { return IsReversed(direction); }

  Ref<RectTransform> handleRect;

 protected:
  virtual ~ScrollbarLogic() = default;

  void UpdateVisuals();
  /// Moves the handle towards the press by its own size in every frame, until `StopPaging`.
  void StartPaging(const PointerEvent& event);
  void StopPaging() { paging_.StopAll(); }
  void Grab(const PointerEvent& event);
  void UpdateDrag(const PointerEvent& event);
  void Step(MoveDirection move);
  void ResetScrollbar();

  float value_ = 0;
  float size_ = kDefaultSize;

 private:
  Routine ClickRepeat(Vector2 pressed, Ref<Camera> camera);
  /// `distance` is positive to the right or upwards.
  void MoveBy(float distance);

  Vector2 grabOffset_;
  Listeners<float> onValueChanged_;
  RoutineHost paging_;
};

}  // namespace Engine
