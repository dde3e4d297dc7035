#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "classic/scene/scene_batch_renderer.h"
#include "scenes/culling/scene_culling.h"

namespace Engine {
class MeshFilter;
class MeshRenderer;
class SceneObject;
}  // namespace Engine

namespace Quorvel {

class RSceneMaterials;
class RSceneMeshs;

/// Shows the models, waters and collider meshes of a classic scene by their distance from a centre, a slice a frame,
/// and has the mesh and material loaders fetch what a renderer lacks as it comes into range.
class SceneCullingModels {
 public:
  /// One direct child of a group, and the renderers below it.
  struct CullingItem {
    Ref<Transform> transform;
    CullingDisType cullingDisType = CullingDisType::CullNone;
    /// Into the list of render items.
    uint32_t firstRenderer = 0;
    uint32_t rendererCount = 0;
    bool isActive = true;
    Vector3 postion;
  };

  /// The groups whose children are culled, in the order the authored arrays follow.
  static constexpr std::string_view kGroups[] = {"Models", "Waters", "Colliders"};
  /// A render item's number when no mesh holder has its renderer.
  static constexpr uint32_t kNoHolder = UINT32_MAX;

  SceneCullingModels();
  ~SceneCullingModels();

  void Initialize(SceneObject& rootGo, std::span<const CullingDisType> cullingDisTypes,
                  std::span<const int32_t> meshSizeTypes, std::span<const int32_t> meshIds,
                  std::span<const int32_t> materialIds);
  /// Ends the loaders and forgets the culled objects, which it destroys unless they are kept for the scene's return.
  void End();
  bool IsInitialized() const { return isInitialized_; }

  void SetCenterPoint(Transform* centerPoint) { centerPoint_ = centerPoint; }
  Transform* GetCenterPoint() const { return centerPoint_.Get(); }
  void SetCullingDistanceFactor(float factor) { sweep_.cullingDistanceFactor = factor; }
  /// Waits for the passes to show or hide, except that `immediately` shows everything now once the meshes load.
  void SetCullEnable(bool enable, bool immediately);

  /// Once per scene; `complete` hears when the meshes of high priority are in, false at once if the scene's mesh
  /// data does not fit it.
  void StartLoadMesh(std::string_view engineSceneBundleName, std::function<void(bool)> complete);
  /// The low-detail start creates the loader; the full start, after it, gets no completion.
  void StartLoadMaterial(std::string_view engineSceneBundleName, bool isUseLod, std::function<void(bool)> complete);
  /// One step of both loaders.
  void UpdateAssetLoader();
  /// Hides every renderer and decides about all of them at once, which asks the loaders for what is in range.
  void StartCullingForLoad();
  void Update();

  bool HasMeshLoader() const { return sceneMeshLoader_ != nullptr; }
  std::span<const CullingItem> Items() const { return cullingList_; }
  std::span<const CullingRenderItem> RenderItems() const { return cullingRenderers_; }

  // For the scene tool and the checks at initialisation.
  /// Every model entry, in the order of the authored classes. Leaves `objects` holding the children.
  void GetAllObjects(std::vector<Ref<Transform>>& objects);
  /// The same children, collected afresh; the culling's own lists, which the loaders point into, stay as they are.
  void CollectObjects(std::vector<Ref<Transform>>& objects) const;
  /// Every mesh holder of the three groups, inactive ones too.
  void GetCullingMeshFilters(std::vector<MeshFilter*>& filters) const;
  /// The children of the three groups by their class, collected afresh; the culling's own lists stay as they are.
  std::map<CullingDisType, std::vector<Ref<Transform>>> GetFilterCullingObjects() const;
  static bool CalcIsRenererValid(const Renderer& renderer);
  static bool CalcGameObjectValid(const SceneObject& object);
  /// The class that a model's size gives it, for a scene that runs without the authored classes.
  static CullingDisType CalcCullDistanceInEditor(const SceneObject& object, Vector3 size);

 private:
  CullingDisType GetCullingDistance(const SceneObject& object, Vector3 size, size_t index) const;
  /// The entries of the three groups, in the order of the authored classes.
  void Collect(std::vector<CullingItem>& items, std::vector<CullingRenderItem>& renderItems,
               std::vector<Ref<Transform>>& objects) const;
  void UpdateCull(size_t maxCheckCount);
  void SetCullingObjActive(CullingItem& item, bool isChildRule, bool isVisible);
  void SetRendererActive(CullingRenderItem& renderer, bool isVisible);
  /// A mesh holder of the three groups, and the mesh renderer of its object or null.
  struct HolderFilter {
    MeshFilter* filter;
    MeshRenderer* renderer;
  };
  /// Every mesh holder, as GetCullingMeshFilters gives them. Both loaders start at once: the first one's walk of the
  /// map serves the second while no object has gained or lost a component or moved (SceneObject::HierarchyEpoch).
  void GetMeshHolders(std::vector<HolderFilter>& holders);
  /// The render items of a mesh holder get its number, which both loaders know it by.
  void NumberMeshHolders(std::span<const HolderFilter> holders);
  /// The same without a search, when both name the renderers in one order; false if they do not.
  bool NumberInTurn(std::span<const HolderFilter> holders);

  CullingSweep sweep_;
  Ref<SceneObject> rootGo_;
  std::vector<CullingDisType> cullingDisTypes_;
  std::vector<int32_t> meshSizeTypes_;
  std::vector<int32_t> meshIds_;
  std::vector<int32_t> materialIds_;
  std::vector<CullingItem> cullingList_;
  /// Never resized while the scene is shown: the material loader points into it.
  std::vector<CullingRenderItem> cullingRenderers_;
  Ref<Transform> centerPoint_;
  std::unique_ptr<RSceneMeshs> sceneMeshLoader_;
  std::unique_ptr<RSceneMaterials> sceneMaterialLoader_;
  /// What GetMeshHolders found last, and when.
  std::vector<std::pair<Ref<MeshFilter>, Ref<MeshRenderer>>> meshHolders_;
  uint64_t meshHoldersEpoch_ = 0;
  bool isMaterialLoaderReady_ = false;
  bool isNumbered_ = false;
  bool isCullEnable_ = true;
  bool isInitialized_ = false;
};

}  // namespace Quorvel
