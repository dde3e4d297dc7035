#pragma once

#include <vector>

#include "entity/components/rgui_com.h"
#include "pools/animation/timeline_asset_loads.h"

namespace Quorvel {

struct AttachAsset;

struct TimelineAssetAttachItem {
  static constexpr std::string_view kPoolName = "RGUITimelineAssetAttachComDataPool";

  int32_t playableAssetGuidStrId = 0;
  std::vector<TimelineAssetLoads::TrackItem> trackItems;
  std::vector<LinkId> bindingObjectLinkIds;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// The timeline and the clips of its animation tracks.
  void ListAttachAssets(std::vector<AttachAsset>& assets) const;
};

/// Gives the timeline director below its node a timeline and its animation clips, loaded by asset id, and binds the
/// timeline's outputs to linked objects of the entity.
class RGUITimelineAssetAttach final : public RGUICom {
  ENGINE_OBJECT(RGUITimelineAssetAttach, RGUICom);

 public:
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override { loads_.GiveBack(); }
  void OnUpdate() override;
  void Release() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  TimelineAssetLoads::LoadState State() const { return loads_.State(); }

 private:
  int32_t playableAssetGuidStrId_ = 0;
  std::vector<TimelineAssetLoads::TrackItem> tracks_;
  std::vector<LinkId> bindingLinks_;
  std::vector<Ref<SceneObject>> bindingObjects_;
  TimelineAssetLoads loads_;
};

}  // namespace Quorvel
