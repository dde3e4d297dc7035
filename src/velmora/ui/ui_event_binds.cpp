/*
 * Turns pointer, key and value changes of controls into named events of an event table. Each bind
 * finds its control on creation; the dropdown, input field, slider and toggle binds subscribe
 * while enabled and unsubscribe when disabled. A change goes through an EventSlot, which finds the
 * signal by name and invokes it with the new value: an int, a string, a float or a bool. The key
 * bind differs: it looks up its signals beforehand and polls the keys each frame.
 */
#include "velmora/ui/ui_event_binds.h"

#include "platform/assets/fields/fields.h"
#include "platform/input/devices/input.h"
#include "velmora/core/extensions.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/slider.h"
#include "widgets/controls/toggle.h"
#include "widgets/text_entry/input_field.h"

namespace Velmora {

void UIEventBind::RefreshEventTable() {
  // A table that is already set wins; otherwise one is looked for and kept, so later calls do not
  // search again while it lives.
  if (!eventTable_) eventTable_ = GetComponentInParentHard<UIEventTable>(this);
  tableInUse_ = eventTable_;
}

std::shared_ptr<Signal> UIEventBind::FindEvent(std::string_view eventName) const {
  return tableInUse_ ? tableInUse_->GetEventSignal(eventName) : nullptr;
}

void UIEventBind::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("eventTable", eventTable_);
}

// A name that is not found is looked up again at the next raise, so an event added late still
// works. Once found, the signal is kept and the name is no longer read. The slot does not keep the
// signal alive; when it is gone, a raise does nothing.
void UIEventBind::EventSlot::Raise(const UIEventBind& bind, std::string_view eventName,
                                   std::span<const SignalArgument> args) {
  if (!found) {
    signal = bind.FindEvent(eventName);
    found = !signal.expired();
  }
  // Pinned: a listener may destroy the window, and the table with it.
  if (const std::shared_ptr<Signal> pinned = signal.lock()) pinned->Invoke(args);
}

void UIEventBindPointer::OnCreate() {
  UIEventBind::OnCreate();
  selectable_ = GetObject().GetComponent<Selectable>();
}

void UIEventBindPointer::Raise() {
  // Without a control on the object, every raise goes through.
  if (const Selectable* selectable = selectable_.Get(); selectable && !selectable->Interactable()) return;
  click_.Raise(*this, eventName);
}

void UIEventBindPointer::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("eventName", eventName);
}

void UIEventBindTouch::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("downEventName", downEventName);
  f.Field("upEventName", upEventName);
}

void UIEventBindDropdown::OnCreate() {
  UIEventBind::OnCreate();
  dropdown_ = GetObject().GetComponent<Dropdown>();
}

void UIEventBindDropdown::OnEnable() {
  if (!dropdown_) return;
  listening_ = dropdown_->OnValueChanged();
  // The listener captures a bare `this`, so it must be removed before the bind is destroyed;
  // OnDisable does that.
  listener_ = listening_->Add([this](int value) {
    const SignalArgument args[] = {value};
    valueChanged_.Raise(*this, valueChangedEventName, args);
  });
}

void UIEventBindDropdown::OnDisable() {
  // Removes from the list that was subscribed to, without asking the dropdown, and clears both
  // fields, so a second call does nothing.
  if (const auto list = std::exchange(listening_, nullptr)) list->Remove(std::exchange(listener_, 0));
}

void UIEventBindDropdown::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("valueChangedEventName", valueChangedEventName);
}

void UIEventBindInputField::OnCreate() {
  UIEventBind::OnCreate();
  inputField_ = GetObject().GetComponent<InputField>();
}

