#pragma once

#include <string>
#include <vector>

#include "loading/download/load_priority.h"
#include "platform/objects/object.h"

namespace Engine {
class Fields;
class ParticleSystem;
}  // namespace Engine

namespace Quorvel {

/// Fetches the emission meshes of particle systems' shapes by asset id, and holds them while enabled. A shape waits
/// with its module off until its mesh is in, so that it never emits from a stale mesh. A component derives from it
/// and calls the hooks.
class ShapeMeshAttachLogic {
 public:
  enum class LoadState { None, Loading, Loaded };

  /// The id is that of an asset identifier.
  struct ShapeMeshItem {
    Ref<ParticleSystem> particleSystem;
    int32_t guidStrId = 0;

    void Describe(Fields& f);
  };
  struct MeshLoadedItem {
    Ref<ParticleSystem> particleSystem;
    std::string abName;
    std::string assetName;
    LoadState loadState = LoadState::None;
  };

  /// A lower one affects only later requests.
  void SetLoadPriority(LoadPriority priority);
  const std::vector<MeshLoadedItem>& GetLoadedMeshAssets() const { return loadedMeshAssets_; }

  std::vector<ShapeMeshItem> meshs;
  LoadPriority loadPriority = LoadPriority::Normal;

 protected:
  ~ShapeMeshAttachLogic() = default;

  /// The first one also takes the authored meshes off the shapes.
  void EnableMeshes();
  void UpdateMeshes() { TryGetMesh(false); }
  /// Every entry back to None, to be fetched again at the next enable. The shapes keep their meshes.
  void TryReleaseMesh();
  /// Gives back what is held and forgets the entries.
  void GiveBackLoads();
  /// Gives back what is held, then starts again as a new component.
  void ResetShapeMeshAttach();

 private:
  void TryInitialize();
  void TryGetMesh(bool isRetryDownloadAgain);

  std::vector<MeshLoadedItem> loadedMeshAssets_;
  bool isInitialized_ = false;
};

}  // namespace Quorvel
