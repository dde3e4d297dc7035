/*
 * Gives the entity layout groups their children, their records and their inspector rows, while the
 * arithmetic stays in the rule each group inherits. In a pass, OnCalcLayout collects the children
 * and stores totals per axis, and OnControlLayout then places those same children, so measuring
 * has to come first. The records are described in two forms, a readable source form and a packed
 * pooled one, and each Describe serves both reading and writing. That is why values are packed,
 * passed to the field and unpacked again.
 */
#include "ui/layout/rgui_layout_groups.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "ui/layout/rgui_layout_element.h"
#include "widgets/layout/classic_layout.h"

namespace Quorvel {
namespace {

// The cast is unchecked and relies on CalcLayoutElementNodes, which stores an RGUINode as the
// owner. The result can be null.
RGUINode* NodeOf(const LayoutFrame::Child& child) { return static_cast<RGUINode*>(child.owner.Get()); }

}  // namespace

void DescribePooledPadding(RecordFields& f, Padding& padding) {
  // The factor turns the whole numbers into floats, because braces do not accept an int where a
  // float is needed.
  Vector4 sides{1.0f * padding.left, 1.0f * padding.right, 1.0f * padding.top, 1.0f * padding.bottom};
  f.VectorId<int32_t>("padding", sides);
  padding = {Math::ToInt(sides.x), Math::ToInt(sides.y), Math::ToInt(sides.z), Math::ToInt(sides.w)};
}

void RGUILayoutGroup::UpdateLayoutGroup() { RGUINodeTree::OnLayoutChange(node); }

// Rebuilds the list from nothing on every measure. An inactive group ends up with no children, so
// its rule measures an empty list.
void RGUILayoutGroup::CalcLayoutElementNodes() {
  children_.clear();
  if (!IsActiveAndEnabled()) return;
  // One scratch list shared by all groups to save allocations. Its contents last only until the
  // next call, so nothing may keep a reference to it, and the loop must not start another group's
  // collection.
  static std::vector<RGUINode*> orderlyChildNods;
  node->GetOrderlyNodeList(orderlyChildNods);
  for (RGUINode* child : orderlyChildNods) {
    // An inactive child still takes part if it carries ForceLayoutElement.
    if (!child->IsActive() && !child->HasFlag(RGUINodeFlag::ForceLayoutElement)) continue;
    const auto* element = child->GetCom<RGUILayoutElement>(ComType::LayoutElement);
    // A child without a layout element takes part; only an element that says so takes it out.
    if (element && element->ignoreLayout) continue;
    children_.push_back({child->rectTransform, child});
    child->SetFlag(RGUINodeFlag::LayoutGroupChild);
  }
}

// Asks the child's whole component block, not one component, so its texts, elements and nested
// groups can all have a say. A child whose node is gone asks for a default request.
LayoutRequest RGUILayoutGroup::RequestOf(const Child& child, int axis) const {
  const RGUINode* owner = NodeOf(child);
  return owner ? owner->comBlock->GetBlockLayoutElementSize(axis) : LayoutRequest{};
}

// Answers from the totals of the last measure and measures nothing itself, so a parent that asks
// before this group's OnCalcLayout sees old numbers.
LayoutRequest RGUILayoutGroup::GetLayoutElementSize(int axis) { return Totals(axis); }

// Runs after the group has sized the child, so a fitter on the child overrides that size on the
// axes it fits.
void RGUILayoutGroup::OnChildSized(const Child& child) {
  const RGUINode* owner = NodeOf(child);
  if (auto* fitter = owner ? owner->GetCom<RGUIContentSizeFitter>(ComType::ContentSizeFitter) : nullptr)
    fitter->OnCalcLayout();
}

// Clears the children and totals along with the settings, so a group that is used again does not
// report the sizes of its former node. RGUIRuledGroup resets the rule and then calls this.
void RGUILayoutGroup::Release() {
  padding = {};
  childAlignment = 0;
  children_.clear();
  totals_.fill({0, 0, 0});
}

void DirectionLayoutGroupItem::Describe(RecordFields& f) {
  DescribePooledPadding(f, padding);
  f.Field("spacing", rule.spacing);
  f.OpenEnum("childAlignment", childAlignment, kChildAlignmentNames);
  if (f.IsSource()) {
    for (const auto& [name, flag] : DirectionLayout::kFlags) f.Field(name, rule.*flag);
  } else {
    // The pooled form keeps the flags in one integer, bit n being entry n of kFlags. With the
    // first and third set, bits is 1 | 4 = 5, and reading 5 sets those two and clears the others.
    // The order of kFlags is therefore part of the stored format: moving an entry changes the
    // meaning of existing records.
    int32_t bits = 0;
    for (size_t bit = 0; bit < DirectionLayout::kFlags.size(); ++bit)
      bits |= rule.*DirectionLayout::kFlags[bit].second << bit;
    f.Field("booFlag", bits);
    for (size_t bit = 0; bit < DirectionLayout::kFlags.size(); ++bit)
      rule.*DirectionLayout::kFlags[bit].second = bits >> bit & 1;
  }
  f.Field("isVertical", rule.isVertical);
}

void DirectionLayoutGroupItem::ToClassic(ClassicNode& node) const {
  // One entity group stands for two classic ones. The branches call ApplyTo separately because the
  // two Add calls return unrelated types.
  rule.isVertical ? ApplyTo(node.Add<VerticalLayoutGroup>()) : ApplyTo(node.Add<HorizontalLayoutGroup>());
}

void GridLayoutGroupItem::Describe(RecordFields& f) {
  DescribePooledPadding(f, padding);
  if (f.IsSource()) {
    f.Field("cellSize", rule.cellSize);
    f.Field("spacing", rule.spacing);
  } else {
    // Cell size goes in x and y, spacing in z and w: cells of 100 by 80 with gaps of 10 and 5
    // become (100, 80, 10, 5).
    Vector4 both{rule.cellSize.x, rule.cellSize.y, rule.spacing.x, rule.spacing.y};
    f.VectorId<int32_t>("cellSizeAndSpacing", both);
    rule.cellSize = both.XY();
    rule.spacing = {both.z, both.w};
  }
  f.Enum("startCorner", rule.startCorner, GridLayout::kCornerNames);
  f.Enum("startAxis", rule.startAxis, GridLayout::kAxisNames);
  f.OpenEnum("childAlignment", childAlignment, kChildAlignmentNames);
  f.Enum("constraint", rule.constraint, GridLayout::kConstraintNames);
  // Goes through 16 bits, so a count has to fit an int16_t.
  f.As<int16_t>("constraintCount", rule.constraintCount);
}

void GridLayoutGroupItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<GridLayoutGroup>()); }

