/*
 * Turns stored slide-and-fade items into running entrance motions. Linking resolves each item's
 * target into a list that runs parallel to the items, and an update then starts one motion for
 * each usable target and takes the component off the update list. ToClassic builds the same setup
 * on a UITweener instead.
 */
#include "ui/controls/effects/rgui_tweener.h"

#include "entity/components/rgui_entity.h"
#include "entity/data/classic_node.h"
#include "platform/canvas/canvas_group.h"
#include "widgets/controls/motions.h"

namespace Quorvel {

void RGUITweenerItem::Describe(RecordFields& f) {
  f.Link<int32_t>("targetRect", targetRect);
  f.OpenEnum("moveType", move.moveType, {"Left", "Right", "Above", "Below"});
  f.As<int16_t>("distance", move.distance);
  f.OpenEnum("ease", move.ease, kEaseNames);
  f.Field("isAlpha", isAlpha);
  f.OpenEnum("alphaEase", move.alphaEase, kEaseNames);
  f.Field("moveTime", move.moveTime);
}

void RGUITweenerData::Describe(RecordFields& f) {
  f.Array<uint8_t>("items", items, [&f](RGUITweenerItem& item) { f.Record({}, [&] { item.Describe(f); }); });
}

void RGUITweenerData::ToClassic(ClassicNode& node) const {
  auto& tweener = node.Add<UITweener>();
  // Sized before the loop, so that each callback can write to its entry by index.
  tweener.itemList.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    tweener.itemList[i].move = items[i].move;
    tweener.itemList[i].isAlpha = items[i].isAlpha;
    node.WithLinkedObject(items[i].targetRect, [&tweener, i](SceneObject& object) {
      tweener.itemList[i].targetRect = object.GetRectTransform();
    });
  }
}

void RGUITweener::Release() {
  // The span only views the pool's record, so this drops the view and not the items.
  itemList_ = {};
  targets_.clear();
  entrances_ = {};
}

void RGUITweener::OnLinkInNodeTree() {
  // A link that finds nothing still gets its place, since Play pairs targets_[i] with
  // itemList_[i].
  for (const RGUITweenerItem& item : itemList_) targets_.push_back(Linked(item.targetRect));
}

void RGUITweener::OnUpdate() {
  RGUIRunners::RemoveUpdate(this);
  Play();
}

void RGUITweener::Play() {
  for (size_t i = 0; i < targets_.size(); ++i) {
    const RGUINode* target = targets_[i].Get();
    if (!target || target->IsDie() || !target->rectTransform) continue;
    // Only a fading item gets a CanvasGroup added to its target; for the others Start receives
    // null.
    Component* fade = itemList_[i].isAlpha ? target->entity->GetOrAddComonentAndCom(ComType::CanvasGroup) : nullptr;
    entrances_.Start(*target->rectTransform, itemList_[i].move, Cast<CanvasGroup>(fade));
  }
}

}  // namespace Quorvel
