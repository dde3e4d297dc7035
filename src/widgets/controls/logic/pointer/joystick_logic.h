#pragma once

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/rect_transform.h"

namespace Engine {

class Camera;

enum class JoystickMode : uint8_t {
  Fixed,         ///< Stays where it was placed; a touch must begin on it.
  Dynamic,       ///< Jumps to the touch.
  LocalDynamic,  ///< Jumps to a touch inside the dynamic area, and is fixed for any other.
};

struct JoystickSettings {
  JoystickMode mode = JoystickMode::Fixed;
  bool isRotateBg = false;
  /// A dynamic stick shows only while it is held.
  bool isAutoFade = false;
  /// How far the thumb goes, in its parent's units.
  float radius = 0;
  /// Seconds between two drag updates.
  float eventInterval = 0;
  /// The dynamic area in screen pixels: its right, top, left and bottom edge. The last two are outside it.
  float dynamicRange = 0;
  float dynamicRangeY = 0;
  float leftBorder = 0;
  float downBorder = 0;
};

/// An on-screen stick that one finger at a time holds. It hears raw touches, not interface events.
class JoystickLogic {
 public:
  void SetDynamicRange(float range, float rangeY, float leftBorder, float downBorder);
  /// Whether the interface lies under that screen point; always false where the stick does not ask.
  bool IsRaycastHitAny(float x, float y) const;

  /// These three hear the thumb's offset.
  Listeners<float, float> OnDragBegin, OnDragUpdate, OnDragEnd;
  /// Hears whether the stick is held, and by which finger.
  Listeners<bool, int> OnIsTouched;

  JoystickSettings settings;
  Ref<RectTransform> visibleRoot;
  Ref<RectTransform> thumb;
  Ref<Transform> bg;

 protected:
  ~JoystickLogic() = default;

  /// The camera that turns screen points into points of the stick's canvas.
  virtual Camera* StickCamera() const = 0;

  /// `yieldsToInterface`: touches that land on the interface are left to it.
  void SetUpStick(bool yieldsToInterface);
  /// Takes the stick's present place as the one it returns to.
  void RememberRestPlace();

  void TouchStart(int finger, Vector2 position);
  void TouchDown(int finger, Vector2 position);
  void TouchUp(int finger);
  /// Lets go without a drag end, and leaves the stick showing where it is.
  void TouchCancel();
  /// Lets go without a drag end.
  void ResetJoystick();
  void OnChangeScene();

  /// Sends the drag updates. A stick held for some seconds with no finger on the screen resets itself.
  void UpdateStick(bool isAnyFingerDown);
  /// Centres the thumb of a stick that is not held.
  void LateUpdateStick();
  void ClearStick();

 private:
  static constexpr int kNoFinger = -1;

  struct State {
    bool yieldsToInterface = false;
    bool isTouched = false;
    int fingerIndex = kNoFinger;
    int touchCounter = 0;
    Vector2 offset;
    Vector2 restPlace;
    float lastEventTime = 0;
    float noFingerTimer = 0;
  };

  /// Moves the stick to the touch if it follows touches there; false when the touch is not for it.
  bool Place(Vector2 position);
  /// Answers the thumb's last offset.
  Vector2 LetGo();
  void ReturnToRest();
  void ShowStick(bool visible);
  bool HidesAtRest() const { return settings.mode == JoystickMode::Dynamic && settings.isAutoFade; }

  State state_;
};

}  // namespace Engine
