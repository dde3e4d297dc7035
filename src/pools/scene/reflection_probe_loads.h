#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/graphics/scene/reflection_probe.h"

namespace Quorvel {

using namespace Engine;

/// What a reflection-probe attachment does, for the entity one and the classic one alike: it loads the baked texture
/// of each probe by asset id, and gives every probe its texture in the frame in which the last one arrives. The
/// textures are held until GiveBack.
class ReflectionProbeLoads {
 public:
  enum class LoadState { None, Loading, Loaded };
  struct Probe {
    Ref<ReflectionProbe> reflectionProbe;
    int32_t guidStrId = 0;
  };
  struct LoadItem {
    std::string abName;
    std::string assetName;
    Ref<ReflectionProbe> reflectionProbe;
    LoadState loadState = LoadState::None;
    Ref<Texture> texture;
  };

  /// Once until GiveBack, in asset-bundle mode only: an item for each probe whose id the asset database resolves.
  void Initialize(std::span<const Probe> probes);
  /// One frame's loading, until every texture is in and applied.
  void Step();
  /// Gives back the textures that came, and withdraws the requests still under way.
  void GiveBack();
  void Reset();

  bool IsInitialized() const { return isInitialized_; }
  LoadState State() const { return allProbeLoadState_; }
  const std::vector<LoadItem>& Items() const { return loadProbeList_; }

 private:
  std::vector<LoadItem> loadProbeList_;
  LoadState allProbeLoadState_ = LoadState::None;
  bool isInitialized_ = false;
};

}  // namespace Quorvel
