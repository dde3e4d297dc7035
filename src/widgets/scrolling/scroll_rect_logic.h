#pragma once

#include <array>

#include "widgets/controls/logic/values/scrollbar_logic.h"

// The classes of this folder hold what scroll views and long lists do, once, for the classic widgets and the entity
// components to derive from. Axis 0 is horizontal and 1 vertical.
namespace Engine {

class SceneObject;
class Tween;

/// What happens at the content's edges.
enum class MovementType : int32_t { Unrestricted, Elastic, Clamped };
inline const std::initializer_list<std::string_view> kMovementTypeNames{"Unrestricted", "Elastic", "Clamped"};

enum class ScrollbarVisibility : int32_t { Permanent, AutoHide, AutoHideAndExpandViewport };
inline const std::initializer_list<std::string_view> kScrollbarVisibilityNames{"Permanent", "AutoHide",
                                                                               "AutoHideAndExpandViewport"};

/// How a scroll view moves. As they stand here, it does not.
struct ScrollSettings {
  bool horizontal = false;
  bool vertical = false;
  MovementType movementType = MovementType::Unrestricted;
  /// About how many seconds the way back from beyond an edge takes.
  float elasticity = 0;
  bool inertia = false;
  /// The share of its speed that a glide has left after a second.
  float decelerationRate = 0;
  /// Stored only: the wheel does not scroll.
  float scrollSensitivity = 0;
  ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;

  /// For whatever a source file leaves out.
  static constexpr ScrollSettings Usual() { return {true, true, MovementType::Elastic, 0.1f, true, 0.135f, 1}; }

  bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
  void ScrollOnly(int axis) { horizontal = !(vertical = axis == 1); }
};

/// Moves a content rectangle inside a view: with the pointer, then gliding, and back from beyond the edges.
class ScrollRectLogic : public ScrollSettings, public EventHandler {
 public:
  Ref<RectTransform> m_Content;
  Ref<RectTransform> m_Viewport;
  /// In the view's units a second.
  Vector2 m_Velocity;

  /// The viewport, or without one the component's own rectangle.
  RectTransform* ViewRect() const { return m_Viewport ? m_Viewport.Get() : OwnRect(); }
  virtual RectTransform* OwnRect() const = 0;

  /// 0 at the left or bottom end and 1 at the other, or beyond while the content is pulled past an edge.
  float GetNormalizedPosition(int axis);
  Vector2 NormalizedPosition() { return {GetNormalizedPosition(0), GetNormalizedPosition(1)}; }
  /// Moves the content at once and ends its glide on that axis, unless it is there already.
  void SetNormalizedPosition(float value, int axis);
  void SetNormalizedPosition(Vector2 value);
  /// Tweens the normalised position. Once the scroll view is gone the steps do nothing, but `complete` is still called.
  Tween& DoPosition(int axis, float from, float to, float duration, std::function<void(Tween&)> complete);

  /// Whether the content was larger than the view when they were last measured.
  bool IsScrollingNeeded(int axis) const;
  /// Called from the late update, with the normalised position, when the content or the view has moved or changed size.
  Listeners<Vector2>& OnValueChanged() { return valueChangedEvent_; }
  /// For a list that has moved the content by that much to loop: a drag carries on from the new place.
  void ShiftDrag(Vector2 distance) { state_.contentStartPosition += distance; }

  EventKinds HandledEvents() const override {
    return {EventKind::InitializePotentialDrag, EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag};
  }
  void OnInitializePotentialDrag(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

 protected:
  virtual ~ScrollRectLogic() = default;

  /// Active and enabled.
  virtual bool IsScrollLive() const = 0;
  virtual void RebuildContentLayout() = 0;

  void SetScrollbar(int axis, Facet<ScrollbarLogic> scrollbar, SceneObject* object);
  /// From these to StopScrolling the scrollbars move the content.
  void StartScrolling();
  void StopScrolling();
  /// Once a frame, late.
  void StepScrolling();
  /// Makes room for the scrollbars that take it only when they show.
  void LayOutScrollbars();
  void ResetScrolling();

 private:
  /// By its corners: a centre and a size would lose the near edge of a very long list to rounding.
  struct Box {
    Vector2 min;
    Vector2 max;

    float Size(int axis) const { return max[axis] - min[axis]; }
    bool operator==(const Box&) const = default;
  };

  struct Bar {
    Facet<ScrollbarLogic> scrollbar;
    Ref<SceneObject> object;
  };

  struct State {
    /// In the view's local space. Content that is smaller than the view counts as that large.
    Box view, content;
    /// What the listeners last saw.
    Box prevView, prevContent;
    Vector2 prevPosition;
    Vector2 pointerStartLocalCursor;
    Vector2 contentStartPosition;
    bool isDragging = false;
    bool isUpdatingScrollbars = false;
    std::array<Bar, 2> bars;
  };

  void UpdateBounds();
  Box MeasureContent(const RectTransform& view) const;
  /// How far the content, once moved by `delta`, would have to go back to respect the edges.
  Vector2 CalculateOffset(Vector2 delta) const;
  std::optional<Vector2> LocalCursor(const PointerEvent& event) const;
  void SetContentAnchoredPosition(Vector2 position);
  /// Gives the offset that the scrollbars are to show.
  Vector2 Glide(Vector2 offset, float deltaTime);
  void ReportChange(Vector2 offset);

  ScrollbarVisibility VisibilityOf(int axis) const;
  RectTransform* BarRect(int axis) const;
  bool ExpandsViewport(int axis) const;
  void FitViewToScrollbars(RectTransform& view);
  void UpdateScrollbars(Vector2 offset);
  void UpdateScrollbarVisibility();

  State state_;
  Listeners<Vector2> valueChangedEvent_;
};

}  // namespace Engine
