#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/layout/layout_rules.h"

namespace Quorvel {

class ClassicNode;

struct LayoutElementItem : LayoutSizes {
  void Describe(RecordFields& f) { DescribeSizes(f); }
  void ToClassic(ClassicNode& node) const;
};

/// Gives a node its layout sizes outright, or takes it out of its parent's layout.
class RGUILayoutElement : public RGUICom, public LayoutSizes {
  ENGINE_OBJECT(RGUILayoutElement, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  // Each asks for a new layout if the value is a new one.
  void SetMinWidth(float value) { Set(minSize.x, value); }
  void SetMinHeight(float value) { Set(minSize.y, value); }
  void SetPreferredWidth(float value) { Set(preferredSize.x, value); }
  void SetPreferredHeight(float value) { Set(preferredSize.y, value); }
  void SetFlexibleWidth(float value) { Set(flexibleSize.x, value); }
  void SetFlexibleHeight(float value) { Set(flexibleSize.y, value); }
  void SetDirty();

  void ReadInPool(int index) override { static_cast<LayoutSizes&>(*this) = Record<LayoutElementItem>(index); }
  void Release() override { static_cast<LayoutSizes&>(*this) = {}; }
  LayoutRequest GetLayoutElementSize(int axis) override { return Request(axis); }
  int GetLayoutPriority() const override { return kPriority; }

 private:
  void Set(float& size, float value) {
    if (std::exchange(size, value) != value) SetDirty();
  }
};

struct ContentSizeFitterItem : SizeFit {
  void Describe(RecordFields& f) { DescribeModes(f); }
  void ToClassic(ClassicNode& node) const;
};

/// Sizes its node to its content. List it after the node's layout group, or it sees that group's last totals.
class RGUIContentSizeFitter : public RGUICom, public SizeFit {
  ENGINE_OBJECT(RGUIContentSizeFitter, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void SetDirty();
  void HandleSelfFittingAlongAxis(int axis);

  void ReadInPool(int index) override { static_cast<SizeFit&>(*this) = Record<ContentSizeFitterItem>(index); }
  void Release() override { static_cast<SizeFit&>(*this) = {}; }
  void OnEnableInNodeTree() override { SetDirty(); }
  void OnCalcLayout() override;
};

}  // namespace Quorvel
