#pragma once

#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/script/script_value.h"
#include "widgets/controls/logic/pointer/click_helpers.h"

namespace Engine {

/// Makes a widget draggable and a drop target for the scripts. While dragged it is lifted above everything else and
/// follows the pointer; at the end it may go back to where it started.
class UIDrag : public Behaviour, public EventHandler {
  ENGINE_OBJECT(UIDrag, Behaviour);

 public:
  using DropCallBackAction = Listeners<const ScriptValue&, SceneObject*>;
  /// Above every other interface element while dragged.
  static constexpr int kLiftedSortingOrder = 32767;

  void SetDragData(ScriptValue data) { dragData_ = std::move(data); }
  const ScriptValue& GetDragData() const { return dragData_; }
  void SetIsCanDrag(bool on) { isCanDrag_ = on; }
  void SetIsCanDrop(bool on) { isCanDrop_ = on; }
  void SetIsResumePos(bool on) { isResumePos_ = on; }

  Listeners<>& BeginDragCallback() { return beginDragCallback_; }
  Listeners<>& EndDragCallback() { return endDragCallback_; }
  DropCallBackAction& DropCallback() { return dropCallback_; }

  EventKinds HandledEvents() const override {
    return {EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag, EventKind::Drop};
  }
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnDrop(PointerEvent& event) override;
  /// Goes back to the start of the drag, if asked to and one was recorded, and drops the lifting canvas.
  void Resume();

 private:
  bool isCanDrag_ = false;
  bool isCanDrop_ = false;
  bool isResumePos_ = true;
  ScriptValue dragData_;
  Listeners<> beginDragCallback_;
  Listeners<> endDragCallback_;
  DropCallBackAction dropCallback_;
  /// Zero for none recorded.
  Vector3 orginalPos_;
};

/// Passes a click through to the widget underneath, as a submit and then the click.
class PenetratEvent : public Behaviour, public EventHandler {
  ENGINE_OBJECT(PenetratEvent, Behaviour);

 public:
  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override { passer_.PassClick(event); }

 private:
  EventPasser passer_;
};

/// Brings a widget in front of its siblings while it is pressed and the pointer is over it.
class PressActivator : public Behaviour, public EventHandler {
  ENGINE_OBJECT(PressActivator, Behaviour);

 public:
  EventKinds HandledEvents() const override {
    return {EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerEnter, EventKind::PointerExit};
  }
  void OnPointerDown(PointerEvent&) override;
  void OnPointerUp(PointerEvent&) override;
  void OnPointerEnter(PointerEvent&) override;
  void OnPointerExit(PointerEvent&) override;

  void Describe(Fields& f) override;

  bool is_click = false;
  /// The number of siblings; 0 takes the parent's child count at the start.
  int count = 0;
  int real_index = 0;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void ToFront();
  void ToPlace();
};

}  // namespace Engine
