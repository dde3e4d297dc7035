#include "scene_components/attachments/rgui_reflection_probe_attach.h"

#include <algorithm>

#include "entity/nodes/rgui_runners.h"
#include "foundation/tables/system_infos.h"
#include "loading/tables/database.h"
#include "platform/graphics/scene/reflection_probe.h"
#include "pools/interface/texture_pools.h"

namespace Quorvel {

void ReflectionProbeAttachItem::Describe(RecordFields& f) {
  f.Array<uint8_t>("probes", probes, [&f](ProbeEntry& entry) {
    f.Record({}, [&] {
      f.Link<int32_t>("reflectionProbe", entry.reflectionProbeLinkId);
      f.AssetId("guidStrId", entry.guidStrId);
    });
  });
}

void RGUIReflectionProbeAttach::ReadInPool(int index) {
  for (const auto& [link, guidStrId] : Record<ReflectionProbeAttachItem>(index).probes) {
    probes_.push_back({link, guidStrId, nullptr});
  }
}

void RGUIReflectionProbeAttach::OnLinkInNodeTree() {
  for (Probe& probe : probes_) {
    const RGUINode* linked = Linked(probe.link);
    probe.reflectionProbe = linked ? linked->GetGameObject()->GetComponent<ReflectionProbe>() : nullptr;
  }
}

void RGUIReflectionProbeAttach::TryInitialize() {
  if (isInitialized_ || !SystemInfos::s_isAssetBundle) return;
  isInitialized_ = true;
  loadProbeList_.clear();
  for (const Probe& probe : probes_) {
    if (const auto path = WebGLDatabase::GuidToPath(probe.guidStrId)) {
      loadProbeList_.push_back({std::string(path->bundleName), std::string(path->assetName), probe.reflectionProbe});
    }
  }
}

void RGUIReflectionProbeAttach::OnEnableInNodeTree() {
  TryInitialize();
  RGUIRunners::AddUpdate(this);
}

void RGUIReflectionProbeAttach::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

// The probes change all at once, in the frame in which the last texture arrives.
void RGUIReflectionProbeAttach::OnUpdate() {
  if (!isInitialized_ || allProbeLoadState_ == LoadState::Loaded) return;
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

void RGUIReflectionProbeAttach::OnDestroyInNodeTree() {
  if (!std::exchange(isInitialized_, false)) return;
  TexturePools& textures = TexturePools::Instance();
  for (LoadItem& item : loadProbeList_) {
    // A request still under way is withdrawn too, so that nothing loads for nobody.
    const LoadState state = std::exchange(item.loadState, LoadState::None);
    if (state == LoadState::Loaded) textures.ReleaseTexture(item.abName, item.assetName);
    if (state == LoadState::Loading) textures.TryCancleLoadTexture(item.abName, item.assetName);
  }
}

void RGUIReflectionProbeAttach::Release() {
  // A component that is released without having been destroyed still holds its textures.
  OnDestroyInNodeTree();
  probes_.clear();
  loadProbeList_.clear();
  allProbeLoadState_ = LoadState::None;
}

}  // namespace Quorvel
