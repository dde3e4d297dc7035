/*
 * Asks the texture pool for the textures of each material in use and waits for them. The first
 * reference of a material makes one property per texture and queues it by priority; Update then
 * polls the queues until each texture has arrived or failed. The last arrival sets all of them on
 * the material and on the clones that MaterialDatas knows at that moment. The last release returns
 * loaded textures and cancels requests that are still open.
 */
#include "pools/materials/material_pools.h"

#include <ranges>

#include "foundation/log/logs.h"
#include "foundation/tables/system_infos.h"
#include "loading/tables/database.h"
#include "loading/tables/string_pool.h"
#include "platform/graphics/resources/material.h"
#include "platform/objects/log.h"
#include "pools/interface/texture_pools.h"

namespace Quorvel {
namespace {

// A property starts in WaitLoad and becomes Loading or Loaded at its first poll. LoadFail and
// Loaded both end the polling.
enum class LoadState { WaitLoad, Loading, LoadFail, Loaded };

struct MaterialItem;

/// One texture of one material. It is in the wait list of its priority while it waits or loads.
struct PropertyItem {
  MaterialItem* ownMatItem = nullptr;
  PropertyId name;
  AssetPath path;
  LoadPriority loadPriority = LoadPriority::Normal;
  MemoryTag memoryTag = MemoryTag::Defualt;
  LoadState loadState = LoadState::WaitLoad;
  Ref<Texture> texture;
};

struct MaterialItem {
  // A failed texture is never counted, so one failure keeps the material incomplete. A material
  // without textures is complete from the start, as 0 equals 0.
  bool IsComplete() const { return loadedAssetCount == properties.size(); }

  Ref<Material> orignalMat;
  std::vector<PropertyItem> properties;
  size_t loadedAssetCount = 0;
  int32_t refCount = 0;
};

/// Empty, and so never delivered, for an id that the database does not know.
AssetPath PathOf(const MaterialTexture& texture, const Material& material, bool useLOD) {
  // The reduced texture is used only if it was asked for and exists: with useLOD, the ids 40 and
  // 41 give 41, while 40 and 0 give 40.
  const int32_t id = useLOD && texture.assetGuidStrIdLod1 > 0 ? texture.assetGuidStrIdLod1 : texture.assetGuidStrId;
  if (const std::optional<AssetPath> path = WebGLDatabase::GuidToPath(id)) return *path;
  WebGLLogs::LogError(WebGLLogType::Error_One,
                      fmt::format("[MaterialPools] GuidToPath Fail! Material Name:{} {} {}, {}", material.Name(),
                                  useLOD, id, StringPool::GetString(id)));
  return {};
}

void ApplyTextures(const MaterialItem& item) {
  const auto materials = ListPool<Material*>::Get();
  if (item.orignalMat) materials->push_back(item.orignalMat.Get());
  // Appends to the list, so the shared material and its clones are treated in one pass.
  MaterialDatas::TryGetClonedMaterials(item.orignalMat, *materials);
  for (Material* material : *materials) {
    for (const PropertyItem& property : item.properties) material->SetTexture(property.name, property.texture);
  }
}

/// True while the texture is still to come.
bool AskForTexture(PropertyItem& property) {
  TexturePools& textures = TexturePools::Instance();
  const auto [bundleName, assetName] = property.path;
  // Failure is looked up only for a property that has already been requested; the first poll
  // always goes on to make the request.
  if (property.loadState == LoadState::Loading && textures.IsLoadTextureFail(bundleName, assetName)) {
    property.loadState = LoadState::LoadFail;
    return false;
  }
  property.texture =
      textures.TryGetOrLoadTexture(bundleName, assetName, property.loadPriority, true, property.memoryTag);
  property.loadState = property.texture ? LoadState::Loaded : LoadState::Loading;
  if (!property.texture) return true;

  MaterialItem& owner = *property.ownMatItem;
  ++owner.loadedAssetCount;
  // Only the arrival that completes the count applies the textures. With three properties, the
  // first two arrivals change nothing on the material.
  if (owner.IsComplete()) ApplyTextures(owner);
  return false;
}

void UpdateLoadAssets(RLinkedList<PropertyItem*>& waitList) {
  waitList.Walk([&](auto* node) {
    // A property leaves the queue when it has loaded or failed; one still on its way stays for the
    // next poll.
    if (!AskForTexture(*node->Value)) waitList.Remove(node);
  });
}

}  // namespace

class MaterialPools::State {
 public:
  RLinkedList<PropertyItem*>& WaitList(LoadPriority priority) {
    return waitLoadLists.at(static_cast<size_t>(priority));
  }

