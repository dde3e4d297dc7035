/*
 * Ties a tween to the lifetime of the entity node behind whatever it animates. Tweens that scripts
 * start come through the binder installed by Initialize, and other callers can use SetRGUIInfo
 * directly; both paths end in BindToNode. The kill and play calls need no node: they hand the
 * component's scene object to Tweens, which finds the tweens by it.
 */
#include "entity/runtime/rgui_tweens.h"

#include "entity/components/rgui_com.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "platform/tween/tween_bindings.h"
#include "platform/tween/tweens.h"

namespace Quorvel {
namespace {

// The node's id is captured now and asked about later, so a node reused under another id no longer
// counts as this tween's own.
Tween& BindToNode(Tween& tween, const RGUINode* node) {
  if (RGUIEngine::IsOpen()) tween.SetRecyclable();
  // The memory of a node is never freed, so the pointer stays good for asking.
  if (node) tween.BindToNode([node, id = node->nodeId] { return node->IsNodeValid(id); });
  return tween;
}

}  // namespace

void RGUITweens::Initialize() {
  Tweens::SetDefaultRecyclable(true);
  scriptTweenBinder = [](Tween& tween, Object& animated) {
    // Both overloads give the tween back untouched for null, so a cast that does not apply binds
    // nothing.
    SetRGUIInfo(tween, Cast<RGUICom>(&animated));
    SetRGUIInfo(tween, Cast<Component>(&animated));
  };
}

Tween& RGUITweens::SetRGUIInfo(Tween& tween, const RGUICom* com) { return com ? BindToNode(tween, com->node) : tween; }

Tween& RGUITweens::SetRGUIInfo(Tween& tween, const Component* component) {
  if (!component || !RGUIEngine::IsOpen()) return tween;
  return BindToNode(tween, RGUINodeTree::GetNodeInGo(&component->GetObject()));
}

int RGUITweens::DOKill(const RGUICom& com, bool complete) {
  // Without a scene object there is nothing to find tweens by, so the answer is 0.
  return com.GetGameObject() ? Tweens::Kill(*com.GetGameObject(), complete) : 0;
}

int RGUITweens::DOPlayForward(const RGUICom& com) {
  return com.GetGameObject() ? Tweens::PlayForward(*com.GetGameObject()) : 0;
}

int RGUITweens::DOPlayBackwards(const RGUICom& com) {
  return com.GetGameObject() ? Tweens::PlayBackwards(*com.GetGameObject()) : 0;
}

void BindComTweens(ScriptModule& globals) {
  globals.Module("Quorvel.WebGL")
      .Class<RGUICom>("RGUICom")
      .Method("DOKill", [](RGUICom& com,
                           std::optional<bool> complete) { return RGUITweens::DOKill(com, complete.value_or(false)); })
      .Method("DOPlayForward", RGUITweens::DOPlayForward)
      .Method("DOPlayBackwards", RGUITweens::DOPlayBackwards);
}

}  // namespace Quorvel
