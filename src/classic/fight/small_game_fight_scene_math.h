#pragma once

#include "platform/math/vector.h"

namespace Quorvel {

using Engine::Vector2;

/// The shapes of the small fight scene's objects, in the plane of world x and y.
enum class TriggerType { Unknown = 0, Square = 1, Circular = 2, Arc = 3, RoSquare = 4 };

/// One object's shape where it stands. `param1` and `param2` are a rectangle's width and height, or `param1` an arc's
/// notch radius with `param3` the notch centre's offset in the arc's turned frame; `checkRange` a circle's radius.
struct FightShape {
  TriggerType type = TriggerType::Circular;
  Vector2 position;
  float angle = 0;  ///< radians, counter-clockwise about z
  float param1 = 0, param2 = 0;
  Vector2 param3;
  float checkRange = 0;
};

/// The intersection tests of the small fight scene. Touching counts as meeting, except for turned rectangles.
struct SmallGameFightSceneMathCalcMgr {
  static bool CheckObjTrigger(const FightShape& mine, const FightShape& other);
  static bool CheckSquareSquareTrigger(const FightShape& a, const FightShape& b);
  static bool CheckCircularTrigger(const FightShape& a, const FightShape& b);
  static bool CheckCircularSquareTrigger(const FightShape& circle, const FightShape& rectangle);
  static bool CheckRoSquareTrigger(const FightShape& a, const FightShape& b);
  static bool CheckArcTrigger(const FightShape& circle, const FightShape& arc);
  static bool CheckArcSquareTrigger(const FightShape& arc, const FightShape& rectangle);

  /// The points where the segment's line meets the circle, 0 to 2 of them; none when both ends lie inside or the
  /// segment passes at the radius or farther.
  static int BetweenLineCircle(Vector2 center, float radius, Vector2 p1, Vector2 p2, Vector2& first, Vector2& second);
  static bool BetweenLine(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
  static float PointToLineLen(Vector2 a, Vector2 b, Vector2 p);
  static float GetProjectionRadius(float w, float h, Vector2 p1, Vector2 p2, Vector2 pos);
  static float GetPointCross(Vector2 p1, Vector2 p2, Vector2 p3);
};

}  // namespace Quorvel
