/*
 * Describes the classic controls twice: BindControls gives them to scripts as classes with
 * properties, methods and listener lists, and RegisterControlTypes makes them known to stored
 * archives. BindControls passes one script module through the Bind helpers, which fill Engine.UI,
 * Engine.Events or the globals themselves. Members shared with other widget types come from the
 * With templates of the header; these return the class description, so a helper can go on adding
 * to it. Neither entry point calls the other, so a type needed in both places has to be listed in
 * both.
 */
#include "widgets/controls/control_bindings.h"
#include "widgets/controls/joystick.h"
#include "widgets/controls/motions.h"

#include <algorithm>

#include "platform/assets/fields/stored_types.h"
#include "platform/input/events/event_system.h"
#include "widgets/controls/button.h"
#include "widgets/controls/drag_helpers.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/event_trigger.h"
#include "widgets/controls/scrollbar.h"
#include "widgets/controls/shrink_button.h"
#include "widgets/controls/slider.h"
#include "widgets/controls/small_helpers.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/graphics/shadow.h"
#include "widgets/graphics/text.h"

namespace Engine {
namespace {

// The setting is a template argument, so each use is a plain function that fits a property setter.
// The value is stored before Refresh runs: a script that sets maxValue to 10 has 10 in the field
// when the slider refreshes.
template <auto Setting, class T>
void SetAndRefresh(Slider& slider, T value) {
  slider.*Setting = value;
  slider.Refresh();
}

// Plain auto drops a reference, so the script gets a copy and can change the setting only through
// the setter.
template <auto Setting>
auto SettingOf(Slider& slider) {
  return slider.*Setting;
}

// Clears the list first, so the button keeps one script listener at most. AddClickListener and
// SetClickListener both lead here: adding f and then g leaves g alone, and listeners added from
// C++ go as well.
void ReplaceClickListeners(Button& button, const ScriptFunction& function) {
  button.onClick.Clear();
  AddListener(button.onClick, function);
}

void BindSelectables(ScriptModule& ui) {
  // Enum names are listed without numbers, so their order has to follow the values of the C++
  // enum.
  ui.Class<Selectable>("Selectable")
      .Enum<Selectable::Transition>("Transition", {"None", "ColorTint", "SpriteSwap", "Animation"})
      .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
      .Property("transition", &Selectable::GetTransition, &Selectable::SetTransition)
      .Property("targetGraphic", &Selectable::TargetGraphic, &Selectable::SetTargetGraphic)
      .Method("IsInteractable", &Selectable::IsInteractable)
      .Method("Select", &Selectable::Select);

  ui.Class<Button>("Button")
      .Part("onClick", &Button::onClick)
      .Method("AddClickListener", ReplaceClickListeners)
      .Method("SetClickListener", ReplaceClickListeners);

  WithToggleMembers(ui.Class<Toggle>("Toggle"))
      .Property("group", &Toggle::Group, [](Toggle& toggle, ToggleGroup* group) { toggle.SetToggleGroup(group); })
      .Property("graphic", &Toggle::CheckMark, &Toggle::SetCheckMark);
  ui.Class<ToggleGroup>("ToggleGroup")
      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn);

