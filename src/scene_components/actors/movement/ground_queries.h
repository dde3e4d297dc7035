#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace Quorvel {

using Engine::Quaternion;
using Engine::Vector3;

/// The highest collider of the mask straight below or above a point, from a ray cast down from 10000 units above it;
/// negative infinity when there is none.
float GroundHeightByMask(int layerMask, Vector3 point);

/// One frame of a walk from `from` toward `target` at `speed` units a second over `seconds`, level unless `withHeight`.
/// Sets `arrived`, and then gives `target`, when the step would reach or pass it.
Vector3 WalkStep(Vector3 from, Vector3 target, float speed, float seconds, bool withHeight, bool& arrived);

/// One frame of a turn toward `target` that covers `fraction` of the way. Sets `arrived`, and then gives `target`, once
/// the two lie within a hundredth of a degree.
Quaternion TurnStep(Quaternion from, Quaternion target, float fraction, bool& arrived);

/// The turn that faces along `direction` with y taken out, or nothing to turn to for a direction straight up or down.
bool FlatLookRotation(Vector3 direction, Quaternion& rotation);

}  // namespace Quorvel
