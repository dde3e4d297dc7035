/*
 * Keeps at most one template object for an anchor, held by its id in goItemId_. Enabling, or
 * switching effects back on, schedules a load after the delay, while an asset or drawing change
 * goes straight to LoadStep. LoadStep first releases the present object, then checks the flags and
 * names before it creates another.
 */
#include "scene_components/attachments/game_object_attach_core.h"

#include "foundation/tables/host_choice.h"
#include "hosts/device/webgl_device.h"
#include "loading/tables/string_pool.h"

namespace Quorvel {

void GameObjectAttachCore::UpdateAttachObj() {
  if (isDisableEffect_) return;
  if (hideInWx && (HostChoice::IsWeixin() || WebGLDevice::IsMobileWeb())) return;
  ScheduleLoad(delayTime);
}

void GameObjectAttachCore::ReleaseGo(bool isDelayDestroy) {
  // The id is set to 0 before the release call, so a repeated release cannot hand over the same id
  // twice.
  GameObjects::Release(std::exchange(goItemId_, 0), nullptr, isDelayDestroy);
}

int GameObjectAttachCore::LoadStep(GameObjects::Complete complete) {
  ReleaseGo(false);
  // The flags are tested again here because they may have changed during the delay. When one bars
  // the load, the callback is dropped without being called.
  if (m_disable || isDisableEffect_ || isForceRendereringOff_) return 0;
  const std::string& bundle = BundleName();
  const std::string& asset = AssetName();
  if (bundle.empty() || asset.empty()) return 0;
  goItemId_ = GameObjects::Create(bundle, asset, true, std::move(complete), LoadPriority::AttachEffect, AttachParent());
  return goItemId_;
}

void GameObjectAttachCore::ChangeAsset(int bundleNameId, int assetNameId, GameObjects::Complete complete) {
  const std::string& newBundle = StringPool::IdToLuaString(bundleNameId);
  const std::string& newAsset = StringPool::IdToLuaString(assetNameId);
  if (newBundle == BundleName() && newAsset == AssetName()) return;
  // The names are stored even if the object may not be shown now, so a later load uses the new
  // asset.
  SetNames(newBundle, newAsset);
  if (!newBundle.empty() && !newAsset.empty()) {
    LoadStep(std::move(complete));
  } else {
    ReleaseGo(false);
  }
}

void GameObjectAttachCore::SetIsDisableEffect(bool isDisableEffect) {
  // The flag is set first, because UpdateAttachObj returns early while it is still on.
  isDisableEffect_ = isDisableEffect;
  if (isDisableEffect) {
    ReleaseGo(false);
  } else {
    UpdateAttachObj();
  }
}

void GameObjectAttachCore::SetIsSceneOptimize(bool isDisableEffect, int effectOverrideQualityLevel) {
  effectOverrideQualityLevel_ = effectOverrideQualityLevel;
  SetIsDisableEffect(isDisableEffect);
}

void GameObjectAttachCore::SetIsForceRenderingOff(bool isForceRenderingOff) {
  if (isForceRenderingOff == isForceRendereringOff_) return;
  isForceRendereringOff_ = isForceRenderingOff;
  // One call serves both directions: with the flag on, LoadStep releases and stops; with it off,
  // it goes on to create.
  LoadStep(nullptr);
}

void GameObjectAttachCore::OnAttachEnable() {
  // LoadStep creates nothing while this is set, so it is cleared before the load is scheduled.
  m_disable = false;
  UpdateAttachObj();
}

void GameObjectAttachCore::OnAttachDisable() {
  // This is the one release here that asks for delayed destruction.
  ReleaseGo(true);
  m_disable = true;
  // The drawing block ends with the disable, but switched-off effects stay off through the next
  // enable.
  isForceRendereringOff_ = false;
}

void GameObjectAttachCore::ResetAttachCore() {
  ReleaseGo(false);
  hideInWx = false;
  delayTime = 0;
  m_disable = false;
  isDisableEffect_ = false;
  effectOverrideQualityLevel_ = -1;
  isForceRendereringOff_ = false;
}

}  // namespace Quorvel
