/*
 * Keeps a register of visual effects and spreads their upkeep over frames. AddEffect gives each
 * effect a slot and a sorting offset. When the main camera begins to render, changed settings are
 * first applied to every registered effect, then active ones are visited from cullingUpdateOffset_
 * until the budget is spent. Enable and disable calls feed a separate count that decides whether a
 * depth map is requested.
 */
#include "render/modules/effects.h"

#include "foundation/profile_hooks.h"
#include "render/core/cameras.h"
#include "render/core/executers.h"
#include "render/core/pipeline_context.h"
#include "render/core/quorvel_engine.h"

namespace Quorvel {
namespace {

/// Offsets wrap round within the 16 bits of a sorting order.
constexpr int kFirstOrder = -30000;
constexpr int kLastOrder = 29999;

bool UsesSoftParticles(ISrpEffect& effect) { return (effect.GetAssetMask() & AssetMaskFlag::SoftParticle) != 0; }

int Visit(ISrpEffect& effect, const EffectSetting& setting, SRPQualityLevel level) {
  // The quality level is set before culling and level of detail, and the three kinds of work add
  // up to one cost.
  int cost = effect.SetQualityLevel(level);
  if (setting.useCulling) {
    cost += effect.TryCalcBounds(setting);
    cost += effect.TryEnableScreenSizeCulling(setting);
  }
  if (setting.useQualityLod) cost += effect.UpdateQualityLod(setting, Cameras::CameraCullingPosition(), level);
  return cost;
}

}  // namespace

// The derived part is already gone here, so RemoveEffect must use the address alone and call none
// of the effect's virtual methods.
ISrpEffect::~ISrpEffect() { Effects::Instance().RemoveEffect(*this); }

void Effects::Initialize() {
  if (!std::exchange(isInitialized_, true)) Executers::Instance().AddExecuter(*this, true);
}

void Effects::Dispose() {
  if (!std::exchange(isInitialized_, false)) return;
  isDisableOptimizeInUI = isDynamicSimulationSpeedOff = false;
  Executers::Instance().RemoveExectuter(*this);
}

void Effects::AddEffect(ISrpEffect& effect) {
  // A second Add would take another slot and have the effect visited twice a round.
  if (!effectDic_.contains(&effect)) effectDic_[&effect] = effectList_.Add(&effect);
  TryUpateRendererOrder(effect);
  if (isDisableOptimizeInUI) effect.DisableOptimizeInUI();
}

void Effects::RemoveEffect(ISrpEffect& effect) {
  if (const auto entry = effectDic_.extract(&effect)) effectList_.Remove(entry.mapped());
}

void Effects::OnEffectEnable(ISrpEffect& effect) {
  if (auto* profile = ProfileHooks::listener) profile->OnEffectEnable(effect);
  // The asset mask must read the same at enable and disable, or the count drifts and the depth map
  // is requested wrongly.
  if (UsesSoftParticles(effect)) ++softParticleEffect_;
}

void Effects::OnEffectDisable(ISrpEffect& effect) {
  if (auto* profile = ProfileHooks::listener) profile->OnEffectDisable(effect);
  if (UsesSoftParticles(effect)) --softParticleEffect_;
}

void Effects::OnEffectDestroy(ISrpEffect& effect) {
  if (auto* profile = ProfileHooks::listener) profile->OnEffectDestroy(effect);
}

AttributeFlag Effects::GetAttributeFlag(const PipelineContext&) const {
  return softParticleEffect_ > 0 ? AttributeFlag::DepthMap : AttributeFlag::None;
}

// Effects of one name share their sorting orders, so that their renderers are drawn together.
void Effects::TryUpateRendererOrder(ISrpEffect& effect) {
  QuorvelRenderPipelineAsset* asset = QuorvelEngine::GetPipelineAsset();
  if (!asset || !asset->Modules().effect.useOrder || (effect.GetAssetMask() & AssetMaskFlag::Scene) != 0) return;
  const SceneObject* object = effect.GetGameObject();
  if (!object) return;
  // A new name takes the current offset and a known one keeps its own. If the first effect, at 0,
  // changes 3 renderers, the next new name gets 3.
  const int offset = offsetOrderDic_.try_emplace(object->Name(), curOrderOffset_).first->second;
  curOrderOffset_ += effect.UpdateRendererOrder(offset);
  // From 29990, an effect with 15 renderers leads to 30005, so the next new name starts at -30000.
  if (curOrderOffset_ > kLastOrder) curOrderOffset_ = kFirstOrder;
}

void Effects::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep == ProcessStep::CameraRenderBegin && context.isMainCamera) UpdateScreenSizeCulling(context);
}

void Effects::ApplyChangedSetting(const EffectSetting& setting) {
  // Starting again at the first slot brings the new setting to all effects within one round.
  cullingUpdateOffset_ = 0;
  for (int slot = 0; slot < effectList_.Size(); ++slot) {
    if (!effectList_.Find(slot)) continue;
    ISrpEffect& effect = **effectList_.Find(slot);
    effect.SetDirtyScreenSizeCulling();
    // Passing true also shows what culling had hidden; with culling off, no later visit would do
    // so.
    if (!setting.useCulling) effect.TryDisableScreenSizeCulling(true);
    if (!setting.useQualityLod) effect.TryDisableQualityLod();
  }
}

void Effects::UpdateScreenSizeCulling(PipelineContext& context) {
  EffectSetting& setting = context.modulesSetting->effect;
  // The setting is held by reference so that clearing the flag reaches the stored one; a copy
  // would apply the change again each frame.
  if (std::exchange(setting.isDirty, false)) ApplyChangedSetting(setting);

  int budget = setting.budgetPerFrame;
  const int count = effectList_.Size();
  while (cullingUpdateOffset_ < count) {
    ISrpEffect** effect = effectList_.Find(cullingUpdateOffset_++);
    if (!effect || !(*effect)->IsActive()) continue;
    budget -= Visit(**effect, setting, context.quality.qualityLevel);
    // Checked after the visit, so even a budget of 0 serves one active effect. With a budget of 10
    // and visits costing 4, three are made, and the overshoot of 2 is not carried over.
    if (budget < 1) break;
  }
  if (cullingUpdateOffset_ >= count) cullingUpdateOffset_ = 0;
}

}  // namespace Quorvel
