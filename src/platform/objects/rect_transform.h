#pragma once

#include <array>

#include "platform/math/rect.h"
#include "platform/objects/transform.h"

namespace Engine {

/// A transform with a rectangle that is anchored to its parent's. Adding one to an object replaces the plain transform.
class RectTransform : public Transform {
  ENGINE_OBJECT(RectTransform, Transform);

 public:
  enum class Edge { Left, Right, Top, Bottom };

  /// All that places the rectangle. Anchors and pivot are fractions of the parent's rectangle and of this one.
  struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    friend bool operator==(const Layout&, const Layout&) = default;
  };

  RectTransform() { isRect_ = true; }

  /// In local space: the origin is the pivot and y points up.
  const Rect& GetRect() const { return rect_; }
  Vector2 Size() const { return {rect_.width, rect_.height}; }

  const Layout& GetLayout() const { return layout_; }
  /// Several changes for the price of one.
  void SetLayout(const Layout& layout);
  /// Takes a layout and leaves the rectangle as it is, for one that is about to move under another parent: the move
  /// works it out, once, where setting the layout before the move would work it out twice. Refresh does so where
  /// the move does not come.
  void TakeLayout(const Layout& layout) {
    layout_ = layout;
    ++changes_;
  }
  /// Works the rectangle out from its layout and its parent's, as a change of layout does.
  void Refresh();

  Vector2 AnchorMin() const { return layout_.anchorMin; }
  Vector2 AnchorMax() const { return layout_.anchorMax; }
  Vector2 AnchoredPosition() const { return layout_.anchoredPosition; }
  Vector2 SizeDelta() const { return layout_.sizeDelta; }
  Vector2 Pivot() const { return layout_.pivot; }
  void SetAnchorMin(Vector2 value) { Set(&Layout::anchorMin, value); }
  void SetAnchorMax(Vector2 value) { Set(&Layout::anchorMax, value); }
  void SetAnchoredPosition(Vector2 value) { Set(&Layout::anchoredPosition, value); }
  void SetSizeDelta(Vector2 value) { Set(&Layout::sizeDelta, value); }
  void SetPivot(Vector2 value) { Set(&Layout::pivot, value); }

  Vector3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 value);

  /// The lower left and upper right corners, measured from their anchors.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  /// Axis 0 is horizontal, 1 vertical.
  void SetSizeKeepingAnchors(int axis, float size);
  /// Anchors to an edge of the parent, `inset` away from it.
  void SetInsetAndSize(Edge edge, float inset, float size);
  /// Mirrors the pivot, and unless `keepPositioning` the anchors and position too.
  void FlipOnAxis(int axis, bool keepPositioning, bool recursive);
  /// Swaps horizontal and vertical in the same way.
  void FlipAxes(bool keepPositioning, bool recursive);

  /// Bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> LocalCorners() const;
  std::array<Vector3, 4> WorldCorners() const;

  void Describe(Fields& f) override;

 private:
  friend class SceneObject;
  friend class Transform;

  void Set(Vector2 Layout::*field, Vector2 value);
  Rect ParentRect() const;
  Vector2 AnchorPoint() const { return AnchorPointIn(ParentRect()); }
  Vector2 AnchorSpan() const { return AnchorSpanIn(ParentRect()); }
  Vector2 AnchorPointIn(const Rect& parent) const;
  Vector2 AnchorSpanIn(const Rect& parent) const;
  /// Sets the layout so that it gives the present position and size.
  void AdoptPlacement();
  /// Works out the position and rectangle again, here and wherever below they follow, and queues the size notices.
  void Resolve(Notices& resized);
  void ResolveChildren(Notices& resized);

  Layout layout_;
  Rect rect_{-50, -50, 100, 100};
};

inline RectTransform* Transform::AsRect() const {
  return isRect_ ? static_cast<RectTransform*>(const_cast<Transform*>(this)) : nullptr;
}

}  // namespace Engine