void UIEventBindInputField::OnEnable() {
  InputField* field = inputField_.Get();
  if (!field) return;
  const auto raiseWith = [this](EventSlot& slot, const std::string& eventName) {
    // The captured references lead to members of the bind, not to the parameters of raiseWith, so
    // they stay valid after it returns.
    return [this, &slot, &eventName](std::string_view text) {
      // Copies the text, so the argument does not depend on the view that the field passed in.
      const SignalArgument args[] = {std::string(text)};
      slot.Raise(*this, eventName, args);
    };
  };
  valueListener_ = field->onValueChanged.Add(raiseWith(valueChanged_, valueChangedEventName));
  endListener_ = field->onEndEdit.Add(raiseWith(endEdit_, endEditEventName));
}

void UIEventBindInputField::OnDisable() {
  if (InputField* field = inputField_.Get()) {
    field->onValueChanged.Remove(valueListener_);
    field->onEndEdit.Remove(endListener_);
  }
  valueListener_ = endListener_ = 0;
}

void UIEventBindInputField::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("valueChangedEventName", valueChangedEventName);
  f.Field("endEditEventName", endEditEventName);
}

void UIEventBindSlider::OnCreate() {
  UIEventBind::OnCreate();
  slider_ = GetObject().GetComponent<Slider>();
}

void UIEventBindSlider::OnEnable() {
  if (Slider* slider = slider_.Get()) {
    listener_ = slider->OnValueChanged().Add([this](float value) {
      const SignalArgument args[] = {value};
      valueChanged_.Raise(*this, eventName, args);
    });
  }
}

void UIEventBindSlider::OnDisable() {
  // With the slider gone there is nothing to remove from, and only the id is reset.
  if (Slider* slider = slider_.Get()) slider->OnValueChanged().Remove(listener_);
  listener_ = 0;
}

void UIEventBindSlider::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("eventName", eventName);
}

void UIEventBindToggle::OnCreate() {
  UIEventBind::OnCreate();
  toggle_ = GetObject().GetComponent<Toggle>();
}

void UIEventBindToggle::OnEnable() {
  if (Toggle* toggle = toggle_.Get()) {
    listener_ = toggle->OnValueChanged().Add([this](bool isOn) {
      const SignalArgument args[] = {isOn};
      valueChanged_.Raise(*this, eventName, args);
    });
  }
}

void UIEventBindToggle::OnDisable() {
  if (Toggle* toggle = toggle_.Get()) toggle->OnValueChanged().Remove(listener_);
  listener_ = 0;
}

void UIEventBindToggle::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("eventName", eventName);
}

void UIEventBindInputFieldKey::FocusKeyEvent::Describe(Fields& f) {
  // The signal itself is not stored; RefreshBind finds it from the name.
  f.Field("eventName", eventName);
  f.Field("keyCode", keyCode);
}

void UIEventBindInputFieldKey::OnCreate() {
  UIEventBind::OnCreate();
  inputField_ = GetObject().GetComponent<InputField>();
  RefreshBind();
}

void UIEventBindInputFieldKey::RefreshBind() {
  for (FocusKeyEvent& key : keyEvents_) {
    // Looked up here and not at each key: a name that is missing now stays silent until
    // RefreshBind runs again.
    key.eventSignal = FindEvent(key.eventName);
    if (key.eventSignal.expired()) Log::Warning("Can not find event: {}", key.eventName);
  }
}

void UIEventBindInputFieldKey::OnUpdate() {
  const InputField* field = inputField_.Get();
  // Focus is tested once per frame, so a listener that moves it does not stop the records after
  // its own.
  if (!field || !field->IsFocused()) return;
  // By index: a listener may hand the bind new records.
  for (size_t i = 0; i < keyEvents_.size(); ++i) {
    if (!Input::GetKeyUp(static_cast<KeyCode>(keyEvents_[i].keyCode))) continue;
    // The lock holds the signal through the call, even if a listener replaces the record it came
    // from.
    if (const std::shared_ptr<Signal> signal = keyEvents_[i].eventSignal.lock()) signal->Invoke();
  }
}

void UIEventBindInputFieldKey::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("keyEvents", keyEvents_);
}

}  // namespace Velmora
