/*
 * Publishes the entity controls to the scripts. BindEntityControls puts RGUISelectable,
 * RGUIEventTrigger and some delegate names into the Quorvel.WebGL module and the rest straight
 * into the globals, by way of four helpers. The functions whose names start with With add a set of
 * members to a class and hand it back, so the calls chained after them add what the class has
 * besides. Scripts know all this by the quoted strings, so these have to stay as they are even
 * when a C++ member is renamed.
 */
#include "widgets/controls/control_bindings.h"

#include "platform/graphics/resources/material.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/effects/rgui_grey.h"
#include "ui/controls/effects/rgui_motions.h"
#include "ui/controls/effects/rgui_timers.h"
#include "ui/controls/pointer/rgui_button.h"
#include "ui/controls/pointer/rgui_clickable.h"
#include "ui/controls/pointer/rgui_event_trigger.h"
#include "ui/controls/pointer/rgui_joystick.h"
#include "ui/controls/values/rgui_accordion.h"
#include "ui/controls/values/rgui_dropdown.h"
#include "ui/controls/values/rgui_slider.h"
#include "ui/controls/values/rgui_toggle.h"
#include "widgets/controls/frame_rate_bindings.h"

namespace Quorvel {
namespace {

void BindBases(ScriptModule bases) {
  bases.Class<RGUISelectable>("RGUISelectable")
      .Method("Select", &RGUISelectable::Select)
      .Method("Release", &RGUISelectable::Release);
  WithTriggerMembers(bases.Class<RGUIEventTrigger>("RGUIEventTrigger"));
  // A module inside Quorvel.WebGL that holds only delegate names; the class
  // RGUIEventTriggerListener itself is bound among the globals by BindPointerListeners.
  bases.Module("RGUIEventTriggerListener")
      .Delegates({"PointerEventDelegate", "BaseEventDelegate", "AxisEventDelegate"});
}

void BindSelectables(ScriptModule& m) {
  // interactable is bound as the member itself, so a script that assigns it runs no setter.
  m.Class<RGUIButton>("RGUIButton")
      .Field("interactable", &RGUIButton::interactable)
      .Method("AddClickListener", &RGUIButton::AddClickListener)
      .Method("SetClickListener", &RGUIButton::SetClickListener);

  WithSliderMembers(m.Class<RGUISlider>("RGUISlider"))
      .Field("minValue", &RGUISlider::minValue)
      .Field("maxValue", &RGUISlider::maxValue);

  WithDropdownMembers(m.Class<RGUIDropdown>("RGUIDropdown"));

  // The group goes through SetToggleGroup when a script assigns it, and the lambda cuts that call
  // down to the one argument a property setter can supply.
  WithToggleMembers(m.Class<RGUIToggle>("RGUIToggle"))
      .Field("interactable", &RGUIToggle::interactable)
      .Property("group", &RGUIToggle::Group,
                [](RGUIToggle& toggle, RGUIToggleGroup* group) { toggle.SetToggleGroup(group); });

  m.Class<RGUIAccordionElement>("RGUIAccordionElement").Method("Release", &RGUIAccordionElement::Release);

  // isAllowSwitchOff gets a getter and no setter, so scripts can read it but not change it through
  // this property.
  m.Class<RGUIToggleGroup>("RGUIToggleGroup")
      .Method("OnToggleOn", [](RGUIToggleGroup& group, RGUIToggle* toggle,
                               bool sendCallback) { group.OnToggleOn(toggle, sendCallback); })
      .Property("isAllowSwitchOff", [](RGUIToggleGroup& group) { return group.allowSwitchOff; })
      .Method("SetIsAutoSelect", &RGUIToggleGroup::SetIsAutoSelect)
      .Method("OnPreWillRenderCanvases", &RGUIToggleGroup::OnPreWillRenderCanvases)
      .Method("Release", &RGUIToggleGroup::Release);
}

// Takes the event as a template argument, so each instance is an ordinary function without
// captures that can be bound as a method. With &RGUIUIJoystick::OnDragBegin, stick.*Event is
// stick.OnDragBegin, and the script's function joins that list.
template <auto Event>
void AddStickListener(RGUIUIJoystick& stick, const ScriptFunction& function) {
  AddListener(stick.*Event, function);
}

void BindPointerListeners(ScriptModule& m) {
  WithChainMembers(m.Class<RGUIEventTriggerListener>("RGUIEventTriggerListener"))
      .Method("Release", &RGUIEventTriggerListener::Release);

  m.Class<RGUIClickableObject>("RGUIClickableObject")
      .Method("SetClickListener", &RGUIClickableObject::SetClickListener)
      .Method("SetClickable", &RGUIClickableObject::SetClickable);

  m.Class<RGUIUIJoystick>("RGUIUIJoystick")
      .Method("AddDragBeginListener", &AddStickListener<&RGUIUIJoystick::OnDragBegin>)
      .Method("AddDragUpdateListener", &AddStickListener<&RGUIUIJoystick::OnDragUpdate>)
      .Method("AddDragEndListener", &AddStickListener<&RGUIUIJoystick::OnDragEnd>)
      .Method("AddIsTouchedListener", &AddStickListener<&RGUIUIJoystick::OnIsTouched>)
      .Method("SetDynamicRange", &RGUIUIJoystick::SetDynamicRange)
      .Method("IsRaycastHitAny", &RGUIUIJoystick::IsRaycastHitAny);
}

void BindSmallComponents(ScriptModule& m) {
  // speed is bound to the static shared state, so setting it changes all float tweens at once,
  // while distance and is_hor belong to one component.
  m.Class<RGUIFloatTween>("RGUIFloatTween")
      .Variable("speed", &RGUIFloatTween::shared.speed)
      .Field("distance", &RGUIFloatTween::distance)
      .Field("is_hor", &RGUIFloatTween::is_hor)
      .Method("OnUpdate", &RGUIFloatTween::OnUpdate)
      .Method("Release", &RGUIFloatTween::Release);
  m.Class<RGUIRotateFloatTween>("RGUIRotateFloatTween")
      .Method("OnUpdate", &RGUIRotateFloatTween::OnUpdate)
      .Method("Release", &RGUIRotateFloatTween::Release);

  m.Class<RGUIGrey>("RGUIGrey")
      .Method("SetIsGrey", &RGUIGrey::SetIsGrey)
      .Method("GetIsGrey", &RGUIGrey::GetIsGrey)
      .Method("Release", &RGUIGrey::Release);

  BindFrameRateSampler(m.Class<RGUIFPSSampler>("RGUIFPSSampler"));
}

}  // namespace

void BindEntityControls(ScriptModule& globals) {
  BindBases(globals.Module("Quorvel.WebGL"));
  BindSelectables(globals);
  BindPointerListeners(globals);
  BindSmallComponents(globals);
}

}  // namespace Quorvel
