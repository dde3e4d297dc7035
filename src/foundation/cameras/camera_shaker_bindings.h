#pragma once

#include <functional>

#include "foundation/cameras/camera_shaker.h"
#include "platform/script/script_module.h"

namespace Quorvel {

/// The static script members that both camera shakes have, for a shell whose static Shake and CancelShake reach the
/// shaking component.
/// Shake(), Shake(callback), Shake(numberOfShakes, shakeAmount, rotationAmount, distance, speed, decay,
/// guiShakeModifier, multiplyByTimeScale[, callback]); the callback runs once for each camera that shook.
template <class Shell>
void BindCameraShaker(ScriptClass<Shell>& c) {
  using Callback = std::function<void()>;
  c.Function(
       "Shake", [] { Shell::Shake(); }, [](Callback onEnd) { Shell::Shake(onEnd); },
       [](int n, Vector3 amount, Vector3 turn, float distance, float speed, float decay, float gui, bool scaled) {
         Shell::Shake(ShakeSettings{n, amount, turn, distance, speed, decay, gui, scaled});
       },
       [](int n, Vector3 amount, Vector3 turn, float distance, float speed, float decay, float gui, bool scaled,
          Callback onEnd) {
         Shell::Shake(ShakeSettings{n, amount, turn, distance, speed, decay, gui, scaled}, onEnd);
       })
      .Function(
          "CancelShake", [] { Shell::CancelShake(); }, [](float seconds) { Shell::CancelShake(seconds); });
}

}  // namespace Quorvel
