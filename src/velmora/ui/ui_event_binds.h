#pragma once

#include "platform/input/events/events.h"
#include "platform/objects/behaviour.h"
#include "velmora/ui/ui_event_table.h"

namespace Engine {
class Dropdown;
class InputField;
class Selectable;
class Slider;
class Toggle;
}  // namespace Engine

namespace Velmora {

/// The base of the components that turn a control's notifications into named events of a window's table. The table is
/// fixed when the bind wakes: the stored one, or else the nearest on or above its object.
class UIEventBind : public Behaviour {
  ENGINE_OBJECT(UIEventBind, Behaviour);

 public:
  UIEventTable* EventTable() const { return tableInUse_.Get(); }
  std::shared_ptr<Signal> FindEvent(std::string_view eventName) const;

  void Describe(Fields& f) override;

 protected:
  /// One event that a bind raises. A signal once found is kept; a missing one is looked for again at every use.
  struct EventSlot {
    std::weak_ptr<Signal> signal;
    bool found = false;

    void Raise(const UIEventBind& bind, std::string_view eventName, std::span<const SignalArgument> args = {});
  };

  void OnCreate() override { RefreshEventTable(); }

 private:
  void RefreshEventTable();

  Ref<UIEventTable> eventTable_;
  Ref<UIEventTable> tableInUse_;
};

/// The pointer binds: each raises its one event while its object's selectable, if it has one, is interactable by its
/// own flag.
class UIEventBindPointer : public UIEventBind, public EventHandler {
  ENGINE_OBJECT(UIEventBindPointer, UIEventBind);

 public:
  EventKinds HandledEvents() const override { return {kind_}; }
  void Describe(Fields& f) override;

  std::string eventName;

 protected:
  explicit UIEventBindPointer(EventKind kind) : kind_(kind) {}
  void OnCreate() override;
  void Raise();

 private:
  EventSlot click_;

  EventKind kind_;
  Ref<Selectable> selectable_;
};

class UIEventBindClick : public UIEventBindPointer {
  ENGINE_OBJECT(UIEventBindClick, UIEventBindPointer);

 public:
  UIEventBindClick() : UIEventBindPointer(EventKind::PointerClick) {}
  void OnPointerClick(PointerEvent&) override { Raise(); }
};

class UIEventBindPressDown : public UIEventBindPointer {
  ENGINE_OBJECT(UIEventBindPressDown, UIEventBindPointer);

 public:
  UIEventBindPressDown() : UIEventBindPointer(EventKind::PointerDown) {}
  void OnPointerDown(PointerEvent&) override { Raise(); }
};

class UIEventBindPressUp : public UIEventBindPointer {
  ENGINE_OBJECT(UIEventBindPressUp, UIEventBindPointer);

 public:
  UIEventBindPressUp() : UIEventBindPointer(EventKind::PointerUp) {}
  void OnPointerUp(PointerEvent&) override { Raise(); }
};

/// Raises one event on a press and another on a release, whatever any control says.
class UIEventBindTouch : public UIEventBind, public EventHandler {
  ENGINE_OBJECT(UIEventBindTouch, UIEventBind);

 public:
  EventKinds HandledEvents() const override { return {EventKind::PointerDown, EventKind::PointerUp}; }
  void OnPointerDown(PointerEvent&) override { down_.Raise(*this, downEventName); }
  void OnPointerUp(PointerEvent&) override { up_.Raise(*this, upEventName); }
  void Describe(Fields& f) override;

  std::string downEventName;
  std::string upEventName;

 private:
  EventSlot down_;
  EventSlot up_;
};

/// The value binds listen to their control only while enabled.
class UIEventBindDropdown : public UIEventBind {
  ENGINE_OBJECT(UIEventBindDropdown, UIEventBind);

 public:
  void Describe(Fields& f) override;

  std::string valueChangedEventName;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  EventSlot valueChanged_;
  Ref<Dropdown> dropdown_;
  /// The list subscribed to: the dropdown may be handed another.
  std::shared_ptr<Listeners<int>> listening_;
  ListenerId listener_ = 0;
};

class UIEventBindInputField : public UIEventBind {
  ENGINE_OBJECT(UIEventBindInputField, UIEventBind);

 public:
  void Describe(Fields& f) override;

  std::string valueChangedEventName;
  std::string endEditEventName;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  EventSlot valueChanged_;
  EventSlot endEdit_;
  Ref<InputField> inputField_;
  ListenerId valueListener_ = 0;
  ListenerId endListener_ = 0;
};

class UIEventBindSlider : public UIEventBind {
  ENGINE_OBJECT(UIEventBindSlider, UIEventBind);

 public:
  void Describe(Fields& f) override;

  std::string eventName;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  EventSlot valueChanged_;
  Ref<Slider> slider_;
  ListenerId listener_ = 0;
};

class UIEventBindToggle : public UIEventBind {
  ENGINE_OBJECT(UIEventBindToggle, UIEventBind);

 public:
  void Describe(Fields& f) override;

  std::string eventName;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  EventSlot valueChanged_;
  Ref<Toggle> toggle_;
  ListenerId listener_ = 0;
};

/// Raises an event for each watched key released while its input field is being edited.
class UIEventBindInputFieldKey : public UIEventBind {
  ENGINE_OBJECT(UIEventBindInputFieldKey, UIEventBind);

 public:
  struct FocusKeyEvent {
    std::string eventName;
    int32_t keyCode = 0;
    std::weak_ptr<Signal> eventSignal;

    void Describe(Fields& f);
  };

  void SetKeyEvents(std::vector<FocusKeyEvent> keyEvents) { keyEvents_ = std::move(keyEvents); }
  void Describe(Fields& f) override;

 private:
  void OnCreate() override;
  void OnUpdate() override;
  /// Looks each record's event up once, and warns of those that are missing.
  void RefreshBind();

  std::vector<FocusKeyEvent> keyEvents_;
  Ref<InputField> inputField_;
};

}  // namespace Velmora
