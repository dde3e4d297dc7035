#include "ui/controls/effects/rgui_tweener.h"

#include "entity/components/rgui_entity.h"
#include "platform/canvas/canvas_group.h"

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

void RGUITweener::Release() {
  itemList_ = {};
  targets_.clear();
  entrances_ = {};
}

void RGUITweener::OnLinkInNodeTree() {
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
    Component* fade = itemList_[i].isAlpha ? target->entity->GetOrAddComonentAndCom(ComType::CanvasGroup) : nullptr;
    entrances_.Start(*target->rectTransform, itemList_[i].move, Cast<CanvasGroup>(fade));
  }
}

}  // namespace Quorvel
