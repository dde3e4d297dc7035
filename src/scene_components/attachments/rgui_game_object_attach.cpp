#include "scene_components/attachments/rgui_game_object_attach.h"

#include "entity/nodes/rgui_runners.h"
#include "foundation/time/srp_time.h"
#include "loading/tables/string_pool.h"

namespace Quorvel {

void GameObjAttachItem::Describe(RecordFields& f) {
  f.GlobalStringId("bundleName", bundleNameStrId);
  f.GlobalStringId("assetName", assetNameStrId);
  f.Field("delayTime", delayTime);
}

void RGUIGameObjecAttach::ReadInPool(int index) {
  const auto& item = Record<GameObjAttachItem>(index);
  if (item.bundleNameStrId >= 1 && item.assetNameStrId >= 1) {
    bundleName = StringPool::GetString(item.bundleNameStrId);
    assetName = StringPool::GetString(item.assetNameStrId);
  }
  delayTime_ = item.delayTime;
}

void RGUIGameObjecAttach::OnEnableInNodeTree() {
  m_disable = false;
  timeStamp_ = SRPTime::GetFrameTime() + delayTime_;
  RGUIRunners::AddUpdate(this);
}

void RGUIGameObjecAttach::OnUpdate() {
  if (timeStamp_ <= 0 || SRPTime::GetFrameTime() < timeStamp_) return;
  timeStamp_ = 0;
  UpdateAttachGo(nullptr);
}

void RGUIGameObjecAttach::ReleaseGo(bool isDelayDestroy) {
  GameObjects::Release(std::exchange(goItemId_, 0), nullptr, isDelayDestroy);
}

int RGUIGameObjecAttach::UpdateAttachGo(GameObjects::Complete complete) {
  ReleaseGo(false);
  if (m_disable || isDisableEffect_ || isForceRendereringOff_ || bundleName.empty() || assetName.empty()) return 0;
  goItemId_ = GameObjects::Create(bundleName, assetName, true, std::move(complete), LoadPriority::AttachEffect,
                                  GetNode()->transform.Get());
  return goItemId_;
}

void RGUIGameObjecAttach::ChangeAsset(int bundleNameId, int assetNameId, GameObjects::Complete complete) {
  const std::string& newBundle = StringPool::IdToLuaString(bundleNameId);
  const std::string& newAsset = StringPool::IdToLuaString(assetNameId);
  if (newBundle == bundleName && newAsset == assetName) return;
  bundleName = newBundle;
  assetName = newAsset;
  if (!bundleName.empty() && !assetName.empty()) {
    UpdateAttachGo(std::move(complete));
  } else {
    ReleaseGo(false);
  }
}

void RGUIGameObjecAttach::SetIsDisableEffect(bool isDisableEffect) {
  isDisableEffect_ = isDisableEffect;
  if (isDisableEffect) {
    ReleaseGo(false);
  } else {
    timeStamp_ = SRPTime::GetFrameTime() + delayTime_;
  }
}

void RGUIGameObjecAttach::SetIsSceneOptimize(bool isDisableEffect, int effectOverrideQualityLevel) {
  effectOverrideQualityLevel_ = effectOverrideQualityLevel;
  SetIsDisableEffect(isDisableEffect);
}

void RGUIGameObjecAttach::SetIsForceRenderingOff(bool isForceRenderingOff) {
  if (isForceRenderingOff == isForceRendereringOff_) return;
  isForceRendereringOff_ = isForceRenderingOff;
  UpdateAttachGo(nullptr);
}

void RGUIGameObjecAttach::OnDisableInNodeTree() {
  ReleaseGo(true);
  m_disable = true;
  isForceRendereringOff_ = false;
  RGUIRunners::RemoveUpdate(this);
}

void RGUIGameObjecAttach::OnDestroyInNodeTree() { ReleaseGo(true); }

void RGUIGameObjecAttach::GetInspectorInfo(std::string& bundle, std::string& asset, float& delayTime) const {
  bundle = bundleName;
  asset = assetName;
  delayTime = delayTime_;
}

void RGUIGameObjecAttach::Release() {
  ReleaseGo(false);
  bundleName.clear();
  assetName.clear();
  isDisableEffect_ = false;
  effectOverrideQualityLevel_ = -1;
  m_disable = false;
  isForceRendereringOff_ = false;
  delayTime_ = 0;
  timeStamp_ = 0;
}

}  // namespace Quorvel