void FlowLayoutGroup2Item::Describe(RecordFields& f) {
  if (f.IsSource()) {
    f.Field("spacing", rule.spacing);
  } else {
    // Only x and y are used; the other two stay at their defaults.
    Vector4 pooled{rule.spacing.x, rule.spacing.y};
    f.VectorId<int32_t>("spacing", pooled);
    rule.spacing = pooled.XY();
  }
  f.Enum("rowAlignment", rule.rowAlignment, {"Upper", "Middle", "Lower"});
  f.OpenEnum("childAlignment", childAlignment, kChildAlignmentNames);
  f.Field("workingRowWidth", rule.workingRowWidth);
  f.Field("minRowWidth", rule.minRowWidth);
  f.Array<int16_t>("rowPadding", rowPadding, [&f](float& indent) { f.Field({}, indent); });
  f.IsSource() ? DescribePooledPadding(f, padding) : f.Field("padding", padding);
}

// ApplyTo covers the padding, the alignment and the rule. The row paddings lie outside those and
// need their own call.
void FlowLayoutGroup2Item::ToClassic(ClassicNode& node) const {
  auto& group = node.Add<FlowLayoutGroup2>();
  ApplyTo(group);
  group.SetRowPadding(rowPadding);
}

// The base copies what all groups share, which leaves out rowPadding, so the record is read a
// second time for it.
void RGUIFlowLayoutGroup2::ReadInPool(int index) {
  RGUIRuledGroup::ReadInPool(index);
  rowPadding = Record<FlowLayoutGroup2Item>(index).rowPadding;
}

