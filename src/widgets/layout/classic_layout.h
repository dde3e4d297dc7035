#pragma once

#include "widgets/layout/layout_rules.h"

namespace Engine {

class ContentSizeFitter;

/// Lays out classic objects before the canvases draw.
class LayoutRebuilder {
 public:
  /// Joins the classic widgets' update and lets archives hold the layout components. Calling it again is harmless.
  static void Install();

  /// Queues the outermost group of the unbroken chain above the rectangle, or else the rectangle itself.
  static void MarkLayoutForRebuild(RectTransform* rect);
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  /// The merged request of the object's active components.
  static LayoutRequest RequestOf(const SceneObject& object, int axis);
};

/// A classic component whose coming, going and changing calls for a new layout.
class LayoutComponent : public Component {
  ENGINE_OBJECT(LayoutComponent, Component);

 public:
  void SetDirty();

 private:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnParentChanged() override { SetDirty(); }
  void OnChildrenChanged() override { SetDirty(); }
  void OnRectSizeChanged() override { SetDirty(); }
};

class LayoutGroup : public LayoutComponent, public LayoutFrame, public ILayoutElement {
  ENGINE_OBJECT(LayoutGroup, LayoutComponent);

 public:
  /// The horizontal step, which comes first, also finds out which children take part.
  void CalcLayoutInput(int axis);
  virtual void SetLayout(int axis) = 0;

  RectTransform* GroupRect() const override;
  LayoutRequest RequestOf(const Child& child, int axis) const override;
  LayoutRequest GetLayoutRequest(int axis) override { return Totals(axis); }
  void Describe(Fields& f) override;

 protected:
  /// Before each axis is measured.
  virtual void PrepareMeasure(int /*axis*/) {}

 private:
  virtual LayoutRequest MeasureAxis(int axis) const = 0;
};

/// A group that follows one rule.
template <class Rule>
class RuledLayoutGroup : public LayoutGroup, public Rule {
 public:
  void SetLayout(int axis) override { Rule::Arrange(*this, axis); }

 private:
  LayoutRequest MeasureAxis(int axis) const override { return Rule::Measure(*this, axis); }
};

class DirectionLayoutGroup : public RuledLayoutGroup<DirectionLayout> {
  ENGINE_OBJECT(DirectionLayoutGroup, LayoutGroup);

 public:
  void Describe(Fields& f) override;
};

class HorizontalLayoutGroup : public DirectionLayoutGroup {
  ENGINE_OBJECT(HorizontalLayoutGroup, DirectionLayoutGroup);
};

class VerticalLayoutGroup : public DirectionLayoutGroup {
  ENGINE_OBJECT(VerticalLayoutGroup, DirectionLayoutGroup);

 public:
  VerticalLayoutGroup() { isVertical = true; }
};

class GridLayoutGroup : public RuledLayoutGroup<GridLayout> {
  ENGINE_OBJECT(GridLayoutGroup, LayoutGroup);

 public:
  void Describe(Fields& f) override;
};

/// Left to right, in rows that wrap. With a content size fitter that fits its width, rows wrap at `workingRowWidth`.
class FlowLayoutGroup2 : public RuledLayoutGroup<FlowLayout> {
  ENGINE_OBJECT(FlowLayoutGroup2, LayoutGroup);

 public:
  void SetRowPadding(std::vector<float> value);
  void Describe(Fields& f) override;

  /// The size fitter on the same object, found at the first measure.
  Ref<ContentSizeFitter> contentSizeFitter;

 protected:
  void PrepareMeasure(int axis) override;

 private:
  std::vector<float> rowPaddingStore_;
};

/// Call SetDirty after changing a size.
class LayoutElement : public LayoutComponent, public LayoutSizes, public ILayoutElement {
  ENGINE_OBJECT(LayoutElement, LayoutComponent);

 public:
  LayoutRequest GetLayoutRequest(int axis) override { return Request(axis); }
  int LayoutPriority() const override { return kPriority; }
  void Describe(Fields& f) override;
};

/// Keeps its rectangle at `aspectRatio` (width over height): one side follows the other, or the rectangle fits inside
/// its parent's or covers it, centred.
class AspectRatioFitter : public Component {
  ENGINE_OBJECT(AspectRatioFitter, Component);

 public:
  enum class AspectMode : int32_t { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

  AspectMode GetAspectMode() const { return aspectMode_; }
  void SetAspectMode(AspectMode mode);
  float AspectRatio() const { return aspectRatio_; }
  /// Nothing at or below zero, which no rectangle can have.
  void SetAspectRatio(float ratio);
  void Describe(Fields& f) override;

 private:
  void OnEnable() override { UpdateRect(); }
  void OnRectSizeChanged() override { UpdateRect(); }
  void OnParentChanged() override { UpdateRect(); }
  void UpdateRect();

  AspectMode aspectMode_ = AspectMode::None;
  float aspectRatio_ = 1;
};

class ContentSizeFitter : public LayoutComponent, public SizeFit {
  ENGINE_OBJECT(ContentSizeFitter, LayoutComponent);

 public:
  void Describe(Fields& f) override;
};

}  // namespace Engine