  WithDropdownMembers(ui.Class<Dropdown>("Dropdown")).Method("Show", &Dropdown::Show).Method("Hide", &Dropdown::Hide);
}

void BindSliders(ScriptModule& ui) {
  WithSliderMembers(ui.Class<Slider>("Slider"))
      .Enum<SlideDirection>("Direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
      .Property("normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue)
      .Property("minValue", &SettingOf<&Slider::minValue>, &SetAndRefresh<&Slider::minValue, float>)
      .Property("maxValue", &SettingOf<&Slider::maxValue>, &SetAndRefresh<&Slider::maxValue, float>)
      .Property("wholeNumbers", &SettingOf<&Slider::wholeNumbers>, &SetAndRefresh<&Slider::wholeNumbers, bool>)
      .Property("direction", &SettingOf<&Slider::direction>, &SetAndRefresh<&Slider::direction, SlideDirection>)
      .Property("fillRect", &SettingOf<&Slider::fillRect>, &SetAndRefresh<&Slider::fillRect, RectTransform*>)
      .Property("handleRect", &SettingOf<&Slider::handleRect>, &SetAndRefresh<&Slider::handleRect, RectTransform*>)
      .Method("AddValueChangedListener",
              [](Slider& slider, const ScriptFunction& f) { AddListener(slider.OnValueChanged(), f); });

  ui.Class<Scrollbar>("Scrollbar")
      .Property("value", &Scrollbar::GetValue, [](Scrollbar& bar, float value) { bar.SetValue(value); })
      .Property("size", &Scrollbar::GetSize, &Scrollbar::SetSize)
      .Part("onValueChanged", &Scrollbar::GetOnValueChanged);
}

// Taken by value because the caller passes a temporary module, which a plain reference could not
// bind to.
void BindTrigger(ScriptModule events) {
  using Entry = EventTrigger::Entry;
  WithTriggerMembers(events.Class<EventTrigger>("EventTrigger"));
  // The module has the name of the class above, so scripts reach the nested types as
  // EventTrigger.Entry and EventTrigger.Entries.
  events.Module("EventTrigger")
      .ListenerList<BaseEvent&>("TriggerEvent")
      .Class<Entry>("Entry")
      .Constructor([] { return std::make_shared<Entry>(); })
      .Field("eventID", &Entry::eventID)
      .Part("callback", &Entry::callback);
  using Entries = EventTrigger::Entries;
  events.Module("EventTrigger")
      .Class<Entries>("Entries")
      .Property("Count", [](const Entries& list) { return static_cast<int>(list.items.size()); })
      .Method("Add", [](Entries& list, std::shared_ptr<Entry> entry) { list.items.push_back(std::move(entry)); })
      .Method("Remove",
              [](Entries& list, const std::shared_ptr<Entry>& entry) {
                // Compares pointers, not contents: another entry with the same eventID does not
                // match. From a, b, a, removing a takes out the first and leaves b, a.
                const auto found = std::ranges::find(list.items, entry);
                if (found == list.items.end()) return false;
                list.items.erase(found);
                return true;
              })
      .Method("Clear", [](Entries& list) { list.items.clear(); });
}

}  // namespace

// Event is a pointer to one of the stick's listener lists, so one template serves the four Add
// methods below.
template <auto Event>
void AddStickListener(UIJoystick& stick, const ScriptFunction& function) {
  AddListener(stick.*Event, function);
}

void BindJoystick(ScriptModule& globals) {
  globals.Class<UIJoystick>("UIJoystick")
      .Enum<JoystickMode>("JoystickMode", {"Fixed", "Dynamic", "LocalDynamic"})
      .Method("AddDragBeginListener", &AddStickListener<&UIJoystick::OnDragBegin>)
      .Method("AddDragUpdateListener", &AddStickListener<&UIJoystick::OnDragUpdate>)
      .Method("AddDragEndListener", &AddStickListener<&UIJoystick::OnDragEnd>)
      .Method("AddIsTouchedListener", &AddStickListener<&UIJoystick::OnIsTouched>)
      .Method("SetDynamicRange", &UIJoystick::SetDynamicRange)
      .Method("IsRaycastHitAny", &UIJoystick::IsRaycastHitAny)
      .Field("DontStopRaycast", &UIJoystick::dontStopRaycast);
}

void BindMotions(ScriptModule& globals) {
  // speed belongs to the class: reads come from the shared tween and writes go through SetSpeed,
  // so assigning it and calling SetSpeed come to the same.
  globals.Class<FloatTween>("FloatTween")
      .StaticProperty(
          "speed", [] { return FloatTween::shared.speed; }, [](int speed) { FloatTween::SetSpeed(speed); })
      .Function("SetSpeed", &FloatTween::SetSpeed)
      .Field("distance", &FloatTween::distance)
      .Field("is_hor", &FloatTween::is_hor);
  globals.Class<RotateFloatTween>("RotateFloatTween");
}

namespace {

void BindDrag(ScriptModule& globals) {
  // Listeners are removed by the identity of the script function, so a script has to keep the
  // function it passed to Listen; a different function with the same body does not match. An empty
  // function is skipped before its identity is asked for.
  globals.Class<UIDrag>("UIDrag")
      .Method("SetIsCanDrag", &UIDrag::SetIsCanDrag)
      .Method("SetIsCanDrop", &UIDrag::SetIsCanDrop)
      .Method("SetIsResumePos", &UIDrag::SetIsResumePos)
      .Method("ListenBeginDragCallback",
              [](UIDrag& self, const ScriptFunction& f) { AddListener(self.BeginDragCallback(), f); })
      .Method("UnListenBeginDragCallback",
              [](UIDrag& self, const ScriptFunction& f) { f&& self.BeginDragCallback().RemoveOwner(f.Identity()); })
      .Method("ListenEndDragCallback",
              [](UIDrag& self, const ScriptFunction& f) { AddListener(self.EndDragCallback(), f); })
      .Method("UnListenEndDragCallback",
              [](UIDrag& self, const ScriptFunction& f) { f&& self.EndDragCallback().RemoveOwner(f.Identity()); })
      .Method("ListenDropCallback", [](UIDrag& self, const ScriptFunction& f) { AddListener(self.DropCallback(), f); })
      .Method("UnListenDropCallback",
              [](UIDrag& self, const ScriptFunction& f) { f&& self.DropCallback().RemoveOwner(f.Identity()); })
      .Method("OnBeginDrag", &UIDrag::OnBeginDrag)
      .Method("OnDrag", &UIDrag::OnDrag)
      .Method("OnEndDrag", &UIDrag::OnEndDrag)
      .Method("OnDrop", &UIDrag::OnDrop)
      .Method("Resume", &UIDrag::Resume)
      .Delegates({"DropCallBackAction"});
}

}  // namespace

void BindControls(ScriptModule& globals) {
  // The constructor under IntEvent makes a shared DropdownEvent, so a script can build a list of
  // its own and assign it to a dropdown's onValueChanged.
  globals.Module("Engine.Events")
      .ListenerList<>("Event")
      .ListenerList<bool>("BoolEvent")
      .ListenerList<int>("IntEvent")
      .ListenerList<float>("FloatEvent")
      .Class<Dropdown::DropdownEvent>("IntEvent")
      .Constructor([] { return std::make_shared<Dropdown::DropdownEvent>(); });

  ScriptModule ui = globals.Module("Engine.UI");
  BindSelectables(ui);
  BindSliders(ui);
  BindTrigger(globals.Module("Engine.Events"));
  BindJoystick(globals);
  BindMotions(globals);
  // An Image gets the fill tween on top of the colour tweens; a RawImage gets the colour tweens
  // alone.
  WithImageTweens(ui.Class<Image>("Image"));
  WithColorTweens(ui.Class<RawImage>("RawImage"));
  WithTextTweens(ui.Class<Text>("Text"));
  WithShadowTweens(ui.Class<Shadow>("Shadow"));
  BindDrag(globals);
}

void RegisterControlTypes() {
  // Wider than the script list: PenetratEvent, PressActivator and ShrinkButton, among others, can
  // be stored but get no script class here.
  StoredTypes::Add<EventSystem, EventTrigger, Selectable, Button, Toggle, ToggleGroup, Slider, Scrollbar, Dropdown>();
  StoredTypes::Add<UIJoystick, FloatTween, RotateFloatTween, UITweener>();
  StoredTypes::Add<UIDrag, PenetratEvent, PressActivator, ShrinkButton>();
  StoredTypes::Add<SortingOrderCheck, SelfRotate, CurveMove, DelayAnimator, LuaFileWatcher>();
}

}  // namespace Engine
