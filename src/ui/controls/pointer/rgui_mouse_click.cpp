#include "ui/controls/pointer/rgui_mouse_click.h"

#include "entity/components/rgui_animator_event_dispatcher.h"
#include "entity/creation/game_objects.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "platform/canvas/canvas.h"
#include "ui/controls/pointer/click_effects.h"
#include "ui/controls/pointer/rgui_ui_block.h"
#include "ui/controls/pointer/ui_mouse_click.h"
#include "velmora/ui/pass_events.h"

namespace Quorvel {

void UIMouseClickItem::ToClassic(ClassicNode& node) const { node.Add<UIMouseClick>(); }

void UIBlockItem::ToClassic(ClassicNode& node) const { node.Add<Velmora::UIBlock>(); }

void RGUIUIMouseClick::OnUpdate() {
  if (ClickEffects::PressBeganOverInterface()) ShowEffect();
}

void RGUIUIMouseClick::ShowEffect() {
  ReleaseEffect();
  const std::string_view name = ClickEffects::kNames[index_++ % ClickEffects::kNames.size()];
  const auto place = [self = Ref(this)](int, SceneObject* effect) {
    if (self && effect) self->PlaceEffect(*effect);
  };
  effectId_ = GameObjects::Create(ClickEffects::kBundle, name, /*useGoPool=*/true, place, LoadPriority::Normal,
                                  node->transform.Get());
}

void RGUIUIMouseClick::PlaceEffect(SceneObject& effect) {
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
  if (const Canvas* canvas = node->canvas.Get())
    effect.GetTransform().SetLocalPosition(ClickEffects::PointerIn(*canvas));
}

void RGUIUIMouseClick::ReleaseEffect() {
  if (const auto handle = std::exchange(exitHandle_, nullptr)) handle->Dispose();
  if (effectId_ != 0) GameObjects::Release(std::exchange(effectId_, 0));
}

}  // namespace Quorvel
