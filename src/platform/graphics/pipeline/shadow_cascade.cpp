#include "platform/graphics/pipeline/shadow_cascade.h"

#include <algorithm>
#include <numbers>

#include "platform/graphics/scene/camera.h"

namespace Engine {
namespace {

/// Texels around the sphere, for the gap between tiles, the filter and the snapping.
constexpr int kBorderTexels = 7;

/// The least sphere around the part of the view between two distances.
Vector4 SliceSphere(const Camera& camera, float from, float to) {
  const auto cornerSquared = [&](float distance) {
    const float halfHeight =
        camera.orthographic ? camera.orthographicSize : distance * std::tan(camera.fieldOfView * Math::kDegToRad / 2);
    return halfHeight * halfHeight * (1 + camera.Aspect() * camera.Aspect());
  };
  const float equidistant = (from + to) / 2 + (cornerSquared(to) - cornerSquared(from)) / (2 * (to - from));
  const float centre = std::min(equidistant, to);
  const Transform& eye = camera.GetTransform();
  return ToVector4(eye.Position() + eye.Forward() * centre,
                   std::sqrt((to - centre) * (to - centre) + cornerSquared(to)));
}

/// How far a column of this radius runs from `centre` towards the light before it has left the box for good. Keeping
/// the depth range this tight is what lets 16 bits do.
float ReachInside(const Bounds& box, Vector3 centre, Vector3 towardsLight, float radius) {
  float reach = Math::kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float slope = towardsLight[axis];
    if (slope == 0) continue;
    const float toFace = Math::Sign(slope) * (box.center[axis] - centre[axis]) + box.extents[axis];
    const float sideways = radius * std::sqrt(std::max(1 - slope * slope, 0.f));
    reach = std::min(reach, (toFace + sideways) / std::abs(slope));
  }
  return reach;
}

}  // namespace

std::optional<ShadowCascade> ShadowCascade::Fit(const CullingResults& culled, const VisibleLight& light, Split split,
                                                int resolution, float nearPlaneOffset) {
  const Camera* camera = culled.Parameters().camera;
  const std::optional<Bounds>& casters = culled.ShadowCasterBounds();
  if (!camera || !casters || resolution <= 2 * kBorderTexels) return {};

  const float farthest = std::min(culled.Parameters().shadowDistance, camera->farClipPlane);
  const auto endOf = [&](int index) {
    const float share = index < 0 ? 0 : (index + 1 < split.count ? split.ratios[index] : 1);
    return Math::LerpUnclamped(camera->nearClipPlane, farthest, share);
  };
  const float from = endOf(split.index - 1);
  const float to = endOf(split.index);
  if (!(from < to)) return {};

  const Vector4 sphere = SliceSphere(*camera, from, to);
  const float texel = 2 * sphere.w / static_cast<float>(resolution - 2 * kBorderTexels);
  const float half = texel * static_cast<float>(resolution) / 2;

  const Quaternion rotation = light.localToWorld.Rotation();
  Vector3 inLight = Inverse(rotation) * sphere.XYZ();
  inLight.x = Math::Round(inLight.x / texel) * texel;
  inLight.y = Math::Round(inLight.y / texel) * texel;
  const Vector3 centre = rotation * inLight;

  const float reach = ReachInside(*casters, centre, rotation * Vector3::Back(), half * std::numbers::sqrt2_v<float>);
  const float behind = std::max(reach, half) + std::max(nearPlaneOffset, 0.f);
  return ShadowCascade{Matrix4x4::View(centre, rotation), Matrix4x4::Ortho(-half, half, -half, half, -behind, half),
                       sphere};
}

}  // namespace Engine
