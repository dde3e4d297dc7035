#include "pools/scene/reflection_probe_loads.h"

#include <algorithm>

#include "foundation/tables/system_infos.h"
#include "loading/tables/database.h"
#include "pools/interface/texture_pools.h"

namespace Quorvel {

void ReflectionProbeLoads::Initialize(std::span<const Probe> probes) {
  if (isInitialized_ || !SystemInfos::s_isAssetBundle) return;
  isInitialized_ = true;
  loadProbeList_.clear();
  for (const Probe& probe : probes) {
    if (const auto path = WebGLDatabase::GuidToPath(probe.guidStrId)) {
      loadProbeList_.push_back({std::string(path->bundleName), std::string(path->assetName), probe.reflectionProbe});
    }
  }
}

// The probes change all at once, in the frame in which the last texture arrives.
// Outside asset-bundle mode there is nothing to load: the list is empty, and the first step ends the loading.
void ReflectionProbeLoads::Step() {
  if (allProbeLoadState_ == LoadState::Loaded) return;
  allProbeLoadState_ = LoadState::Loading;
  TexturePools& textures = TexturePools::Instance();
  for (LoadItem& item : loadProbeList_) {
    if (item.loadState == LoadState::Loaded) continue;
    item.loadState = LoadState::Loading;
    if (Texture* texture =
            textures.TryGetOrLoadTexture(item.abName, item.assetName, LoadPriority::Sync, true, MemoryTag::Defualt)) {
      item.texture = texture;
      item.loadState = LoadState::Loaded;
    }
  }
  const bool isAllLoaded =
      std::ranges::all_of(loadProbeList_, [](const LoadItem& item) { return item.loadState == LoadState::Loaded; });
  if (!isAllLoaded) return;
  allProbeLoadState_ = LoadState::Loaded;
  for (const LoadItem& item : loadProbeList_) {
    if (item.reflectionProbe) item.reflectionProbe->customBakedTexture = item.texture;
  }
}

void ReflectionProbeLoads::GiveBack() {
  if (!std::exchange(isInitialized_, false)) return;
  TexturePools& textures = TexturePools::Instance();
  for (LoadItem& item : loadProbeList_) {
    // A request still under way stays with the pool: others may be waiting for the same texture, and one that
    // lands for nobody ages out there.
    if (std::exchange(item.loadState, LoadState::None) == LoadState::Loaded) {
      textures.ReleaseTexture(item.abName, item.assetName);
    }
  }
}

void ReflectionProbeLoads::Reset() {
  GiveBack();
  loadProbeList_.clear();
  allProbeLoadState_ = LoadState::None;
}

}  // namespace Quorvel