// The fitter is looked up on every pass, before measuring, because the rule reads isWidthFitted
// while it measures. Height is measured first here, although OnControlLayout arranges the width
// first.
void RGUIFlowLayoutGroup2::OnCalcLayout() {
  const auto* fitter = GetCom<RGUIContentSizeFitter>(ComType::ContentSizeFitter);
  isWidthFitted = fitter && fitter->Fits(0);
  MeasureBy<FlowLayout>(*this, 1);
}

// Padding and child alignment are inherited by the item but not described, so they keep their
// defaults for this group.
void RadialLayoutGroupItem::Describe(RecordFields& f) {
  f.Field("distance", rule.distance);
  f.Field("minAngle", rule.minAngle);
  f.Field("maxAngle", rule.maxAngle);
  f.Field("startAngle", rule.startAngle);
}

void RGUIGridLayoutGroup::GetInspectorInfo(InspectorRows& rows) const {
  // These three lists are indexed by the enum's number and must keep its order.
  constexpr std::string_view kCorners[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
  constexpr std::string_view kAxes[] = {"Horizontal", "Vertical"};
  constexpr std::string_view kConstraints[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
  rows.Padding("padding", padding);
  rows.Vector2("cellSize", cellSize);
  rows.Vector2("spacing", spacing);
  rows.Enum("startCorner", EnumName(kCorners, static_cast<int>(startCorner)));
  rows.Enum("startAxis", EnumName(kAxes, static_cast<int>(startAxis)));
  rows.Enum("childAlignment", TextAnchorName(static_cast<TextAnchor>(childAlignment)));
  rows.Enum("constraint", EnumName(kConstraints, static_cast<int>(constraint)));
}

void RGUIDirectionLayoutGroup::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("vertical", isVertical);
  rows.Padding("padding", padding);
  rows.Float("spacing", spacing);
  rows.Enum("childAlignment", TextAnchorName(static_cast<TextAnchor>(childAlignment)));
  rows.Toggle("reverseArrangement", reverseArrangement);
  rows.Toggle("childControlWidth", childControlWidth);
  rows.Toggle("childControlHeight", childControlHeight);
  rows.Toggle("childScaleWidth", childScaleWidth);
  rows.Toggle("childScaleHeight", childScaleHeight);
  rows.Toggle("childForceExpandWidth", childForceExpandWidth);
  rows.Toggle("childForceExpandHeight", childForceExpandHeight);
}

void RGUIFlowLayoutGroup2::GetInspectorInfo(InspectorRows& rows) const {
  constexpr std::string_view kAnchors[] = {"Upper", "Middle", "Lower"};
  rows.Vector2("spacing", spacing);
  rows.Enum("rowAlignment", EnumName(kAnchors, static_cast<int>(rowAlignment)));
  rows.Enum("childAlignment", TextAnchorName(static_cast<TextAnchor>(childAlignment)));
  rows.Float("workingRowWidth", workingRowWidth);
  rows.Float("minRowWidth", minRowWidth);
  // Shown as one line with spaces between: 1.5 and 2.5 read "1.5 2.5".
  rows.Label("rowPadding", fmt::format("{}", fmt::join(rowPadding, " ")));
  rows.Padding("padding", padding);
}

void RGUIRadialLayoutGroup::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("distance", distance);
  rows.Float("minAngle", minAngle);
  rows.Float("maxAngle", maxAngle);
  rows.Float("startAngle", startAngle);
}

}  // namespace Quorvel
