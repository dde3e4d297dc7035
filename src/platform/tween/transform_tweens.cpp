/*
 * Builds tweens for transforms, cameras and canvas groups from a few shared templates. Whole and
 * OneAxis pass a getter, a setter and an end value to Tweens::Property. FromStart instead
 * remembers the value at its first step and works out each later one from it, and Swing builds
 * punches and shakes on top of that. The public functions mostly just choose a template and the
 * members to use, and return the tween so that the caller can set it up further.
 */
#include "platform/tween/transform_tweens.h"

#include "platform/canvas/canvas_group.h"
#include "platform/graphics/scene/camera.h"
#include "platform/math/random.h"

namespace Engine {
namespace {

// Bounds the list of offsets, however large the vibrato or duration.
constexpr int kMostSwings = 1000;

template <class Owner, class T, class Getter, class Setter>
Tween& Whole(Owner& owner, Getter get, Setter set, T end, float duration) {
  return Tweens::Property(owner, get, set, end, duration).SetTarget(&owner);
}

// Each step reads the whole vector afresh and replaces one component, so tweens on different axes
// of one object can run together. The axis is not checked: it must be 0 to 2 for a Vector3 and 0
// or 1 for a Vector2.
template <class Owner, class Getter, class Setter>
Tween& OneAxis(Owner& owner, Getter get, Setter set, int axis, float end, float duration) {
  const auto getAxis = [=](Owner& target) { return std::invoke(get, target)[axis]; };
  const auto setAxis = [=](Owner& target, float value) {
    auto vector = std::invoke(get, target);
    vector[axis] = value;
    std::invoke(set, target, vector);
  };
  return Whole(owner, getAxis, setAxis, end, duration);
}

/// A tween whose steps are `apply(owner, start, progress)`, where `start` is what `get` answered at the first.
template <class Owner, class Getter, class Apply>
Tween& FromStart(Owner& owner, Getter get, float duration, Apply apply) {
  using Start = std::decay_t<std::invoke_result_t<Getter, Owner&>>;
  // The start is read at the first step rather than here, so a tween that begins later starts from
  // the value of that moment. The owner is held by a Ref and tested at each step, as it may be
  // gone by then.
  auto step = [=, target = Ref<Owner>(&owner), start = std::optional<Start>()](float progress, bool) mutable {
    if (!target) return;
    if (!start) start = std::invoke(get, *target);
    apply(*target, *start, progress);
  };
  return Tweens::Animate(duration, std::move(step)).SetTarget(&owner);
}

// Adding in world axes multiplies the turn on the left, in local axes on the right. The other
// modes go from the start's angles to the given ones: from 350 to 10, Fast turns by 20, while the
// plain difference turns by -340.
Quaternion Turned(Quaternion start, Vector3 degrees, RotateMode mode, float progress) {
  if (mode == RotateMode::WorldAxisAdd) return Quaternion::Euler(degrees * progress) * start;
  if (mode == RotateMode::LocalAxisAdd) return start * Quaternion::Euler(degrees * progress);
  const Vector3 from = start.EulerAngles();
  Vector3 turn = degrees - from;
  if (mode == RotateMode::Fast)
    for (int axis = 0; axis < 3; ++axis) turn[axis] = Math::DeltaAngle(from[axis], degrees[axis]);
  return Quaternion::Euler(from + turn * progress);
}

/// Visits `peak(0)`, `peak(1)`... as offsets from the start, each weaker than the last, and returns to the start.
template <class Owner, class Getter, class Setter, class Peak>
Tween& Swing(Owner& owner, Getter get, Setter set, float duration, int vibrato, Peak peak) {
  using V = decltype(peak(0));
  // A vibrato of 10 over 0.5 seconds gives 5 swings. At least 2 are needed for one peak between
  // leaving the start and coming back.
  const int swings = Math::Clamp(Math::ToInt(float(vibrato) * duration), 2, kMostSwings);
  std::vector<V> offsets(swings + 1);
  // Fills all but the first and last offsets, which stay zero so that the swing begins and ends at
  // the start. With 5 swings the peaks are weighted 1, 0.8, 0.6 and 0.4.
  for (int i = 0; i + 1 < swings; ++i) offsets[i + 1] = peak(i) * (1 - float(i) / float(swings));
  const auto apply = [set, swings, offsets = std::move(offsets)](Owner& target, V start, float progress) {
    // Clamped because an ease set by the caller may overshoot, which would index past the offsets.
    const float place = Math::Clamp01(progress) * float(swings);
    // At progress 1 the place equals the number of swings; the limit keeps the last leg, which
    // then ends at its full length.
    const int leg = std::min(Math::ToInt(place), swings - 1);
    const float along = EvaluateEase(Ease::InOutSine, place - float(leg));
    std::invoke(set, target, start + LerpUnclamped(offsets[leg], offsets[leg + 1], along));
  };
  // Linear gives each leg the same time; the easing happens within the legs.
  return FromStart(owner, get, duration, apply).SetEase(Ease::Linear);
}

// Swing calls this while it fills its offsets, so the random directions are drawn once when the
// tween is made, not at each step. The strength scales each axis, and an axis of strength 0 stays
// still.
template <class V>
auto RandomPeaks(V strength) {
  return [strength](int) {
    V direction;
    for (int axis = 0; axis < kAxisCount<V>; ++axis) direction[axis] = Random::Range(-1.f, 1.f);
    return Scale(Normalized(direction), strength);
  };
}

}  // namespace

Tween& DOMove(Transform& transform, Vector3 end, float duration) {
  return Whole(transform, &Transform::Position, &Transform::SetPosition, end, duration);
}

Tween& DOLocalMove(Transform& transform, Vector3 end, float duration) {
  return Whole(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration);
}

Tween& DOScale(Transform& transform, Vector3 end, float duration) {
  return Whole(transform, &Transform::LocalScale, &Transform::SetLocalScale, end, duration);
}

Tween& DOAnchorPos(RectTransform& transform, Vector2 end, float duration) {
  return Whole(transform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, end, duration);
}

Tween& DOSizeDelta(RectTransform& transform, Vector2 end, float duration) {
  return Whole(transform, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, end, duration);
}

Tween& DOMoveAxis(Transform& transform, int axis, float end, float duration) {
  return OneAxis(transform, &Transform::Position, &Transform::SetPosition, axis, end, duration);
}

Tween& DOLocalMoveAxis(Transform& transform, int axis, float end, float duration) {
  return OneAxis(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, axis, end, duration);
}

Tween& DOScaleAxis(Transform& transform, int axis, float end, float duration) {
  return OneAxis(transform, &Transform::LocalScale, &Transform::SetLocalScale, axis, end, duration);
}

Tween& DOAnchorPosAxis(RectTransform& transform, int axis, float end, float duration) {
  return OneAxis(transform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, axis, end, duration);
}

Tween& DORotate(Transform& transform, Vector3 degrees, float duration, RotateMode mode) {
  return FromStart(transform, &Transform::Rotation, duration, [=](Transform& target, Quaternion start, float progress) {
    target.SetRotation(Turned(start, degrees, mode, progress));
  });
}

Tween& DOLocalRotate(Transform& transform, Vector3 degrees, float duration, RotateMode mode) {
  return FromStart(transform, &Transform::LocalRotation, duration,
                   [=](Transform& target, Quaternion start, float progress) {
                     target.SetLocalRotation(Turned(start, degrees, mode, progress));
                   });
}

Tween& DOLookAt(Transform& transform, Vector3 point, float duration) {
  return FromStart(transform, &Transform::Rotation, duration, [=](Transform& target, Quaternion start, float progress) {
    // The direction is taken from the present position at each step, so the turn still ends facing
    // the point if the object moves meanwhile.
    target.SetRotation(SlerpUnclamped(start, Quaternion::LookRotation(point - target.Position()), progress));
  });
}

// Even swings go towards the punch, odd ones the opposite way by the elasticity. A punch of 1 with
// elasticity 0.5 and 4 swings visits 1, -0.375 and 0.5, then returns; elasticity 0 never passes
// the start.
Tween& DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Swing(transform, &Transform::LocalScale, &Transform::SetLocalScale, duration, vibrato,
               [=](int swing) { return swing % 2 == 0 ? punch : -punch * Math::Clamp01(elasticity); });
}

// Offsets are added to the local position remembered at the first step, so other changes to it
// during the shake are overwritten.
Tween& DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato) {
  return Swing(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, duration, vibrato,
               RandomPeaks(strength));
}

Tween& DOShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato) {
  return Swing(transform, &Transform::LocalScale, &Transform::SetLocalScale, duration, vibrato, RandomPeaks(strength));
}

Tween& DOShakeAnchorPos(RectTransform& transform, float duration, Vector2 strength, int vibrato) {
  return Swing(transform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, duration, vibrato,
               RandomPeaks(strength));
}

Tween& DOFieldOfView(Camera& camera, float end, float duration) {
  // The field of view is a plain data member, so a lambda stands in for the setter.
  const auto set = [](Camera& target, float degrees) { target.fieldOfView = degrees; };
  return Whole(camera, &Camera::fieldOfView, set, end, duration);
}

Tween& DOFade(CanvasGroup& group, float end, float duration) {
  return Whole(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, end, duration);
}

// Both ends are given, so no getter is passed, unlike in DOFade.
Tween& DoAlpha(CanvasGroup& group, float initial, float to, float duration) {
  return Tweens::PropertyFromTo(group, &CanvasGroup::SetAlpha, initial, to, duration);
}

}  // namespace Engine
