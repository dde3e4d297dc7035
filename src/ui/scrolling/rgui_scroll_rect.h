#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/scrolling/scroll_rect_logic.h"

namespace Quorvel {

struct RGUIScrollRectItem {
  ScrollSettings settings = ScrollSettings::Usual();
  LinkId content = kNoLink;
  LinkId viewport = kNoLink;
  LinkId horizontalScrollbar = kNoLink;
  LinkId verticalScrollbar = kNoLink;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The scroll view of entity windows, on which all their lists sit.
class RGUIScrollRect : public RGUICom, public ScrollRectLogic {
  ENGINE_OBJECT(RGUIScrollRect, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Its late update, and that of the lists, follows those of ordinary components.
  static constexpr int kLateUpdatePriority = 1;

  RGUINode* GetContentNode() const;
  RectTransform* OwnRect() const override { return node ? node->rectTransform.Get() : nullptr; }

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnLateUpdate() override { StepScrolling(); }
  void OnControlLayout() override { LayOutScrollbars(); }

 private:
  bool IsScrollLive() const override { return IsActiveAndEnabled(); }
  void RebuildContentLayout() override;

  const RGUIScrollRectItem* item_ = nullptr;
};

}  // namespace Quorvel
