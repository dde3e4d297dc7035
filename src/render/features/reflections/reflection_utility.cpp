/*
 * Builds the mirrored view and projection for a plane, and keeps a list of mirrors with their
 * bounds, whose visibility FrustumCulling refreshes and IsEnableReflection reads.
 */
#include "render/features/reflections/reflection_utility.h"

#include <algorithm>

#include "platform/graphics/scene/renderer.h"
#include "render/modules/bounds_cullings.h"

namespace Quorvel {

Matrix4x4 ReflectionUtility::CaculateReflectMatrix(Vector3 normal, Vector3 positionWS) {
  const Vector4 plane = ToVector4(normal, -Dot(normal, positionWS));
  Matrix4x4 mirror;
  // Computes p - 2n(n·p + d), which needs a normal of length 1. For the normal (0, 1, 0) at height
  // 2, row 1 becomes (0, -1, 0, 4), so y = 5 goes to -1.
  for (int row = 0; row < 3; ++row) mirror.SetRow(row, mirror.Row(row) - plane * (2 * normal[row]));
  return mirror;
}

ReflectionUtility::Matrices ReflectionUtility::GetMatrixs(const Camera& camera, Vector3 normal, Vector3 positionWS,
                                                          float clipPlaneOffset) {
  const Matrix4x4 view = camera.WorldToCameraMatrix() * CaculateReflectMatrix(normal, positionWS);
  const Vector4 plane = ToVector4(normal, -Dot(normal, positionWS) - clipPlaneOffset);
  // Planes transform by the inverse transpose, not by the view itself. The slanted near plane cuts
  // away what lies behind the mirror.
  return {view, Matrix4x4::Oblique(camera.ProjectionMatrix(), Transpose(Inverse(view)) * plane)};
}

void PlanarReflectionCullings::AddPlanar(Transform* transform) {
  auto* renderer = transform ? transform->GetObject().GetComponent<MeshRenderer>() : nullptr;
  if (!renderer) return;
  // Adding a mirror again replaces its entry and bounds.
  RemovePlanar(transform);
  planarReflectionInfos_.push_back({transform, renderer->WorldBounds()});
}

void PlanarReflectionCullings::RemovePlanar(const Transform* transform) {
  std::erase_if(planarReflectionInfos_, [&](const PlanarReflectionInfo& info) { return info.transform == transform; });
}

void PlanarReflectionCullings::FrustumCulling(PipelineContext& context) {
  // Drops entries whose transform is gone, before the loop dereferences them.
  RemovePlanar(nullptr);
  const FrustumPlanes& planes = Cameras::GetFrustumPlanes(context);
  for (PlanarReflectionInfo& info : planarReflectionInfos_) {
    info.active = info.transform->GetObject().ActiveInHierarchy() &&
                  CPUCullingUtility::TestPlanesAABB(planes, info.bounds.center, info.bounds.extents);
  }
}

bool PlanarReflectionCullings::IsEnableReflection(const Transform* transform) const {
  return std::ranges::any_of(planarReflectionInfos_, [&](const PlanarReflectionInfo& info) {
    return info.active && info.transform == transform;
  });
}

}  // namespace Quorvel
