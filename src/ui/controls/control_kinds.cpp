/*
 * Fills the table that ties each ComType to its component class and, where there is one, to the
 * record type that holds its stored data. It also hooks the grey effect into node moves and
 * registers one stored type. The record named here has to be the one the class asks for in
 * ReadInPool: RGUIFloatTween, for instance, is added with FloatTweenItem and reads
 * Record<FloatTweenItem>.
 */
#include "ui/controls/control_kinds.h"

#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_node_tree.h"
#include "platform/assets/fields/stored_types.h"
#include "ui/controls/effects/rgui_grey.h"
#include "ui/controls/effects/rgui_motions.h"
#include "ui/controls/effects/rgui_timers.h"
#include "ui/controls/effects/rgui_tweener.h"
#include "ui/controls/pointer/rgui_button.h"
#include "ui/controls/pointer/rgui_button_click_scale.h"
#include "ui/controls/pointer/rgui_click_sounds.h"
#include "ui/controls/pointer/rgui_clickable.h"
#include "ui/controls/pointer/rgui_event_trigger.h"
#include "ui/controls/pointer/rgui_joystick.h"
#include "ui/controls/pointer/rgui_mouse_click.h"
#include "ui/controls/pointer/rgui_ui_block.h"
#include "ui/controls/pointer/ui_mouse_click.h"
#include "ui/controls/values/rgui_accordion.h"
#include "ui/controls/values/rgui_dropdown.h"
#include "ui/controls/values/rgui_scrollbar.h"
#include "ui/controls/values/rgui_slider.h"
#include "ui/controls/values/rgui_toggle.h"

namespace Quorvel {

void RegisterControlKinds() {
  ComKinds::Add<RGUIButton, ButtonItem>(ComType::Button);
  ComKinds::Add<RGUIButtonClickScale, ButtonClickScaleItem>(ComType::ButtonClickScale);
  ComKinds::Add<RGUIButtonClickSound, ButtonClickSoundItem>(ComType::ButtonClickSound);
  ComKinds::Add<RGUIClickSound, ClickSoundItem>(ComType::ClickSound);
  ComKinds::Add<RGUIClickable, ClickableItem>(ComType::Clickable);
  ComKinds::Add<RGUIClickableObject, ClassicFormOnly<RGUIClickableObject>>(ComType::ClickableObject);
  ComKinds::Add<RGUIPassPointerClickEvent>(ComType::PassPointerClickEvent);
  ComKinds::Add<RGUIUIBlock, UIBlockItem>(ComType::UIBlock);
  ComKinds::Add<RGUIEventTriggerListener, EventTriggerListenerItem>(ComType::EventTriggerListener);
  ComKinds::Add<RGUIToggle, ToggleItem>(ComType::Toggle);
  ComKinds::Add<RGUIToggleGroup, ToggleGroupItem>(ComType::ToggleGroup);
  ComKinds::Add<RGUIAccordion, AccordionItem>(ComType::Accordion);
  ComKinds::Add<RGUIAccordionElement, AccordionElementItem>(ComType::AccordionElement);
  ComKinds::Add<RGUISlider, SliderItem>(ComType::Slider);
  ComKinds::Add<RGUIScrollbar, ScrollbarItem>(ComType::Scrollbar);
  ComKinds::Add<RGUIDropdown, DropDownRecord>(ComType::DropDown);
  ComKinds::Add<RGUIDropdownEx, DropDownExRecord>(ComType::DropDownEx);
  ComKinds::Add<RGUIDropdownItem>(ComType::DropDownItem);
  ComKinds::Add<RGUIUIJoystick, UIJoystickItem>(ComType::UIJoystick);
  ComKinds::Add<RGUIUIMouseClick, UIMouseClickItem>(ComType::UIMouseClick);

  ComKinds::Add<RGUITweener, RGUITweenerData>(ComType::UITweener);
  ComKinds::Add<RGUIFloatTween, FloatTweenItem>(ComType::FloatTween);
  // Has no record, because the class takes its resting rotation from the node when it awakes and
  // reads nothing else.
  ComKinds::Add<RGUIRotateFloatTween>(ComType::RotateFloatTween);
  // RGUIRotateThis derives from RGUISelfRotate but needs its own record, because its speed
  // defaults to {90, 0, 0} and that of SelfRotateItem does not.
  ComKinds::Add<RGUIRotateThis, RotateThisItem>(ComType::RotateThis);
  ComKinds::Add<RGUISelfRotate, SelfRotateItem>(ComType::SelfRotate);
  ComKinds::Add<RGUIFPSSampler, FPSSamplerItem>(ComType::FPSSampler);
  ComKinds::Add<RGUIDelaySetDisactive, DelaySetDisactiveItem>(ComType::DelaySetDisactive);
  // The record is empty, but is named all the same for its ToClassic, which adds the classic grey.
  ComKinds::Add<RGUIGrey, UIGreyItem>(ComType::UIGrey);
  // TryResume returns at once unless a pool is resuming an object and the moved node is flagged
  // Gray, so ordinary moves leave the grey alone.
  RGUINodeTree::onNodeMoved = RGUIGrey::TryResume;
  // A stored type and not a component kind: it is added without a ComType, and is a different
  // class from RGUIUIMouseClick above.
  StoredTypes::Add<UIMouseClick>();
}

}  // namespace Quorvel
