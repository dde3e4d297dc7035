#pragma once

#include <list>
#include <string>

#include "foundation/containers/singleton.h"
#include "foundation/text/string_map.h"
#include "platform/objects/object.h"

namespace Engine {
class Mesh;
}

namespace Quorvel {

/// Keeps the meshes that scene loaders have let go, until memory runs short. A loader tries GetMesh first; on null it
/// loads the mesh itself and reports it with OnLoadMesh. A mesh has one user at a time.
class SceneMeshPools : public Singleton<SceneMeshPools> {
 public:
  using Name = std::string_view;

  enum class State { None, Active, Disable };

  struct MeshItem {
    std::string abName;
    std::string assetName;
    State state = State::None;
    /// Known from the first release on.
    Ref<Mesh> mesh;
    int64_t memSize = 0;
    float lastReleaseTime = 0;
    /// Its place in the destroy list, while it is in Disable.
    std::list<MeshItem*>::iterator place;
  };

  void Initialize() { OnGameStop(); }
  void Update();
  /// Destroys the meshes that it keeps, since no archive owns them any more, and forgets those in use.
  void OnGameStop();

  Mesh* GetMesh(Name abName, Name assetName);
  void OnLoadMesh(Name abName, Name assetName, Mesh* mesh);
  void ReleaseMesh(Name abName, Name assetName, Mesh* mesh);
  MeshItem* TryGetMeshItem(Name abName, Name assetName);

 private:
  void Activate(MeshItem& item);
  void DestroyItem(MeshItem& item);

  StringMap<StringMap<MeshItem>> meshAbDic_;
  std::list<MeshItem*> waitDestroyList_;
};

}  // namespace Quorvel
