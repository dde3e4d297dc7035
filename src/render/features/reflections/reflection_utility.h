#pragma once

#include "platform/graphics/scene/camera.h"

namespace Quorvel {

struct PipelineContext;

class ReflectionUtility {
 public:
  struct Matrices {
    Matrix4x4 worldToCameraMatrix;
    Matrix4x4 projectionMatrix;
  };

  /// Mirrors in the plane through `positionWS`.
  static Matrix4x4 CaculateReflectMatrix(Vector3 normal, Vector3 positionWS);
  /// The camera's view in that mirror, and a projection whose near plane is the mirror, raised by `clipPlaneOffset`.
  static Matrices GetMatrixs(const Camera& camera, Vector3 normal, Vector3 positionWS, float clipPlaneOffset);
};

/// Knows which mirrors are in view.
class PlanarReflectionCullings {
 public:
  /// Takes the bounds that the object's mesh renderer has now. An object without one is ignored.
  void AddPlanar(Transform* transform);
  void RemovePlanar(const Transform* transform);
  void RemoveAllPlanars() { planarReflectionInfos_.clear(); }

  /// Tests them all against the context's camera, and forgets those that are gone.
  void FrustumCulling(PipelineContext& context);
  bool IsEnableReflection(const Transform* transform) const;

 private:
  struct PlanarReflectionInfo {
    Ref<Transform> transform;
    Bounds bounds;
    bool active = false;
  };

  std::vector<PlanarReflectionInfo> planarReflectionInfos_;
};

}  // namespace Quorvel
