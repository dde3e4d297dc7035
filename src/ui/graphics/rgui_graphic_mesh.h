#pragma once

#include <vector>

#include "platform/objects/object.h"

namespace Engine {
class Mesh;
}

namespace Quorvel {

/// Describes the content of a mesh, so that graphics with equal identifiers can draw the same one.
class RGUIGraphicMeshIdentifier {
 public:
  std::vector<int32_t> ints;
  std::vector<float> floats;

  /// Ints exactly, floats within a millionth of the larger one. The hash reads the floats' bits, both zeros alike and
  /// all NaNs alike, so near twins need not meet in a map.
  bool Equals(const RGUIGraphicMeshIdentifier& other) const;
  uint32_t GetHashCode() const;
};

/// The mesh that a graphic draws: its own, or one shared by content. A Ref to it goes stale when it is back in the
/// pool.
class RGUIGraphicMesh final : public Object {
  ENGINE_OBJECT(RGUIGraphicMesh, Object);

 public:
  Mesh& GetMesh();
  bool IsSharedMesh() const { return identifier_ != nullptr; }
  bool IsEmpty() const;
  bool CheckIdentifier(const RGUIGraphicMeshIdentifier& other) const {
    return identifier_ && identifier_->Equals(other);
  }
  void ClearMeshData();
  int RefCount() const { return refCount_; }

 private:
  friend class RGUIGraphicMeshPool;

  RGUIGraphicMeshIdentifier* identifier_ = nullptr;
  Ref<Mesh> mesh_;
  int refCount_ = 0;
  float lastReleaseTime_ = 0;
};

/// Hands out the meshes of entity graphics. A shared mesh that nobody draws is kept for a while, in case its content
/// comes back, and freed under a budget per frame.
class RGUIGraphicMeshPool {
 public:
  struct Counters {
    int totalIdentifierCount = 0;
    int totalGraphicMeshCount = 0;
    int totalSharedGraphicMeshCount = 0;
    int totalUseSharedSuccCount = 0;
  };

  /// While false, graphics build meshes of their own.
  static inline bool isUseSharedMesh = true;

  /// Sets the keep time by the device's memory.
  static void Initialize();
  static void Update();
  static void OnGameStop();

  static RGUIGraphicMesh& CreateGraphicMesh();
  /// Null is harmless.
  static void ReleaseMesh(RGUIGraphicMesh* graphicMesh);

  /// An empty one. Give it back, or pass it on to CreateSharedMesh.
  static RGUIGraphicMeshIdentifier& AllocateMeshIdentifier();
  static void ReleaseMeshIdentifier(RGUIGraphicMeshIdentifier& identifier);
  /// Takes a reference. Null if no mesh has that content.
  static RGUIGraphicMesh* TryGetSharedMesh(const RGUIGraphicMeshIdentifier& identifier);
  /// An empty mesh with one reference, which now owns the identifier. No other mesh may have that content.
  static RGUIGraphicMesh& CreateSharedMesh(RGUIGraphicMeshIdentifier& identifier);

  static void OnDebugUseSharedSucc();
  static const Counters& GetCounters();

 private:
  static void ReturnToPool(RGUIGraphicMesh& graphicMesh);
};

}  // namespace Quorvel
