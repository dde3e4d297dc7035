#pragma once

#include <span>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/scalar.h"
#include "platform/objects/object.h"

namespace Engine {

class Collider;

/// Where a ray met a collider.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;
};

/// Queries on the colliders of the loaded scenes. Main thread only.
///
/// Colliders follow their transforms once a frame; SyncTransforms brings them up to date at once, for a query right
/// after a move. A layer mask has bit n set for layer n. Trigger colliders are hit like any other.
class Physics {
 public:
  static constexpr int kAllLayers = -1;

  /// The mask of one layer, or 0 for a layer that does not exist (a name missing from the layer table reads as -1).
  static constexpr int LayerBit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

  /// The nearest hit. An infinite distance reaches as far as any collider lies.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Math::kInfinity, int layerMask = kAllLayers);
  /// One hit for each collider on the ray, the nearest point on it, in no particular order.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Math::kInfinity,
                                            int layerMask = kAllLayers);
  /// As RaycastAll, into the caller's buffer; colliders beyond its size are left out. Returns how many it filled.
  static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = Math::kInfinity,
                             int layerMask = kAllLayers);

  /// Moves every collider to where its transform now is, and takes up changed layers and meshes.
  static void SyncTransforms();

  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);

  /// The underlying library's nearest-hit walk over the same colliders, on the ray cut to the box around them and
  /// with boxes met exactly, as every query does, but with no layers and no hit handed out. For measuring what the
  /// work around a ray costs.
  static bool RaycastBare(const Ray& ray, float maxDistance);
};

}  // namespace Engine
