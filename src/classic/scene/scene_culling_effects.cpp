/*
 * Switches effect anchors on and off by their distance from a centre point, a few per frame.
 * Initialize collects the anchors and pairs them by position with the authored classes; Update
 * then feeds the sweep, whose callback looks up both by one index. Until Initialize has run in
 * bundle mode, Update and CheckWarming return at once.
 */
#include "classic/scene/scene_culling_effects.h"

#include "classic/attachments/game_object_attach.h"
#include "foundation/tables/system_infos.h"
#include "platform/objects/log.h"
#include "render/core/cameras.h"

namespace Quorvel {
namespace {

constexpr CullingSweep::Radii kRadii{30, 50, 70, 90, 120, 150, 180, 220, 260, 300};
// A scene with 100 anchors needs at least 50 frames for a full pass.
constexpr size_t kChecksInFrame = 2;

}  // namespace

SceneCullingEffects::SceneCullingEffects() : sweep_(kRadii) {}

void SceneCullingEffects::GetAllEffects(SceneObject& rootGo, std::vector<GameObjectAttach*>& effects) {
  if (Transform* group = rootGo.GetTransform().Find(kGroup)) {
    for (GameObjectAttach* effect : group->GetObject().GetComponentsInChildren<GameObjectAttach>(true)) {
      effects.push_back(effect);
    }
  }
}

void SceneCullingEffects::Initialize(SceneObject& rootGo, std::span<const CullingDisType> cullingDisTypes) {
  if (!SystemInfos::s_isAssetBundle) return;
  cullingDisTypes_.assign(cullingDisTypes.begin(), cullingDisTypes.end());
  std::vector<GameObjectAttach*> effects;
  GetAllEffects(rootGo, effects);
  effectList_.assign(effects.begin(), effects.end());
  // The smaller count keeps each index inside both lists: 12 anchors with 10 classes are swept as
  // 0 to 9.
  cullingEffectCount_ = std::min(effectList_.size(), cullingDisTypes_.size());
  for (GameObjectAttach* effect : effects) effect->SetEnabled(false);
  isInitialized_ = true;
}

void SceneCullingEffects::End() {
  isInitialized_ = false;
  // The factor is set from outside, so it is put back after the reset and holds for the next scene
  // too.
  const float factor = sweep_.cullingDistanceFactor;
  sweep_.Reset();
  sweep_.cullingDistanceFactor = factor;
}

void SceneCullingEffects::CheckWarming(std::string_view engineSceneBundleName) const {
  if (!isInitialized_ || effectList_.size() == cullingDisTypes_.size()) return;
  Log::Error("[SceneCullingEffects]裁剪数量配置不一致，请用工具生成, {}  {}  {}", engineSceneBundleName,
             effectList_.size(), cullingDisTypes_.size());
}

void SceneCullingEffects::Update() {
  if (!isInitialized_) return;
  if (!centerPoint_) {
    // The frame that finds the camera only stores it; checks start with the next Update.
    if (Camera* camera = Cameras::MainCamera()) centerPoint_ = &camera->GetTransform();
    return;
  }
  sweep_.centerPosition = centerPoint_->Position();
  sweep_.Step(cullingEffectCount_, kChecksInFrame, [this](size_t index) {
    GameObjectAttach* effect = effectList_[index].Get();
    // An anchor that is gone keeps its slot, so the classes of the others still match by index.
    if (!effect) return;
    effect->SetEnabled(sweep_.CalcDistanceVisible(cullingDisTypes_[index], effect->GetTransform().Position()));
  });
}

}  // namespace Quorvel
