/*
 * Scales a control while it is pressed, switches an object off after a delay, and reports when a
 * dropdown's list opens and closes. The three behaviours share no state; each is driven by its own
 * pointer, enable or list callbacks. The click scales are copied into the helper just before use,
 * so an edited value counts from the next press or lift.
 */
#include "velmora/ui/small_buttons.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"
#include "velmora/ui/pass_events.h"
#include "widgets/controls/selectable.h"
#include "widgets/graphics/graphic.h"

namespace Velmora {
namespace {

// The object may be destroyed during the wait, so the reference is tested before use.
Routine SwitchOffAfter(Ref<SceneObject> go, float seconds) {
  co_await Seconds{seconds};
  if (go) go->SetActive(false);
}

}  // namespace

void ButtonClickScale::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("ClickUpScale", ClickUpScale);
  f.Field("ClickDownScale", ClickDownScale);
}

void ButtonClickScale::OnCreate() {
  if (auto* graphic = GetObject().GetComponent<Graphic>()) {
    graphic->SetRaycastTarget(true);
  } else {
    GetObject().GetOrAddComponent<UIBlock>();
  }
}

void ButtonClickScale::OnPointerDown(PointerEvent&) {
  const auto* selectable = GetObject().GetComponent<Selectable>();
  scale_.clickDownScale = ClickDownScale;
  if (selectable && selectable->IsInteractable()) scale_.Press(GetTransform());
}

// Lifts without asking the control, which may have stopped being interactable since the press.
void ButtonClickScale::OnPointerUp(PointerEvent&) {
  scale_.clickUpScale = ClickUpScale;
  scale_.Lift(GetTransform());
}

void ButtonClickScale::OnDisable() {
  scale_.clickUpScale = ClickUpScale;
  scale_.Settle(GetTransform());
}

void DelaySetDisactive::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("delayTime", delayTime);
}

void DelaySetDisactive::OnEnable() {
  // A wait left from an earlier enable would end too soon: with a delay of 5 and a second enable
  // after 3 seconds, it would switch the object off 2 seconds later.
  StopRoutine(routine_);
  routine_ = StartRoutine(SwitchOffAfter(&GetObject(), delayTime));
}

void DropdownEx::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("activeGameObject", activeGameObject);
  f.Field("inactiveGameObject", inactiveGameObject);
}

void DropdownEx::SetListShowStatus(bool shown) {
  if (shown == listShowStatus_) return;
  onShowStatusChange_.InvokeGuarded(shown);
  ShowGameObject(shown);
  // Written last, so a listener that reads ListShowStatus() during the call still gets the old
  // value.
  listShowStatus_ = shown;
}

void DropdownEx::ShowGameObject(bool shown) {
  for (const Ref<SceneObject>& go : activeGameObject) {
    if (go) go->SetActive(shown);
  }
  for (const Ref<SceneObject>& go : inactiveGameObject) {
    if (go) go->SetActive(!shown);
  }
}

SceneObject* DropdownEx::CreateDropdownList(SceneObject& listTemplate) {
  SceneObject* list = Super::CreateDropdownList(listTemplate);
  SetListShowStatus(true);
  return list;
}

void DropdownEx::DestroyDropdownList(SceneObject& list) {
  // Comes before the base call, so the list still exists while the listeners run.
  SetListShowStatus(false);
  Super::DestroyDropdownList(list);
}

}  // namespace Velmora
