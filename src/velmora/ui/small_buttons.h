#pragma once

#include <functional>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/logic/pointer/click_helpers.h"

namespace Velmora {

/// Shrinks its object while the interactable control on it is pressed, and makes sure that the object can be hit.
class ButtonClickScale : public Behaviour, public EventHandler {
  ENGINE_OBJECT(ButtonClickScale, Behaviour);

 public:
  EventKinds HandledEvents() const override { return {EventKind::PointerDown, EventKind::PointerUp}; }
  void OnPointerDown(PointerEvent&) override;
  void OnPointerUp(PointerEvent&) override;

  void Describe(Fields& f) override;

  float ClickUpScale = 1;
  float ClickDownScale = 0.9f;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  PressScale scale_;
};

/// Switches its object off a while after each time it is switched on.
class DelaySetDisactive : public Behaviour {
  ENGINE_OBJECT(DelaySetDisactive, Behaviour);

 public:
  void Describe(Fields& f) override;

  /// In seconds of game time.
  float delayTime = 5;

 protected:
  void OnEnable() override;

 private:
  RoutineId routine_ = 0;
};

/// A dropdown that tells when its option list opens and closes, and shows some objects and hides others meanwhile.
class DropdownEx : public Dropdown {
  ENGINE_OBJECT(DropdownEx, Dropdown);

 public:
  bool ListShowStatus() const { return listShowStatus_; }
  /// A change calls the listeners first, and then switches the objects.
  void SetListShowStatus(bool shown);
  Listeners<bool>& OnShowStatusChange() { return onShowStatusChange_; }
  void ShowGameObject(bool shown);

  void Describe(Fields& f) override;

  std::vector<Ref<SceneObject>> activeGameObject;
  std::vector<Ref<SceneObject>> inactiveGameObject;

 protected:
  SceneObject* CreateDropdownList(SceneObject& listTemplate) override;
  void DestroyDropdownList(SceneObject& list) override;

 private:
  Listeners<bool> onShowStatusChange_;
  bool listShowStatus_ = false;
};

/// Tells its handlers of every click of its object.
class ToggleClickHandler : public Behaviour, public EventHandler {
  ENGINE_OBJECT(ToggleClickHandler, Behaviour);

 public:
  /// Takes the click's pointer event; a list of the same type as an event trigger's, so scripts know it already.
  using PointerEventDelegate = Listeners<BaseEvent&>;

  PointerEventDelegate& PointerClickEvent() { return pointerClickEvent_; }
  void RemoveAllListeners() { pointerClickEvent_.Clear(); }

  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override { pointerClickEvent_.InvokeGuarded(event); }

 private:
  PointerEventDelegate pointerClickEvent_;
};

}  // namespace Velmora
