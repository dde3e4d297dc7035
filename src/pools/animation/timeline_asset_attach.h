#pragma once

#include <vector>

#include "platform/objects/behaviour.h"
#include "pools/animation/timeline_asset_loads.h"

namespace Quorvel {

/// Gives the timeline director on its object, or below it, a timeline and the clips of its animation tracks, loaded
/// by asset id, and binds the timeline's outputs to objects of the template. Assets are held until it is destroyed.
class TimelineAssetAttach : public Behaviour {
  ENGINE_OBJECT(TimelineAssetAttach, Behaviour);

 public:
  int32_t playableAssetGuidStrId = 0;
  std::vector<TimelineAssetLoads::TrackItem> tracks;
  /// Bound in order to the outputs that are not control tracks.
  std::vector<Ref<Object>> bindingObjects;

  TimelineAssetLoads::LoadState State() const { return loads_.State(); }
  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override { loads_.GiveBack(); }

 private:
  void OnUpdate() override;

  TimelineAssetLoads loads_;
};

}  // namespace Quorvel
