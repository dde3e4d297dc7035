#pragma once

#include <optional>

#include "platform/graphics/pipeline/culling.h"

namespace Engine {

/// How a directional light sees one slice of a camera's view.
struct ShadowCascade {
  struct Split {
    int index = 0;
    int count = 1;
    /// Where the first three slices end, as shares of the shadow distance. The last one ends at 1.
    Vector3 ratios;
  };

  /// Fits a square map of `resolution` pixels around the slice. The map neither grows as the camera turns nor moves by
  /// less than a texel, so shadows do not shimmer. Nothing if there is no caster, or the slice is empty.
  static std::optional<ShadowCascade> Fit(const CullingResults& culled, const VisibleLight& light, Split split,
                                          int resolution, float nearPlaneOffset);

  Matrix4x4 view;
  Matrix4x4 projection;
  /// Centre and radius of a sphere around the slice. The map covers all of it.
  Vector4 sphere;
};

}  // namespace Engine
