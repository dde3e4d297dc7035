/*
 * Keeps a map's effect objects in being only while they are in range. Initialize pairs effect
 * nodes with their records, Update lets the sweep test items, and an item creates or releases its
 * object when its state flips. Release has to come before another Initialize, which appends to the
 * same list.
 */
#include "scenes/culling/scene_effects.h"

#include "entity/creation/game_objects.h"
#include "loading/tables/string_pool.h"
#include "scenes/streaming/node_tree.h"

namespace Quorvel {
namespace {

constexpr CullingSweep::Radii kRadii{30, 50, 70, 90, 120, 150, 180, 220, 260, 300};
constexpr size_t kChecksInFrame = 2;

}  // namespace

RSceneEffects::RSceneEffects() : sweep_(kRadii) {}

void RSceneEffects::Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree) {
  for (const RSceneNodeTree::TreeNode& node : nodeTree.GetEffectNodes()) {
    // The list's size serves as the record's index, so the list must start empty and the nodes
    // must come in the order of the records.
    const RSceneData::EffectItem& record = sceneData.effects[effectList_.size()];
    Transform& transform = node.gameObject->GetTransform();
    effectList_.push_back({&transform, record.cullingDisType, transform.Position(),
                           std::string(StringPool::GetString(record.abNameStrId)),
                           std::string(StringPool::GetString(record.assetNameStrId))});
  }
}

void RSceneEffects::Update() {
  sweep_.Step(effectList_.size(), kChecksInFrame, [this](size_t index) {
    EffectItem& item = effectList_[index];
    // An item whose transform is gone counts as out of range, which releases its object.
    item.SetActive(item.transform && sweep_.CalcDistanceVisible(item.cullingDisType, item.position));
  });
}

void RSceneEffects::Release() {
  // Destroying an item releases nothing, so the objects have to go before the list is cleared.
  for (EffectItem& item : effectList_) item.SetActive(false);
  effectList_.clear();
  sweep_.Reset();
}

void RSceneEffects::EffectItem::SetActive(bool active) {
  // Acts on a change only: a repeated true would overwrite goItemId and lose the id that Release
  // needs.
  if (std::exchange(isActive, active) == active) return;
  if (active) {
    goItemId = GameObjects::Create(abName, assetName, true, nullptr, LoadPriority::AttachEffect, transform.Get());
  } else {
    GameObjects::Release(std::exchange(goItemId, 0), nullptr, true);
  }
}

}  // namespace Quorvel
