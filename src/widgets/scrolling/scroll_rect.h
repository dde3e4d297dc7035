#pragma once

#include "platform/objects/behaviour.h"
#include "widgets/scrolling/scroll_rect_logic.h"

namespace Engine {

class Scrollbar;

/// The classic scroll area.
class ScrollRect : public Behaviour, public ScrollRectLogic {
  ENGINE_OBJECT(ScrollRect, Behaviour);

 public:
  ScrollRect() { static_cast<ScrollSettings&>(*this) = Usual(); }

  /// Taken up when the scroll area is enabled.
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;

  RectTransform* OwnRect() const override;
  void Describe(Fields& f) override;

 private:
  void OnEnable() override;
  void OnDisable() override { StopScrolling(); }
  void OnRectSizeChanged() override { laidOutFor_.reset(); }
  void OnLateUpdate() override;

  bool IsScrollLive() const override;
  void RebuildContentLayout() override;

  /// The content's size at the last layout, while that layout holds.
  std::optional<Vector2> laidOutFor_;
};

}  // namespace Engine