  MaterialItem* Find(Material* material) const {
    const auto found = materialDic.find(material);
    return found == materialDic.end() ? nullptr : found->second;
  }

  // The load state decides what is owed to the texture pool: a loaded texture is released, a
  // requested one cancelled, and one still in WaitLoad was never asked for. Taking the property
  // off its queue matters because the queue holds a pointer into the item, which is about to be
  // recycled.
  void GiveBack(PropertyItem& property) {
    const auto [bundleName, assetName] = property.path;
    if (property.loadState == LoadState::Loaded) return TexturePools::Instance().ReleaseTexture(bundleName, assetName);
    WaitList(property.loadPriority).RemoveValue(&property);
    // A failed request is still queued in the texture pool, waiting for its bundle.
    if (property.loadState != LoadState::WaitLoad) TexturePools::Instance().TryCancleLoadTexture(bundleName, assetName);
  }

  // The reference count is not cleared here, since an item is released only when it has reached 0.
  // The material handle is overwritten at the next first reference.
  ObjectPool<MaterialItem> materialItemPool{[](MaterialItem& item) {
    item.properties.clear();
    item.loadedAssetCount = 0;
  }};
  std::unordered_map<Ref<Material>, MaterialItem*> materialDic;
  std::array<RLinkedList<PropertyItem*>, kLoadPriorityCount> waitLoadLists;
};

MaterialPools::MaterialPools() { Initialize(); }
MaterialPools::~MaterialPools() = default;

void MaterialPools::Initialize() {
  if (!state_) state_ = std::make_unique<State>();
}

void MaterialPools::Update() {
  if (!state_) return;
  // Goes through the queues from the highest priority value down to the lowest.
  for (auto& waitList : state_->waitLoadLists | std::views::reverse) UpdateLoadAssets(waitList);
}

void MaterialPools::OnGameStop() { state_.reset(); }

void MaterialPools::TryGetMatAssets(Material* material, const MaterialTextures& textures, LoadPriority loadPriority,
                                    bool useLOD, MemoryTag memoryTag) {
  if (!state_ || !material || !textures || !SystemInfos::s_isAssetBundle) return;
  auto& waitList = state_->WaitList(loadPriority);
  MaterialItem*& item = state_->materialDic[material];
  if (!item) item = state_->materialItemPool.Get();
  // Later references only raise the count; their textures, priority and LOD choice are ignored.
  if (++item->refCount > 1) return;

  item->orignalMat = material;
  for (const MaterialTexture& texture : *textures) {
    item->properties.push_back(
        {item, StringPool::GetString(texture.nameId), PathOf(texture, *material, useLOD), loadPriority, memoryTag});
  }
  // Queued in a second loop because the queue keeps addresses: a push_back that grew the vector
  // would leave earlier ones dangling. The vector must not change size until the item is released.
  for (PropertyItem& property : item->properties) waitList.AddLast(&property);
  // Polls the whole queue of this priority, not just this material, so textures may already be
  // applied when the call returns.
  if (IsServedAtOnce(loadPriority)) UpdateLoadAssets(waitList);
}

void MaterialPools::ReleaseMatAssets(Material* material) {
  if (!state_ || !material || !SystemInfos::s_isAssetBundle) return;
  MaterialItem* item = state_->Find(material);
  if (!item) return Log::Error("[MaterialPool] ReleaseMatAssets!!! {} ，引于小于0", material->Name());
  if (--item->refCount > 0) return;

  for (PropertyItem& property : item->properties) state_->GiveBack(property);
  state_->materialDic.erase(material);
  state_->materialItemPool.Release(item);
}

void MaterialPools::TryChangeLoadPriority(Material* material, LoadPriority loadPriority) {
  MaterialItem* item = state_ ? state_->Find(material) : nullptr;
  if (!item || !IsValidPriority(loadPriority)) return;
  for (PropertyItem& property : item->properties) {
    if (property.loadState == LoadState::WaitLoad) {
      // The exchange yields the old priority, which names the queue to leave, and stores the new
      // one, which GiveBack will later use to find the property.
      state_->WaitList(std::exchange(property.loadPriority, loadPriority)).RemoveValue(&property);
      state_->WaitList(loadPriority).AddLast(&property);
    } else if (property.loadState == LoadState::Loading) {
      TexturePools::Instance().TryChangeLoadPriority(property.path.bundleName, property.path.assetName, loadPriority);
    }
  }
}

bool MaterialPools::IsMatAssetLoaded(Material* material) const {
  const MaterialItem* item = state_ ? state_->Find(material) : nullptr;
  return !item || item->IsComplete();
}

}  // namespace Quorvel
