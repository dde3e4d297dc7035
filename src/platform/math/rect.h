#pragma once

#include "platform/math/vector.h"

namespace Engine {

/// An upright rectangle; (x, y) is its bottom left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }
  static constexpr Rect MinMax(Vector2 min, Vector2 max) { return MinMax(min.x, min.y, max.x, max.y); }
  static constexpr Rect At(Vector2 position, Vector2 size) { return {position.x, position.y, size.x, size.y}; }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {XMax(), YMax()}; }
  constexpr Vector2 Position() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }

  /// The left and bottom edges are inside; the right and top edges are not.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
  /// Rectangles that only touch do not overlap.
  constexpr bool Overlaps(const Rect& other) const {
    return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
  }
  /// The same area with no negative side.
  constexpr Rect Ordered() const { return MinMax(Engine::Min(Min(), Max()), Engine::Max(Min(), Max())); }

  constexpr bool operator==(const Rect&) const = default;
};

/// The area both cover. It has a side of 0 or less when they do not overlap.
constexpr Rect Intersection(const Rect& a, const Rect& b) {
  return Rect::MinMax(Max(a.Min(), b.Min()), Min(a.Max(), b.Max()));
}
constexpr Rect Union(const Rect& a, const Rect& b) {
  return Rect::MinMax(Min(a.Min(), b.Min()), Max(a.Max(), b.Max()));
}

}  // namespace Engine
