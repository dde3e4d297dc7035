#pragma once

#include "widgets/layout/layout_rules.h"
#include "widgets/scrolling/scroll_rect_logic.h"

namespace Engine {

struct LoopScrollSettings {
  bool isVertical = false;
  /// Comes to rest on whole children.
  bool isPage = false;
  float snapTweenTime = 0.2f;
  /// A list that was let go snaps once it is slower than this, in units a second.
  float startSnapSpeed = 400;
  /// A child's length in a horizontal and in a vertical list.
  Vector2 prefabSize;
};

/// A carousel without ends: the child that leaves the view on one side is put back on the other, and filled with the
/// next item. Item indexes run on for ever, also below zero.
class LoopScrollLogic : public LoopScrollSettings, public EventHandler {
 public:
  using FlushAction = std::function<void(SceneObject* child, int index)>;
  static constexpr float kDefaultMoveTime = 0.3f;

  /// Replaces the one who fills the children.
  void AddFlushListener(FlushAction action) { state_.flushAction = std::move(action); }
  void FlushAllChild();

  /// Tweens the normalised position by that many children, a part of one too, and then calls back. Nothing without
  /// a scroll area, nor while the shell refuses moves. A move whose shell kills it on the way does not call back.
  void Move(float stepCount = 1, float duration = kDefaultMoveTime, std::function<void()> callback = nullptr);
  /// Tweens to the nearest whole child, if the list pages.
  void Snap();
  /// The normalised position of the whole child nearest the present one; the present one while there are none.
  float GetNearestPagePos() const;
  /// The viewport's size along the axis.
  float GetViewSize() const;
  /// One child and its gap in normalised units; 0 while there are none.
  float GetSingleChildNormalizePos() const;

  /// The number of item copies, which places the index of a child moved to the end.
  int ChildCount() const { return state_.childCount; }
  void SetChildCount(int count) { state_.childCount = count; }
  /// The item objects in display order, the first at the top or left.
  std::vector<SceneObject*> GoLinkedList() const;
  void SetGoLinkedList(const std::vector<SceneObject*>& children);

  EventKinds HandledEvents() const override { return {EventKind::BeginDrag, EventKind::EndDrag}; }
  void OnBeginDrag(PointerEvent&) override;
  void OnEndDrag(PointerEvent&) override;

 protected:
  virtual ~LoopScrollLogic() = default;

  /// Active and enabled.
  virtual bool IsLoopLive() const = 0;
  /// Whether a programmed move may start now.
  virtual bool MayMove() const = 0;
  /// Null without a template.
  virtual SceneObject* CreateChild(RectTransform& loopRoot) = 0;
  /// The children have changed places.
  virtual void MarkLayoutChanged(RectTransform& loopRoot) = 0;

  /// `group` is that of the rectangle that is to hold the children, which lies in the scroll view's content.
  void SetUpLoop(ScrollRectLogic& scrollRect, const LayoutFrame& group, DirectionLayout& rule);
  void UpdateLoop();
  /// Ends the running moves without their callbacks.
  void KillMoves();
  /// Kills the moves and forgets everything.
  void ResetLoop();

 private:
  struct State {
    FlushAction flushAction;
    Facet<ScrollRectLogic> scrollRect;
    Ref<RectTransform> loopRoot;
    /// In display order.
    std::vector<Ref<SceneObject>> children;
    int childCount = 0;
    int firstGoIndex = 0;
    /// The content's length less the view's.
    float moveDistance = 0;
    /// Between two children, from the layout group.
    float spacing = 0;

    float lastPos = 0;
    float speed = 0;
    float lastCalSpeedTime = 0;
    bool needSnap = false;
    bool isDragging = false;
    bool isRecentring = false;
    std::vector<Ref<Tween>> moves;
  };

  int Axis() const { return isVertical ? 1 : 0; }
  float GetChildSize() const { return prefabSize[Axis()]; }
  /// From one child to the next: the child and the gap after it. Recycling and paging step by this, so that the
  /// children stay put and pages land on them when the layout leaves gaps.
  float Pitch() const {
    const float pitch = GetChildSize() + state_.spacing;
    return pitch > 0 ? pitch : GetChildSize();
  }
  bool HasChildren() const;
  void InitContnet(float spacing, const Padding& padding);
  void Recentre();
  void RotateChildren(bool isForward);
  void FlushItem(Ref<SceneObject> child, int index);
  void SampleSpeed();

  State state_;
};

}  // namespace Engine
