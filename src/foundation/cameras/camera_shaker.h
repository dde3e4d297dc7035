#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/objects/loop/routine.h"
#include "platform/objects/object.h"

namespace Engine {
class Camera;
}

namespace Quorvel {

using namespace Engine;

/// How one shake moves a camera.
struct ShakeSettings {
  int numberOfShakes = 2;
  /// Offset per axis, scaled by `distance`.
  Vector3 shakeAmount{1, 1, 1};
  /// Degrees per axis.
  Vector3 rotationAmount{1, 1, 1};
  float distance = 0.1f;
  /// Radians a second, before the shake is made to last whole milliseconds.
  float speed = 50;
  /// What each oscillation loses of the amplitude, from 0 to 1; below 0 it loses nothing.
  float decay = 0.2f;
  /// Carried, and changes nothing.
  float guiShakeModifier = 1;
  /// Amplitudes follow the time scale that holds when the shake starts.
  bool multiplyByTimeScale = true;

  /// The speed at which `numberOfShakes` oscillations last a whole number of milliseconds, and at least 0.1 s.
  float NormalizedSpeed() const;
};

/// Shakes cameras without moving them: each frame of a shake it overrides a camera's view with its own view after a
/// small oscillating offset and turn. Shakes on one camera at once are averaged; a cancel stops them at once or eases
/// the cameras back. Both shake components are shells around one of these, and its routines end with it.
class CameraShaker {
 public:
  struct Events {
    std::function<void()> started;
    std::function<void()> allCompleted;
    std::function<void(Camera*, Vector3, Quaternion)> shake;
  };

  CameraShaker() = default;
  CameraShaker(const CameraShaker&) = delete;
  CameraShaker& operator=(const CameraShaker&) = delete;
  /// Leaves no camera with a frozen view.
  ~CameraShaker() { StopAndReset(); }

  /// The cameras that Shake and the cancels act on.
  std::vector<Ref<Camera>> cameras;
  /// Optional; heard as they happen.
  Events events;

  bool IsShaking() const { return shaking_; }
  bool IsCancelling() const { return cancelling_; }

  /// One routine for each active and enabled camera, all with one random direction. `onEnd` runs as each one ends.
  void Shake(const ShakeSettings& settings, const std::function<void()>& onEnd = nullptr);
  /// Stops every shake and gives each camera its own view back, while shaking and not easing back.
  void CancelShake();
  /// Eases every camera back to its own view over `seconds`.
  void CancelShake(float seconds);
  /// Ends whatever runs, the ease-back too, and gives each camera its own view back. For a shell that goes away.
  void StopAndReset();

  /// The camera's view after an offset and a turn in its own space.
  static void OverrideView(Camera& camera, Vector3 offset, Quaternion rotation);

 private:
  struct ShakeState {
    Vector3 shakePosition;
    Quaternion shakeRotation;
  };
  struct CameraShakes {
    Ref<Camera> camera;
    std::vector<std::shared_ptr<ShakeState>> states;
    int count = 0;
  };

  Routine ShakeOne(Ref<Camera> camera, Vector3 random, ShakeSettings settings, std::function<void()> onEnd);
  Routine EaseBack(float seconds);
  CameraShakes& Shakes(Camera& camera);
  void ResetState(Camera& camera);

  /// Gone with the shaker: a routine that has called out looks at it before it goes on.
  std::shared_ptr<const int> life_ = std::make_shared<const int>();
  RoutineHost routines_;
  std::vector<CameraShakes> perCamera_;
  std::vector<Vector3> offsetCache_;
  std::vector<Quaternion> rotationCache_;
  bool shaking_ = false;
  bool cancelling_ = false;
};

}  // namespace Quorvel
