#pragma once

#include <string>

#include "entity/creation/game_objects.h"

namespace Quorvel {

/// An anchor that shows one object made from a template at its transform, a while after it is enabled, and lets it go
/// when it is disabled, when effects are switched off, when the object is not to be drawn or when the asset changes.
/// The entity and the classic anchor differ only in how they wait out the delay and where the object hangs.
class GameObjectAttachCore {
 public:
  /// By the scripts' string ids. The same names change nothing and do not complete; empty names let the object go.
  void ChangeAsset(int bundleNameId, int assetNameId, GameObjects::Complete complete);
  /// On, the object goes at once; off again, it comes back after the delay.
  void SetIsDisableEffect(bool isDisableEffect);
  void SetIsSceneOptimize(bool isDisableEffect, int effectOverrideQualityLevel);
  bool IsSceneOptimize() const { return isDisableEffect_; }
  /// A change lets the object go at once and, when drawing is allowed again, makes it at once, without the delay.
  void SetIsForceRenderingOff(bool isForceRenderingOff);
  bool IsLoadComplete() const { return GameObjects::IsLoadComplete(goItemId_); }
  int GetGoItemId() const { return goItemId_; }
  int GetEffectOverrideQualityLevel() const { return effectOverrideQualityLevel_; }

  /// Never shown on the mini-game host or on a mobile web page.
  bool hideInWx = false;
  /// Seconds between an enable and the object.
  float delayTime = 0;

 protected:
  GameObjectAttachCore() = default;
  ~GameObjectAttachCore() = default;

  virtual const std::string& BundleName() = 0;
  virtual const std::string& AssetName() = 0;
  virtual void SetNames(std::string_view bundleName, std::string_view assetName) = 0;
  virtual Transform* AttachParent() const = 0;
  /// Runs LoadStep after `delay` seconds.
  virtual void ScheduleLoad(float delay) = 0;

  /// Schedules the load, unless effects are off or the host hides it.
  void UpdateAttachObj();
  /// Lets the present object go, then makes it again when it may be shown. The id, or 0.
  int LoadStep(GameObjects::Complete complete);
  void ReleaseGo(bool isDelayDestroy);
  void OnAttachEnable();
  void OnAttachDisable();
  void ResetAttachCore();

  bool m_disable = false;

 private:
  bool isDisableEffect_ = false;
  int effectOverrideQualityLevel_ = -1;
  int goItemId_ = 0;
  bool isForceRendereringOff_ = false;
};

}  // namespace Quorvel
