#pragma once

#include "platform/objects/behaviour.h"
#include "widgets/controls/logic/pointer/click_helpers.h"
#include "widgets/graphics/graphic.h"

namespace Engine {
class PolygonCollider2D;
}

namespace Velmora {

/// Hands the pointer events of its object on to the first object under it, so that an overlay can react to a touch
/// without swallowing it. A pass that comes back to the same component ends there.
class PassEvent : public Behaviour, public EventHandler {
  ENGINE_OBJECT(PassEvent, Behaviour);

 public:
  /// Runs `kind` with the same event on the first object under the pointer that is not the one it is over, and on
  /// that object only.
  void PassEventDown(PointerEvent& event, EventKind kind) { passer_.PassEventDown(event, kind); }

 protected:
  void PassClick(PointerEvent& event) { passer_.PassClick(event); }

 private:
  EventPasser passer_;
};

/// Passes a click on as a submit and then the click.
class PassPointerClickEvent : public PassEvent {
  ENGINE_OBJECT(PassPointerClickEvent, PassEvent);

 public:
  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override { PassClick(event); }
};

class PassPointerDownEvent : public PassEvent {
  ENGINE_OBJECT(PassPointerDownEvent, PassEvent);

 public:
  EventKinds HandledEvents() const override { return {EventKind::PointerDown}; }
  void OnPointerDown(PointerEvent& event) override { PassEventDown(event, EventKind::PointerDown); }
};

class PassPointerUpEvent : public PassEvent {
  ENGINE_OBJECT(PassPointerUpEvent, PassEvent);

 public:
  EventKinds HandledEvents() const override { return {EventKind::PointerUp}; }
  void OnPointerUp(PointerEvent& event) override { PassEventDown(event, EventKind::PointerUp); }
};

/// Passes a drag on, from its first hint to its end, so that the object below is dragged as well.
class PassDragEvent : public PassEvent {
  ENGINE_OBJECT(PassDragEvent, PassEvent);

 public:
  EventKinds HandledEvents() const override {
    return {EventKind::InitializePotentialDrag, EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag};
  }
  void OnInitializePotentialDrag(PointerEvent& event) override {
    PassEventDown(event, EventKind::InitializePotentialDrag);
  }
  void OnBeginDrag(PointerEvent& event) override { PassEventDown(event, EventKind::BeginDrag); }
  void OnDrag(PointerEvent& event) override { PassEventDown(event, EventKind::Drag); }
  void OnEndDrag(PointerEvent& event) override { PassEventDown(event, EventKind::EndDrag); }
};

/// Draws nothing and catches the pointer over its whole rectangle.
class UIBlock : public Graphic, public ICanvasRaycastFilter {
  ENGINE_OBJECT(UIBlock, Graphic);

 public:
  bool IsRaycastLocationValid(Vector2, const Camera*) override { return true; }

 protected:
  void OnCreate() override;
  void OnPopulateMesh(VertexWriter& stream) override;
};

/// Draws nothing and catches the pointer only inside the 2D polygon collider of its object.
class UIBlockPolygon : public UIBlock {
  ENGINE_OBJECT(UIBlockPolygon, UIBlock);

 public:
  /// Found on first need and then kept.
  PolygonCollider2D* Polygon();
  /// A point the collider does not cover, or one off the rectangle's plane, is refused; so is every point while the
  /// object has no collider, with a logged error.
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) override;

 private:
  Ref<PolygonCollider2D> polygon_;
};

}  // namespace Velmora
