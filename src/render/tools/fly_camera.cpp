/*
 * Steers an object like a free camera: OnUpdate turns it by the pointer's movement, then moves it
 * by the step that Velocity works out in the object's own space.
 */
#include "render/tools/fly_camera.h"

#include "platform/assets/fields/fields.h"
#include "platform/input/devices/input.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

constexpr float kLongestRun = 1000;

float Axis(KeyCode plus, KeyCode minus) {
  return (Input::GetKey(plus) ? 1.f : 0.f) - (Input::GetKey(minus) ? 1.f : 0.f);
}

Vector3 Direction() {
  if (Input::TouchCount() > 1) return Vector3::Forward();
  return {Axis(KeyCode::D, KeyCode::A), 0, Axis(KeyCode::W, KeyCode::S)};
}

}  // namespace

void FlyCamera::OnUpdate() {
  const Vector2 pointer = Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
  // A new press starts from its own position, so the view does not jump.
  if (Input::GetMouseButtonDown(MouseButton::Left)) lastMouse_ = pointer;
  const Vector2 turn = (pointer - std::exchange(lastMouse_, pointer)) * camSens;
  if (!Input::GetMouseButton(MouseButton::Left) && Input::TouchCount() == 0) return;

  Transform& transform = GetTransform();
  const Vector3 angles = transform.EulerAngles();
  transform.SetEulerAngles({angles.x - turn.y, angles.y + turn.x, 0});

  Vector3 step = transform.TransformDirection(Velocity() * Time::DeltaTime());
  // Cleared after the turn into world space, so that the height kept is the world's and not the
  // object's.
  if (Input::GetKey(KeyCode::Space)) step.y = 0;
  transform.Translate(step, Space::World);
}

Vector3 FlyCamera::Velocity() {
  if (!Input::GetKey(KeyCode::LeftShift)) {
    // Without shift the run halves in each call, down to 1: 8, 4, 2, 1.
    totalRun_ = Math::Clamp(totalRun_ / 2, 1, kLongestRun);
    return Direction() * mainSpeed;
  }
  // From a run of 1, the defaults give a speed of about 250 at first and reach the limit of 1000
  // after 3 seconds.
  totalRun_ += Time::DeltaTime();
  return Direction() * Math::Clamp(totalRun_ * shiftAdd, -maxShift, maxShift);
}

void FlyCamera::Describe(Fields& f) {
  f.Field("mainSpeed", mainSpeed);
  f.Field("shiftAdd", shiftAdd);
  f.Field("maxShift", maxShift);
  f.Field("camSens", camSens);
}

}  // namespace Quorvel
