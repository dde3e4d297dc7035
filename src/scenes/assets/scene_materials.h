#pragma once

#include <functional>
#include <span>
#include <unordered_set>
#include <vector>

#include "pools/materials/attach_groups.h"

namespace Engine {
class Renderer;
}

namespace Quorvel {

struct CullingRenderItem;
struct RSceneData;
class RSceneNodeTree;

/// Holds the textures of all the materials of a map, as a MaterialAttach does for one object.
class RSceneMaterialAttach {
 public:
  void Initialize(std::vector<AttachedMaterial> materials);
  void Release();

  const std::vector<AttachedMaterial>& GetMaterials() const { return materials_; }
  /// A lower one affects only later requests.
  void SetLoadPriority(LoadPriority loadPriority);
  void SetMemoryTag(MemoryTag memoryTag) { memoryTag_ = memoryTag; }
  bool IsMaterialCanRendering(Material* material) const;
  void EnableMaterial(Material* material, bool isUseLod);
  void DisableMaterial(Material* material);

 private:
  std::vector<AttachedMaterial> materials_;
  AttachItem attachItem_;
  LoadPriority loadPriority_ = LoadPriority::Normal;
  MemoryTag memoryTag_ = MemoryTag::Defualt;
};

/// Gives a map's renderers their materials, and loads the textures in two passes. The first takes the low-detail ones
/// of the whole map, and keeps the renderers hidden until it ends. The second takes the full ones of what is in range.
class RSceneMaterials {
 public:
  /// A renderer that takes a material of the table. Its place in the list is its number.
  struct MaterialHolder {
    Ref<Renderer> renderer;
    /// 0 for none.
    int32_t materialId = 0;
  };

  /// A map's low-detail pass gives up after kLowDetailPatienceSeconds.
  void Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree);
  /// Gives each renderer its material, or none. For a scene file, whose low-detail pass waits as long as it takes.
  void Initialize(std::string sceneName, std::span<const MaterialHolder> holders);
  void Release();

  /// The callback is for the low-detail pass, and may run inside the call. Full detail is refused before that has
  /// ended.
  void StartLoadMaterial(bool isUseLod, std::function<void(bool)> complete);
  void Update();
  /// Whether the low-detail pass has ended, after which full detail may start.
  bool IsLodLoaded() const { return lodLoadState_ == LoadState::LoadSucc; }

  /// The item must stay where it is until Release. One whose number names no holder is ignored.
  void TryLoadMaterial(CullingRenderItem& item);
  void TryCancelLoadMaterial(CullingRenderItem& item);

 private:
  enum class LoadState { None, WaitLoad, Loading, LoadBeCancel, LoadSucc };

  struct MaterialItem {
    Ref<Material> material;
    LoadState loadState = LoadState::None;
    bool highPriority = false;
    /// In the wait list, where it may linger after a cancel.
    bool isListed = false;
    /// The renderers in range that wait for it.
    std::unordered_set<CullingRenderItem*> cullingRenderItems;
  };

  bool AreAllTexturesKnown() const;
  void StartLodLoading();
  void UpdateLodLoading();
  void FinishLodLoading(bool isSucc);
  void UpdateLoading(bool isOnlyHighPriority);

  std::string sceneName_;
  RSceneMaterialAttach materialAttach_;
  std::unordered_map<int32_t, MaterialItem> sharedMaterialDic_;
  /// By the number of a renderer's record; null for one without a material.
  std::vector<MaterialItem*> rendererMaterials_;
  std::vector<MaterialItem*> waitLoadMaterialList_;
  std::vector<Ref<Material>> waitLoadLodMaterialList_;
  std::function<void(bool)> loadCompleteCallback_;
  LoadState lodLoadState_ = LoadState::None;
  float lodDeadline_ = 0;
  bool isGivingUpLowDetail_ = true;
  bool isFullDetail_ = false;
};

}  // namespace Quorvel
