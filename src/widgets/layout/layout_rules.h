#pragma once

#include "widgets/layout/layout_frame.h"

// Each kind of layout: its settings and what it does with them. The classic component and its entity twin derive from
// the same one.
namespace Engine {

/// One row or one column.
struct DirectionLayout {
  bool isVertical = false;
  float spacing = 0;
  bool reverseArrangement = false;
  /// The group sizes its children by their requests. Otherwise they keep their sizes.
  bool childControlWidth = true;
  bool childControlHeight = true;
  /// A child's scale counts towards the room that it takes.
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  /// Every child takes a share of the surplus.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  /// The flags by name, in the order of their stored bits.
  using Flag = std::pair<std::string_view, bool DirectionLayout::*>;
  static const std::array<Flag, 7> kFlags;

  LayoutRequest Measure(const LayoutFrame& frame, int axis) const;
  void Arrange(LayoutFrame& frame, int axis) const;

 private:
  bool ControlsSize(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  LayoutRequest GetChildSizes(const LayoutFrame& frame, const LayoutFrame::Child& child, int axis) const;
  float ScaleOf(const LayoutFrame::Child& child, int axis) const;
  void Place(LayoutFrame& frame, const LayoutFrame::Child& child, int axis, float position, float room) const;
};

/// Cells of one size.
struct GridLayout {
  enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis : uint8_t { Horizontal, Vertical };
  enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

  static inline const std::initializer_list<std::string_view> kCornerNames{"UpperLeft", "UpperRight", "LowerLeft",
                                                                           "LowerRight"};
  static inline const std::initializer_list<std::string_view> kAxisNames{"Horizontal", "Vertical"};
  static inline const std::initializer_list<std::string_view> kConstraintNames{"Flexible", "FixedColumnCount",
                                                                               "FixedRowCount"};

  Vector2 cellSize;
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  /// Below 1 it counts as 1.
  int32_t constraintCount = 0;

  LayoutRequest Measure(const LayoutFrame& frame, int axis) const;
  /// The horizontal step only sizes the cells; the vertical one places them on both axes.
  void Arrange(LayoutFrame& frame, int axis) const;

 private:
  /// How many cells a line along the axis has room or leave for.
  int Capacity(const LayoutFrame& frame, int axis) const;
  float Extent(int axis, int cells) const;
};

/// Left to right, wrapping into rows.
struct FlowLayout {
  enum class RowAnchor : uint8_t { Upper, Middle, Lower };

  Vector2 spacing;
  RowAnchor rowAlignment = RowAnchor::Upper;
  /// While the group's width is fitted to its content: where rows wrap, and the least width that it asks for.
  float workingRowWidth = 0;
  float minRowWidth = 0;
  /// Further indents, by row.
  std::span<const float> rowPadding;

  /// Kept up to date by the group.
  bool isWidthFitted = false;
  /// The width of the last row of the last pass: without its trailing spacing in a placing pass, with it in a measuring
  /// one. Rich text groups read it, and set it back to 0, to know what room the row has left.
  mutable float lastRowWidth = 0;

  LayoutRequest Measure(const LayoutFrame& frame, int axis) const;
  void Arrange(LayoutFrame& frame, int axis) const;

 private:
  /// Children `begin` to `end`, counted from the last one if the group fills from the bottom.
  struct Row {
    size_t index = 0;
    size_t begin = 0;
    size_t end = 0;
    float offset = 0;  ///< From the edge that the group fills from.
    float width = 0;
    float height = 0;
  };

  float MaxWidth(const LayoutFrame& frame) const;
  /// Gives the total height.
  template <class Visit>
  float ForEachRow(const LayoutFrame& frame, Visit visit) const;
  void LayoutRow(LayoutFrame& frame, const Row& row, int axis) const;
};

/// On a circle around the group's centre. Angles are in degrees.
struct RadialLayout {
  float distance = 0;
  float minAngle = 0;
  float maxAngle = 0;
  float startAngle = 0;

  /// Places every child of the transform, active or not.
  void CalculateRadial(const Transform& group) const;
};

/// Sizes given outright. They beat what the object's other components ask for; -1 has no say.
struct LayoutSizes {
  static constexpr int kPriority = 1;

  bool ignoreLayout = false;
  Vector2 minSize{-1, -1};
  Vector2 preferredSize{-1, -1};
  Vector2 flexibleSize{-1, -1};

  LayoutRequest Request(int axis) const { return {minSize[axis], preferredSize[axis], flexibleSize[axis]}; }

  /// For Fields and for the fields of entity records alike.
  template <class AnyFields>
  void DescribeSizes(AnyFields& f) {
    f.Field("ignoreLayout", ignoreLayout);
    f.Field("minWidth", minSize.x);
    f.Field("minHeight", minSize.y);
    f.Field("preferredWidth", preferredSize.x);
    f.Field("preferredHeight", preferredSize.y);
    f.Field("flexibleWidth", flexibleSize.x);
    f.Field("flexibleHeight", flexibleSize.y);
  }
};

/// Sizes a rectangle by what its own components ask for.
struct SizeFit {
  enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  FitMode Mode(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
  bool Fits(int axis) const { return Mode(axis) != FitMode::Unconstrained; }
  void Fit(RectTransform& rect, int axis, const LayoutRequest& request) const {
    rect.SetSizeKeepingAnchors(axis, Mode(axis) == FitMode::MinSize ? request.min : request.preferred);
  }

  template <class AnyFields>
  void DescribeModes(AnyFields& f) {
    f.Enum("horizontalFit", horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
    f.Enum("verticalFit", verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
  }
};

}  // namespace Engine
