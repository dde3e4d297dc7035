/*
 * Starts the mesh pool under the MeshPool requester and passes mesh requests on unchanged to the
 * typed pool's GetOrLoad.
 */
#include "pools/meshes/mesh_pools.h"

#include "platform/graphics/resources/mesh.h"

namespace Quorvel {

void MeshPools::Initialize() { Start({.loadRequester = LoadRequester::MeshPool}); }

Mesh* MeshPools::TryGetOrLoadMesh(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain,
                                  MemoryTag memoryTag) {
  return GetOrLoad(bundleName, assetName, loadPriority, isRetryDownloadAgain, memoryTag);
}

}  // namespace Quorvel
