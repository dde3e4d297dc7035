/*
 * Shows pooled click effects in the entity runtime. When an update sees a press begin over the
 * interface, the effect before is released and the next prefab is requested; the completion
 * callback then resets its scale, listens for its "exit" event and moves it to the pointer. The
 * creation's id and the listener's handle are kept as members, so that ReleaseEffect can give up
 * both.
 */
#include "ui/controls/pointer/rgui_mouse_click.h"

#include "entity/components/rgui_animator_event_dispatcher.h"
#include "entity/creation/game_objects.h"
#include "entity/nodes/rgui_node_tree.h"
#include "foundation/tables/bridge.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/input/events/event_system.h"

namespace Quorvel {
namespace {

constexpr std::string_view kEffectBundle = "misc/clickeffect";
constexpr std::string_view kEffectNames[] = {"clickeffect1.prefab", "clickeffect2.prefab", "clickeffect3.prefab"};

int WebTouchCount() { return WebGLBridge::GetWebGLTouchCount ? WebGLBridge::GetWebGLTouchCount() : 0; }

bool HasPressBegun() {
  if (Input::GetMouseButtonDown(MouseButton::Left)) return true;
  if (!WebGLBridge::isUseWebGLTouch) return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
  return WebTouchCount() > 0 && WebGLBridge::GetWebGLGetTouchPhase &&
         WebGLBridge::GetWebGLGetTouchPhase(0) == TouchPhase::Began;
}

bool IsOverInterface() {
  const EventSystem* system = EventSystem::Current();
  // While bridge touches are in use, at least one must be down, so a mouse press alone shows no
  // effect.
  return system && (!WebGLBridge::isUseWebGLTouch || WebTouchCount() > 0) && system->IsPointerOverObject();
}

}  // namespace

void RGUIUIMouseClick::OnUpdate() {
  if (HasPressBegun() && IsOverInterface()) ShowEffect();
}

void RGUIUIMouseClick::ShowEffect() {
  ReleaseEffect();
  // The counter runs on and the remainder picks the name: 0, 1 and 2 give the three prefabs, and 3
  // % 3 = 0 gives the first again.
  const std::string_view name = kEffectNames[index_++ % std::size(kEffectNames)];
  // The creation may complete after this component has gone, so the callback holds a Ref and tests
  // it.
  const auto place = [self = Ref(this)](int, SceneObject* effect) {
    if (self && effect) self->PlaceEffect(*effect);
  };
  effectId_ =
      GameObjects::Create(kEffectBundle, name, /*useGoPool=*/true, place, LoadPriority::Normal, node->transform.Get());
}

void RGUIUIMouseClick::PlaceEffect(SceneObject& effect) {
  // A pooled effect may still have the scale of an earlier use.
  effect.GetTransform().SetLocalScale(Vector3::One());
  // An entity's animation events reach the dispatcher of its node.
  RGUINode* effectNode = RGUINodeTree::GetNodeInGo(&effect);
  if (effectNode && effectNode->GetCom(ComType::Animator)) {
    auto* dispatcher = effectNode->GetOrAddCom<RGUIAnimatorEventDispatcher>(ComType::AnimatorEventDispatcher);
    const auto release = [object = Ref(&effect)](std::string_view, const AnimatorStateInfo*) {
      if (object) GameObjects::ReleaseInObj(object.Get());
    };
    if (dispatcher) exitHandle_ = dispatcher->ListenEvent("exit", release, true);
  }
  const Canvas* canvas = node->canvas.Get();
  // Without a canvas the effect keeps the position it was created with; its scale and listener are
  // already set.
  if (!canvas) return;
  const auto point = RectTransformUtility::ScreenPointToLocalPointInRectangle(
      canvas->GetRectTransform(), Input::MousePosition(), canvas->EventCamera());
  effect.GetTransform().SetLocalPosition(ToVector3(point.value_or(Vector2{})));
}

void RGUIUIMouseClick::ReleaseEffect() {
  // The listener goes before the object does. Each member is emptied as it is read, so a second
  // call finds null and 0, the mark for no creation, and does nothing.
  if (const auto handle = std::exchange(exitHandle_, nullptr)) handle->Dispose();
  if (effectId_ != 0) GameObjects::Release(std::exchange(effectId_, 0));
}

}  // namespace Quorvel
