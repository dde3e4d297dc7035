#pragma once

#include <cstdint>
#include <optional>

#include "platform/math/color.h"
#include "platform/tween/tween.h"

namespace Engine {

// The value at `progress` for each type that can be tweened. The ends are met exactly.
float Interpolate(float from, float to, float progress, bool snapping);
int64_t Interpolate(int64_t from, int64_t to, float progress, bool snapping);
Vector2 Interpolate(Vector2 from, Vector2 to, float progress, bool snapping);
Vector3 Interpolate(Vector3 from, Vector3 to, float progress, bool snapping);
Color Interpolate(Color from, Color to, float progress, bool snapping);

/// Makes and advances every tween. A new tween takes its first step in the next `Update`. Main thread only.
class Tweens {
 public:
  /// The plain form, of which the others are made.
  static Tween& Animate(float duration, Tween::Step step);
  static Tween& Sequence();

  /// Calls `set` with each value between the two.
  template <class T, class Setter>
  static Tween& FromTo(T from, T to, float duration, Setter set) {
    return Animate(duration, [=](float progress, bool snapping) { set(Interpolate(from, to, progress, snapping)); });
  }

  /// Starts from what `get` answers at the first step.
  template <class T, class Getter, class Setter>
  static Tween& To(Getter get, Setter set, T to, float duration) {
    return Animate(duration, [=, from = std::optional<T>()](float progress, bool snapping) mutable {
      if (!from) from = get();
      set(Interpolate(*from, to, progress, snapping));
    });
  }

  /// `To` for a property of an object: `get(object)` and `set(object, value)`, which may be member functions. Once
  /// the object is gone the steps do nothing.
  template <class Owner, class T, class Getter, class Setter>
  static Tween& Property(Owner& owner, Getter get, Setter set, T to, float duration) {
    return Animate(duration,
                   [=, owner = Ref<Owner>(&owner), from = std::optional<T>()](float progress, bool snapping) mutable {
                     if (!owner) return;
                     if (!from) from = std::invoke(get, *owner);
                     std::invoke(set, *owner, Interpolate(*from, to, progress, snapping));
                   });
  }

  /// `FromTo` for a property of an object, on the same terms.
  template <class Owner, class T, class Setter>
  static Tween& PropertyFromTo(Owner& owner, Setter set, T from, T to, float duration) {
    return FromTo(from, to, duration, [set, owner = Ref<Owner>(&owner)](T value) {
      if (owner) std::invoke(set, *owner, value);
    });
  }

  // Each acts on the tweens whose target or id is that object, and returns how many it affected.
  static int Kill(const Object& targetOrId, bool complete = false);
  static int PlayForward(const Object& targetOrId);
  static int PlayBackwards(const Object& targetOrId);
  /// Completes none of them.
  static void KillAll();

  /// The frame calls this after the updates. A tween whose step or callback fails is logged and killed.
  static void Update(float deltaTime, float unscaledDeltaTime);
  static int ActiveCount();

  static void SetDefaultRecyclable(bool recyclable);

 private:
  static int ForEachOf(const Object& targetOrId, const std::function<bool(Tween&)>& act);
  static void Sweep();
};

}  // namespace Engine
