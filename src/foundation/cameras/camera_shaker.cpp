/*
 * Shakes cameras by overriding their view matrix, so their transforms stay where they are. Each
 * shake runs one routine per camera, and each routine writes its own state, then applies the
 * average of all states on that camera. The last routine to finish on a camera gives its view
 * back. Cancelling stops the routines and restores the views, at once or by easing back over some
 * seconds. Event callbacks may destroy the shaker, so the routines check life_ before they touch
 * members again.
 */
#include "foundation/cameras/camera_shaker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics/scene/camera.h"
#include "platform/math/matrix.h"
#include "platform/math/random.h"
#include "platform/objects/loop/time.h"

namespace Quorvel {
namespace {

constexpr float kTwoPi = 2 * Math::kPi;
constexpr float kShortestPeriod = 1.0f / 30;
constexpr float kShortestShake = 0.1f;
constexpr float kSlowestSpeed = 0.1f;
constexpr float kFaded = 0.001f;
// Flips z between the camera's own space and view space, which face opposite ways along it.
constexpr Vector3 kViewMirror{1, 1, -1};

/// The camera's transform without its scale, which a view never has.
Matrix4x4 CameraToWorld(const Camera& camera) {
  const Transform& transform = camera.GetTransform();
  return Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
}

/// The mean of rotations that may lie on either side of the sphere, each taken on the side of the sum so far.
Quaternion Average(const auto& states) {
  Quaternion sum{0, 0, 0, 0};
  // The sum starts at zero, so the first rotation is added negated. That does no harm, as q and -q
  // are the same turn.
  for (const auto& state : states) {
    const Quaternion q = state->shakeRotation;
    const float sign = Dot(q, sum) > 0 ? 1.f : -1.f;
    sum = {sum.x + sign * q.x, sum.y + sign * q.y, sum.z + sign * q.z, sum.w + sign * q.w};
  }
  const float length = std::sqrt(Dot(sum, sum));
  // Rotations that cancel out leave no direction to normalize, so the first one stands in. The
  // list must not be empty.
  if (length <= 1e-4f) return states.front()->shakeRotation;
  return Normalized(Quaternion{sum.x / length, sum.y / length, sum.z / length, sum.w / length});
}

}  // namespace

// Rounds the whole shake to milliseconds and derives the speed from that. A speed of 60 with 2
// shakes has a period of 0.1047 s, 209 ms in all, and gives about 60.1. One shake at a very high
// speed is stretched to 0.1 s and gives about 62.8. A speed of 0 ends at the slowest speed.
float ShakeSettings::NormalizedSpeed() const {
  const double period = std::max(static_cast<double>(kTwoPi) / speed, static_cast<double>(kShortestPeriod));
  // Halves to the even neighbour, and in double: a speed of 0 makes the period endless, which no integer holds.
  const double milliseconds = std::rint(period * numberOfShakes * 1000);
  const double total = std::max(milliseconds / 1000, static_cast<double>(kShortestShake));
  return static_cast<float>(std::max(kTwoPi * numberOfShakes / total, static_cast<double>(kSlowestSpeed)));
}

void CameraShaker::OverrideView(Camera& camera, Vector3 offset, Quaternion rotation) {
  camera.worldToCameraOverride = Matrix4x4::TRS(offset, rotation, kViewMirror) * Inverse(CameraToWorld(camera));
}

// Adding a camera also drops the entries of destroyed ones, so a reference from here may not
// survive a later call. Ask again instead of keeping it across a callback or a frame.
CameraShaker::CameraShakes& CameraShaker::Shakes(Camera& camera) {
  const auto found = std::ranges::find(perCamera_, Ref<Camera>(&camera), &CameraShakes::camera);
  if (found != perCamera_.end()) return *found;
  std::erase_if(perCamera_, [](const CameraShakes& shakes) { return !shakes.camera; });
  return perCamera_.emplace_back(CameraShakes{.camera = &camera});
}

// Leaves the count alone; callers set it to 0 themselves.
void CameraShaker::ResetState(Camera& camera) {
  camera.worldToCameraOverride.reset();
  Shakes(camera).states.clear();
}

void CameraShaker::Shake(const ShakeSettings& settings, const std::function<void()>& onEnd) {
  // Drawn once, so that all cameras of one shake move in the same directions.
  const Vector3 random = Random::InsideUnitSphere();
  // A copy: a routine's first step runs here and may change the list.
  const std::vector<Ref<Camera>> shaken = cameras;
  for (const Ref<Camera>& camera : shaken) {
    if (camera && camera->IsActiveAndEnabled()) routines_.Start(ShakeOne(camera, random, settings, onEnd));
  }
}

// The parameters are taken by value because the routine goes on in later frames, when the caller's
// arguments may be gone.
Routine CameraShaker::ShakeOne(Ref<Camera> camera, Vector3 random, ShakeSettings settings,
                               std::function<void()> onEnd) {
  const float speed = settings.NormalizedSpeed();
  if (cancelling_) co_await NextFrame{};
  if (!camera) co_return;
  const Vector3 signs{random.x > 0.5f ? 1.f : -1.f, random.y > 0.5f ? 1.f : -1.f, random.z > 0.5f ? 1.f : -1.f};
  const std::weak_ptr<const int> life = life_;
  // The flag is shared by all cameras, so with several of them only the first routine to get here
  // reports the start.
  if (!std::exchange(shaking_, true) && events.started) events.started();
  if (life.expired() || !camera) co_return;
  ++Shakes(*camera).count;

  float rotationStrength = 1;
  int currentShakes = settings.numberOfShakes;
  float shakeDistance = settings.distance;
  float startTime = Time::GameTime();
  // Read once: a time scale that changes during the shake does not alter its strength.
  const float scale = settings.multiplyByTimeScale ? Time::TimeScale() : 1;
  const auto state = std::make_shared<ShakeState>(camera->GetTransform().Position(), camera->GetTransform().Rotation());
  Shakes(*camera).states.push_back(state);

  const bool rotates = settings.rotationAmount != Vector3{};
  const bool moves = settings.shakeAmount != Vector3{} && settings.distance != 0;
  while (currentShakes > 0 && camera) {
    // Only a motion that was asked for can end the shake by fading. With a decay of 0.5, a
    // distance of 0.1 falls to 0.00078 after seven cycles and stops there, even if more shakes are
    // left.
    if ((rotates && rotationStrength <= kFaded) || (moves && shakeDistance <= kFaded)) break;
    const float t = (Time::GameTime() - startTime) * speed;
    const float s = std::sin(t);
    const float c = std::cos(t);
    const Vector3& amount = settings.shakeAmount;
    state->shakePosition =
        Vector3{signs.x * s * amount.x, signs.y * c * amount.y, signs.z * s * amount.z} * (shakeDistance * scale);
    const Vector3& turn = settings.rotationAmount;
    state->shakeRotation = Quaternion::Euler(Vector3{signs.x * c * turn.x, signs.y * s * turn.y, signs.z * c * turn.z} *
                                             (rotationStrength * scale));

    const auto& states = Shakes(*camera).states;
    Vector3 mean;
    for (const auto& each : states) mean += each->shakePosition;
    // The offset is negated because moving the camera one way moves the world the other way in its
    // view. Dividing by the count keeps overlapping shakes from adding up.
    const Vector3 offset = -(mean / static_cast<float>(states.size()));
    const Quaternion rotation = Average(states);
    OverrideView(*camera, offset, rotation);

    // One full turn of the sine is one shake. The view for this frame is already set, so the decay
    // shows from the next one.
    if (t > kTwoPi) {
      startTime = Time::GameTime();
      const float keep = 1 - Math::Clamp01(settings.decay);
      shakeDistance *= keep;
      rotationStrength *= keep;
      --currentShakes;
    }
    if (events.shake) events.shake(camera.Get(), offset, rotation);
    if (life.expired()) co_return;
    co_await NextFrame{};
  }

  if (camera) {
    CameraShakes& shakes = Shakes(*camera);
    // While others still shake this camera, only this routine's state goes, and their average
    // carries on without it.
    if (--shakes.count > 0) {
      std::erase(shakes.states, state);
    } else {
      shakes.count = 0;
      shaking_ = false;
      ResetState(*camera);
      if (events.allCompleted) events.allCompleted();
      if (life.expired()) co_return;
    }
  }
  // Last: the callback may destroy whoever holds this shaker, and with it this routine.
  if (onEnd) {
    const auto callback = std::move(onEnd);
    callback();
  }
}

void CameraShaker::CancelShake() {
  if (!shaking_ || cancelling_) return;
  shaking_ = false;
  routines_.StopAll();
  for (const Ref<Camera>& camera : cameras) {
    if (!camera) continue;
    // A stopped routine never reaches the code that lowers the count, so it is cleared here.
    // Neither onEnd nor allCompleted is called for it.
    Shakes(*camera).count = 0;
    ResetState(*camera);
  }
}

void CameraShaker::CancelShake(float seconds) {
  if (!shaking_ || cancelling_) return;
  // This must come before the start below, or it would stop the easing routine too. The shaking
  // flag stays set until the easing ends.
  routines_.StopAll();
  routines_.Start(EaseBack(seconds));
}

void CameraShaker::StopAndReset() {
  routines_.StopAll();
  shaking_ = cancelling_ = false;
  // Goes through the cameras that have entries, not the public list, so a camera taken off that
  // list gets its view back as well.
  for (CameraShakes& shakes : perCamera_) {
    if (Camera* camera = shakes.camera.Get()) camera->worldToCameraOverride.reset();
  }
  perCamera_.clear();
}

Routine CameraShaker::EaseBack(float seconds) {
  offsetCache_.clear();
  rotationCache_.clear();
  // A missing camera still gets an entry, with no offset and no turn, so that the indices of the
  // caches match those of the list.
  for (const Ref<Camera>& camera : cameras) {
    // Where the shake has left the view, taken back out of the override.
    const Matrix4x4 shaken =
        camera ? camera->WorldToCameraMatrix() * CameraToWorld(*camera) : Matrix4x4::Scale(kViewMirror);
    offsetCache_.push_back(shaken.Position());
    // The second mirror cancels the one in the view matrix and leaves a pure rotation.
    rotationCache_.push_back((shaken * Matrix4x4::Scale(kViewMirror)).Rotation());
    if (!camera) continue;
    CameraShakes& shakes = Shakes(*camera);
    shakes.count = 0;
    shakes.states.clear();
  }
  // From here until the end, both forms of CancelShake do nothing.
  cancelling_ = true;
  const std::weak_ptr<const int> life = life_;
  // With 0 seconds the loop is skipped and the views are restored at once, so the division below
  // never sees a zero. Halfway through, the offset is half of what it was.
  for (float elapsed = 0; elapsed < seconds; elapsed += Time::DeltaTime()) {
    const float done = Math::Clamp01(elapsed / seconds);
    // The list may change between frames or in a callback, so both sizes are checked in every
    // step.
    for (size_t i = 0; i < cameras.size() && i < offsetCache_.size(); ++i) {
      Camera* camera = cameras[i].Get();
      if (!camera) continue;
      // Towards no turn at all: the camera's own view. Its world rotation would swing the view away first.
      const Vector3 offset = offsetCache_[i] * (1 - done);
      const Quaternion rotation = Slerp(rotationCache_[i], Quaternion::Identity(), done);
      OverrideView(*camera, offset, rotation);
      if (events.shake) events.shake(camera, offset, rotation);
      if (life.expired()) co_return;
    }
    co_await NextFrame{};
  }
  // The last step stops short of the full way, so removing the override is what completes the
  // return.
  for (const Ref<Camera>& camera : cameras) {
    if (camera) camera->worldToCameraOverride.reset();
  }
  shaking_ = cancelling_ = false;
}

}  // namespace Quorvel
