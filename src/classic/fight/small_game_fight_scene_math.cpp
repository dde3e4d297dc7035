/*
 * Decides whether two fight shapes meet, using plain plane geometry and no stored state.
 * CheckObjTrigger picks a test from the two types and passes the shapes in the order that test
 * expects. The arc test builds on the segment helpers below, and the turned-rectangle test on
 * GetProjectionRadius.
 */
#include "classic/fight/small_game_fight_scene_math.h"

#include <algorithm>
#include <cmath>

namespace Quorvel {
namespace {

using M = SmallGameFightSceneMathCalcMgr;
using T = TriggerType;

float Len(Vector2 v) { return std::sqrt(Dot(v, v)); }
Vector2 Rotated(Vector2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
int Sign(float v) { return (v > 0) - (v < 0); }

}  // namespace

// Swapping the arguments lets one test serve both orders of a pair. Two arcs, or a pair with an
// Unknown type, never meet.
bool M::CheckObjTrigger(const FightShape& mine, const FightShape& other) {
  switch (mine.type) {
    case T::Square:
      switch (other.type) {
        case T::Square: return CheckSquareSquareTrigger(mine, other);
        case T::Circular: return CheckCircularSquareTrigger(other, mine);
        case T::Arc: return CheckArcSquareTrigger(other, mine);
        case T::RoSquare: return CheckRoSquareTrigger(other, mine);
        default: return false;
      }
    case T::Circular:
      switch (other.type) {
        case T::Square:
        case T::RoSquare: return CheckCircularSquareTrigger(mine, other);
        case T::Circular: return CheckCircularTrigger(mine, other);
        case T::Arc: return CheckArcTrigger(mine, other);
        default: return false;
      }
    case T::Arc:
      switch (other.type) {
        case T::Square:
        case T::RoSquare: return CheckArcSquareTrigger(mine, other);
        case T::Circular: return CheckArcTrigger(other, mine);
        default: return false;
      }
    case T::RoSquare:
      switch (other.type) {
        case T::Square:
        case T::RoSquare: return CheckRoSquareTrigger(mine, other);
        case T::Circular: return CheckCircularSquareTrigger(other, mine);
        case T::Arc: return CheckArcSquareTrigger(other, mine);
        default: return false;
      }
    default: return false;
  }
}

bool M::CheckSquareSquareTrigger(const FightShape& a, const FightShape& b) {
  // Widths 2 and 4 meet while the centres are at most 3 apart in x, provided that the heights pass
  // as well.
  return std::abs(a.position.x - b.position.x) <= (a.param1 + b.param1) / 2 &&
         std::abs(a.position.y - b.position.y) <= (a.param2 + b.param2) / 2;
}

bool M::CheckCircularTrigger(const FightShape& a, const FightShape& b) {
  return Len(a.position - b.position) <= a.checkRange + b.checkRange;
}

bool M::CheckCircularSquareTrigger(const FightShape& circle, const FightShape& rectangle) {
  Vector2 d = circle.position - rectangle.position;
  // Turning the offset back by the rectangle's angle lets the rest treat the rectangle as upright.
  if (rectangle.type == T::RoSquare) d = Rotated(d, -rectangle.angle);
  // The distance outside the rectangle on each axis, 0 when within it. For a 4 by 2 rectangle and
  // an offset of (3, 1.5), ex is 1 and ey 0.5; the sum 1.25 exceeds 1, so a circle of radius 1
  // misses.
  const float ex = std::max(std::abs(d.x) - rectangle.param1 / 2, 0.f);
  const float ey = std::max(std::abs(d.y) - rectangle.param2 / 2, 0.f);
  return ex * ex + ey * ey <= circle.checkRange * circle.checkRange;
}

float M::GetProjectionRadius(float w, float h, Vector2 p1, Vector2 p2, Vector2 pos) {
  // Half the rectangle's extent along pos, where p1 and p2 are its unit axes. A 4 by 2 rectangle
  // seen at 45 degrees gives 0.707 * 2 + 0.707 * 1, about 2.12.
  return std::abs(Dot(p1, pos)) * w / 2 + std::abs(Dot(p2, pos)) * h / 2;
}

bool M::CheckRoSquareTrigger(const FightShape& a, const FightShape& b) {
  const Vector2 a1{std::cos(a.angle), std::sin(a.angle)}, b1{-a1.y, a1.x};
  const Vector2 a2{std::cos(b.angle), std::sin(b.angle)}, b2{-a2.y, a2.x};
  const Vector2 between = b.position - a.position;
  // Separating axis test: one edge direction along which the projections do not overlap proves the
  // rectangles apart. Opposite edges are parallel, so two directions per rectangle are enough.
  for (const Vector2 n : {a1, a2, b1, b2}) {
    const float reach =
        GetProjectionRadius(a.param1, a.param2, a1, b1, n) + GetProjectionRadius(b.param1, b.param2, a2, b2, n);
    if (reach <= std::abs(Dot(between, n))) return false;
  }
  return true;
}

bool M::CheckArcTrigger(const FightShape& circle, const FightShape& arc) {
  return Len(circle.position - arc.position) <= arc.checkRange + circle.checkRange;
}

float M::GetPointCross(Vector2 p1, Vector2 p2, Vector2 p3) {
  // Positive when p3 lies left of the line from p1 to p2, negative when right, and 0 when on it.
  return (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
}

bool M::BetweenLine(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  // The boxes must overlap first. For (0,0)-(1,0) and (2,0)-(3,0) all the cross products are 0 and
  // would pass the tests below; here 1 < 2 rejects them.
  if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
      std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)) {
    return false;
  }
  const bool straddlesAb = Sign(GetPointCross(a, b, c)) * Sign(GetPointCross(a, b, d)) <= 0;
  const bool straddlesCd = Sign(GetPointCross(c, d, a)) * Sign(GetPointCross(c, d, b)) <= 0;
  return straddlesAb && straddlesCd;
}

float M::PointToLineLen(Vector2 a, Vector2 b, Vector2 p) {
  const Vector2 ab = b - a;
  const float t = Dot(ab, p - a), l = Dot(ab, ab);
  // This also catches a segment of no length, where t and l are both 0, so the division below
  // always has l above 0.
  if (t >= l) return Len(p - b);
  if (t <= 0) return Len(p - a);
  return Len(p - (a + ab * (t / l)));
}

int M::BetweenLineCircle(Vector2 center, float radius, Vector2 p1, Vector2 p2, Vector2& first, Vector2& second) {
  first = second = {};
  const float r2 = radius * radius;
  if ((Dot(p1 - center, p1 - center) < r2 && Dot(p2 - center, p2 - center) < r2) ||
      PointToLineLen(p1, p2, center) >= radius) {
    return 0;
  }
  const Vector2 d = p2 - p1;
  const double a = Dot(d, d);
  if (a <= 1e-5) return 0;
  const double b = 2.0 * Dot(p1 - center, d);
  const double c = double(Dot(p1 - center, p1 - center)) - r2;
  const double disc = b * b - 4 * a * c;
  if (disc < -1e-5) return 0;
  if (std::abs(disc) < 1e-5) {
    first = p1 + d * float(-b / (2 * a));
    return 1;
  }
  const double root = std::sqrt(std::max(disc, 0.0));
  // The points lie on the endless line and may fall outside the segment. For a unit circle at the
  // origin and (0,0) to (2,0), root is 4 and a is 4, giving (1,0) first and (-1,0) second.
  first = p1 + d * float((root - b) / (2 * a));
  second = p1 + d * float((-b - root) / (2 * a));
  return 2;
}

bool M::CheckArcSquareTrigger(const FightShape& arc, const FightShape& rectangle) {
  const Vector2 c = arc.position;
  const float bigR = arc.checkRange, r = arc.param1;
  const Vector2 bc = Rotated(arc.param3, arc.angle);  // B - C
  const float f = Len(bc);
  // Circles too far apart to cross give no hit, and f must not be 0 because it divides below.
  if (f > bigR + r || f == 0) return false;
  // Where the arc's circle and the notch circle cross.
  const float k = (bigR * bigR - r * r + f * f) / (2 * f);
  const Vector2 n = bc / f, m = c + n * k;
  // With bigR 5, r 5 and f 6, k is 3 and g is 4. The clamp covers circles that do not cross, where
  // the root would be of a negative number.
  const float g = std::sqrt(std::max(bigR * bigR - k * k, 0.f));
  const Vector2 pa = m + Vector2{-n.y, n.x} * g, pb = m + Vector2{n.y, -n.x} * g;
  const Vector2 toA = pa - c, toB = pb - c;
  const float lengths = Len(toA) * Len(toB);
  const float cosine = lengths > 0 ? Dot(toB, toA) / lengths : 1;
  // Rounding can push the cosine just past 1 or -1, where acos gives no number.
  const float alpha = cosine >= 1 ? 0 : cosine <= -1 ? 180 : std::acos(cosine) * 57.29578f;
  const Vector2 q = c + Rotated(toB, alpha / 2 / 57.29578f);
  const Vector2 qc = c - q;
  const float qcLength = Len(qc);
  // The point of the circle opposite q: with c at the origin, bigR 5 and q at (5,0), it is (-5,0).
  const Vector2 qo = qcLength < 1e-5f ? q : q + qc / qcLength * (2 * bigR);

  const float x = rectangle.position.x, y = rectangle.position.y, hw = rectangle.param1 / 2, hh = rectangle.param2 / 2;
  const Vector2 corners[4] = {{x - hw, y - hh}, {x - hw, y + hh}, {x + hw, y + hh}, {x + hw, y - hh}};
  // The corners run round the rectangle, so the remainder joins the last one back to the first.
  for (int edge = 0; edge < 4; ++edge) {
    Vector2 i1, i2;
    const int met = BetweenLineCircle(c, bigR, corners[edge], corners[(edge + 1) % 4], i1, i2);
    if (met == 1 && (BetweenLine(pb, qo, c, i1) || BetweenLine(pa, qo, c, i1))) return true;
    if (met == 2 && (BetweenLine(pb, qo, c, i1) || BetweenLine(pa, qo, c, i2))) return true;
  }
  return false;
}

}  // namespace Quorvel
