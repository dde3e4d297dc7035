#pragma once

#include <string>
#include <vector>

#include "loading/download/load_priority.h"
#include "loading/residency/memory.h"

namespace Engine {
class Mesh;
class Renderer;
}  // namespace Engine

namespace Quorvel {

/// What an actor needs of its meshes to choose their level of detail.
class IMeshAttach {
 public:
  virtual int32_t GetUseLodLevel() const = 0;
  virtual void TryDynamicEnable(int32_t lodLevel) = 0;

 protected:
  ~IMeshAttach() = default;
};

/// Fetches each renderer's mesh at the level of detail in use, and holds it until released. A component derives from it
/// and calls the three hooks.
class MeshAttachLogic : public IMeshAttach {
 public:
  enum class LodEnableMethod : int32_t { AutoEnableLevel0, AutoEnableLevel1, DynamicEnable, AutoEnableLevel2 };
  enum class LoadState { None, Loading, Loaded, UnNeedLoad };

  /// The ids are those of asset identifiers. A lower level whose id is below 1 does not exist.
  struct MeshItem {
    Ref<Renderer> renderer;
    int32_t guidStrId = 0;
    int32_t guidStrIdLod1 = 0;
    int32_t guidStrIdLod2 = 0;

    void Describe(Fields& f);
  };

  int32_t GetUseLodLevel() const override { return dynamicUseLodLevel_; }
  /// Only with DynamicEnable. From level 3 on, the renderers have no mesh.
  void TryDynamicEnable(int32_t lodLevel) override;
  /// Whether every mesh is in: false while one has not been asked for yet, and true when there are none.
  bool IsCanRendering() const;

  /// A lower one affects only later requests.
  void SetLoadPriority(LoadPriority priority);
  void SetMemoryTag(MemoryTag tag) { memoryTag = tag; }

  const MeshItem* GetMeshItem(Renderer* renderer) const;
  /// Any change fetches all the meshes anew.
  void ChangeRendererUseMeshData(Renderer* renderer, int32_t guidStrId, int32_t guidStrIdLod1, int32_t guidStrIdLod2);

  std::vector<MeshItem> meshs;
  LodEnableMethod lodEnableMethod = LodEnableMethod::AutoEnableLevel0;
  LoadPriority loadPriority = LoadPriority::Normal;
  MemoryTag memoryTag = MemoryTag::Defualt;

 protected:
  ~MeshAttachLogic() = default;

  void EnableMeshes();
  void UpdateMeshes();
  /// On disable, and on destroy too: a change of level or skin fetches even while the component is disabled. The
  /// renderers keep the mesh that they have.
  void TryReleaseMesh();
  /// Gives back what is held, then starts again as a new component: no meshes, the default settings.
  void ResetMeshAttach();

  /// The mesh may be null.
  virtual void ApplyMesh(Renderer& renderer, Mesh* mesh) = 0;

 private:
  struct MeshLoadedItem {
    std::string abName;
    std::string assetName;
    LoadState loadState = LoadState::None;
  };

  void TryGetMesh(bool isRetryDownloadAgain);
  int32_t ChooseMesh(const MeshItem& item) const;

  std::vector<MeshLoadedItem> loadedMeshAssets_;
  int32_t dynamicUseLodLevel_ = 0;
  bool isInitialized_ = false;
  bool isHadDynamicEnable_ = false;
};

}  // namespace Quorvel
