#pragma once

#include "platform/objects/rect_transform.h"
#include "platform/tween/tweens.h"

// Tweens of the platform's components. Each has its component as target, starts from the value it finds at its first
// step, and does nothing once the component is gone.
namespace Engine {

class Camera;
class CanvasGroup;

enum class RotateMode {
  Fast,           ///< The short way round on each axis.
  FastBeyond360,  ///< Through every degree between the two angles.
  WorldAxisAdd,   ///< By that many degrees about the world's axes.
  LocalAxisAdd,   ///< By that many degrees about the object's own axes.
};

Tween& DOMove(Transform& transform, Vector3 end, float duration);
Tween& DOLocalMove(Transform& transform, Vector3 end, float duration);
Tween& DOScale(Transform& transform, Vector3 end, float duration);
Tween& DOAnchorPos(RectTransform& transform, Vector2 end, float duration);
Tween& DOSizeDelta(RectTransform& transform, Vector2 end, float duration);

// These leave the other axes to whoever else moves them.
Tween& DOMoveAxis(Transform& transform, int axis, float end, float duration);
Tween& DOLocalMoveAxis(Transform& transform, int axis, float end, float duration);
Tween& DOScaleAxis(Transform& transform, int axis, float end, float duration);
Tween& DOAnchorPosAxis(RectTransform& transform, int axis, float end, float duration);

Tween& DORotate(Transform& transform, Vector3 degrees, float duration, RotateMode mode = RotateMode::Fast);
Tween& DOLocalRotate(Transform& transform, Vector3 degrees, float duration, RotateMode mode = RotateMode::Fast);
Tween& DOLookAt(Transform& transform, Vector3 point, float duration);

// These swing `vibrato` times a second, ever less, and end where they began.
inline constexpr int kDefaultVibrato = 10;
/// `elasticity`, from 0 to 1, is how far it swings back past its start.
Tween& DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = kDefaultVibrato,
                    float elasticity = 1);
Tween& DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = kDefaultVibrato);
Tween& DOShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = kDefaultVibrato);
Tween& DOShakeAnchorPos(RectTransform& transform, float duration, Vector2 strength, int vibrato = kDefaultVibrato);

Tween& DOFieldOfView(Camera& camera, float end, float duration);
Tween& DOFade(CanvasGroup& group, float end, float duration);
/// Fades from `initial`, whatever the group's alpha is now.
Tween& DoAlpha(CanvasGroup& group, float initial, float to, float duration);

}  // namespace Engine
