#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/layout/layout_rules.h"

namespace Quorvel {

class ClassicNode;

/// The base of the entity layout groups. They work only in the node tree's passes.
class RGUILayoutGroup : public RGUICom, public LayoutFrame {
  ENGINE_OBJECT(RGUILayoutGroup, RGUICom);

 public:
  /// Asks for a new layout. Changing a setting does not.
  void UpdateLayoutGroup();
  /// Finds out which children take part.
  void CalcLayoutElementNodes();

  RectTransform* GroupRect() const override { return node ? node->rectTransform.Get() : nullptr; }
  LayoutRequest RequestOf(const Child& child, int axis) const override;
  LayoutRequest GetLayoutElementSize(int axis) override;
  void Release() override;

 protected:
  /// The groups differ in which axis they take first, and windows depend on that.
  template <class Rule>
  void MeasureBy(const Rule& rule, int firstAxis) {
    CalcLayoutElementNodes();
    for (int axis : {firstAxis, 1 - firstAxis}) totals_[axis] = rule.Measure(*this, axis);
  }
  template <class Rule>
  void ArrangeBy(const Rule& rule, int firstAxis) {
    for (int axis : {firstAxis, 1 - firstAxis}) rule.Arrange(*this, axis);
  }

 private:
  /// A child's own fitter has the last word.
  void OnChildSized(const Child& child) override;
};

/// Left, right, top and bottom, as one pooled vector.
void DescribePooledPadding(RecordFields& f, Padding& padding);

/// What the records of the groups share.
template <class Rule>
struct LayoutGroupItem {
  Padding padding;
  int32_t childAlignment = 0;
  Rule rule;

  template <class Group>
  void ApplyTo(Group& group) const {
    group.padding = padding;
    group.childAlignment = childAlignment;
    static_cast<Rule&>(group) = rule;
  }
};

/// A group that follows one rule, and whose settings are that rule's members.
template <class Rule, class Item>
class RGUIRuledGroup : public RGUILayoutGroup, public Rule {
 public:
  void ReadInPool(int index) override { Record<Item>(index).ApplyTo(*this); }
  void Release() override {
    static_cast<Rule&>(*this) = {};
    RGUILayoutGroup::Release();
  }
};

struct DirectionLayoutGroupItem : LayoutGroupItem<DirectionLayout> {
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

class RGUIDirectionLayoutGroup : public RGUIRuledGroup<DirectionLayout, DirectionLayoutGroupItem> {
  ENGINE_OBJECT(RGUIDirectionLayoutGroup, RGUILayoutGroup);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void OnCalcLayout() override { MeasureBy<DirectionLayout>(*this, 1); }
  void OnControlLayout() override { ArrangeBy<DirectionLayout>(*this, 1); }
};

struct GridLayoutGroupItem : LayoutGroupItem<GridLayout> {
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

class RGUIGridLayoutGroup : public RGUIRuledGroup<GridLayout, GridLayoutGroupItem> {
  ENGINE_OBJECT(RGUIGridLayoutGroup, RGUILayoutGroup);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void OnCalcLayout() override { MeasureBy<GridLayout>(*this, 0); }
  void OnControlLayout() override { ArrangeBy<GridLayout>(*this, 0); }
};

struct FlowLayoutGroup2Item : LayoutGroupItem<FlowLayout> {
  std::vector<float> rowPadding;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

class RGUIFlowLayoutGroup2 : public RGUIRuledGroup<FlowLayout, FlowLayoutGroup2Item> {
  ENGINE_OBJECT(RGUIFlowLayoutGroup2, RGUILayoutGroup);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void ReadInPool(int index) override;
  void OnCalcLayout() override;
  void OnControlLayout() override { ArrangeBy<FlowLayout>(*this, 0); }
};

struct RadialLayoutGroupItem : LayoutGroupItem<RadialLayout> {
  void Describe(RecordFields& f);
};

class RGUIRadialLayoutGroup : public RGUIRuledGroup<RadialLayout, RadialLayoutGroupItem> {
  ENGINE_OBJECT(RGUIRadialLayoutGroup, RGUILayoutGroup);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void OnControlLayout() override { CalculateRadial(*node->transform); }
};

}  // namespace Quorvel
