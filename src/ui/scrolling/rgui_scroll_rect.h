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

  /// The content's node, as linked.
  RGUINode* contentNode = nullptr;

  RGUINode* GetContentNode() const { return contentNode; }
  RectTransform* GetContent() const { return m_Content.Get(); }
  void SetContent(RectTransform* content) { m_Content = content; }
  RectTransform* GetViewPort() const { return m_Viewport.Get(); }
  Vector2 GetVelocity() const { return m_Velocity; }
  void SetVelocity(Vector2 velocity) { m_Velocity = velocity; }
  void SetHorizontal(bool value) { horizontal = value; }
  void SetVertical(bool value) { vertical = value; }
  void SetMovementType(MovementType value) { movementType = value; }
  void SetInertia(bool value) { inertia = value; }
  bool GettInertia() const { return inertia; }

  /// The content is larger than the view on that axis, by more than a hundredth.
  bool hScrollingNeeded() const { return IsScrollingNeeded(0); }
  bool vScrollingNeeded() const { return IsScrollingNeeded(1); }
  /// The setters that the scrollbars call back.
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  /// Called from the late update with the normalised position, whenever the content or the view has changed.
  ListenerId AddListener(std::function<void(Vector2)> callback) { return OnValueChanged().Add(std::move(callback)); }
  void RemoveListener(ListenerId listener) { OnValueChanged().Remove(listener); }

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
