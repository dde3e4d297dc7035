#pragma once

#include <array>
#include <limits>
#include <vector>

#include "platform/objects/rect_transform.h"
#include "widgets/graphics/data/layout_source.h"

// Layout runs in two passes. The first measures, children before parents; the second places, parents before children.
// Axis 0 is horizontal and 1 vertical, and places count from a group's upper left corner.
namespace Engine {

struct Padding {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;

  float Leading(int axis) const { return static_cast<float>(axis == 0 ? left : top); }
  float Total(int axis) const { return Leading(axis) + static_cast<float>(axis == 0 ? right : bottom); }

  void Describe(Fields& f);
};

/// Merges the requests of one object's components. For each of the three values the highest priority decides, and among
/// equals the largest value.
class LayoutRequestMerger {
 public:
  void Offer(const LayoutRequest& request, int priority);
  /// Zero where nobody had a say. Never prefers less than the minimum.
  LayoutRequest Merged() const { return {min_.value, std::max(min_.value, preferred_.value), flexible_.value}; }

 private:
  struct Best {
    float value = 0;
    int priority = std::numeric_limits<int>::min();

    void Offer(float offered, int offeredPriority);
  };

  Best min_, preferred_, flexible_;
};

/// The names of the child alignments, which run from left to right and then downwards.
inline const std::initializer_list<std::string_view> kChildAlignmentNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};

/// A group and the children that it arranges, as the rules of layout_rules.h see them. The classic groups and the
/// entity groups derive from it and say who takes part.
class LayoutFrame {
 public:
  struct Child {
    Ref<RectTransform> rect;  ///< A child without one is counted, but never placed.
    Ref<Object> owner;        ///< Whatever the group asks for the child's request.
  };

  // Changing either marks nothing dirty: it shows at the next layout.
  Padding padding;
  int32_t childAlignment = 0;

  /// As of the last measuring.
  const LayoutRequest& Totals(int axis) const { return totals_[axis]; }
  const std::vector<Child>& Children() const { return children_; }

  virtual RectTransform* GroupRect() const = 0;
  virtual LayoutRequest RequestOf(const Child& child, int axis) const = 0;
  Vector2 GroupSize() const { return GroupRect() ? GroupRect()->Size() : Vector2{}; }

  /// 0 at the left or top, 1 at the right or bottom.
  float GetAlignmentOnAxis(int axis) const {
    return 0.5f * static_cast<float>(axis == 0 ? childAlignment % 3 : childAlignment / 3);
  }
  /// Where content of that size begins.
  float GetStartOffset(int axis, float requiredSpace) const;

  /// Puts a child's near edge at `position`, and gives it that size unless the size is its own to keep.
  void SetChildAlongAxis(const Child& child, int axis, float position, std::optional<float> size, float scale = 1);

 protected:
  ~LayoutFrame() = default;
  virtual void OnChildSized(const Child&) {}

  std::vector<Child> children_;
  std::array<LayoutRequest, 2> totals_{{{0, 0, 0}, {0, 0, 0}}};
};

}  // namespace Engine
