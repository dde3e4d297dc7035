/*
 * Gathers what one camera can see into flat lists of surfaces, shadow casters and lights. Cull
 * empties the lists of the previous call, then fills them from the global renderers and lights;
 * LightsOf and Sees answer from that result, so they need a Cull first. The lists keep their
 * capacity, which makes reuse of one CullingResults cheap.
 */
#include "platform/graphics/pipeline/culling.h"

#include <algorithm>
#include <limits>

#include "platform/graphics/scene/batch_group.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

constexpr int kLightsPerObject = 4;

// The cast makes the shift work on plain bits, also for a negative mask such as -1, which holds
// every layer. The layer must lie in 0 to 31.
bool InMask(int32_t mask, int layer) { return (static_cast<uint32_t>(mask) >> layer & 1) != 0; }

/// How much a light matters to a box, by its falloff at the nearest point. Zero when it is out of range.
float Influence(const VisibleLight& light, const Bounds& bounds) {
  const float brightness = std::max({light.finalColor.r, light.finalColor.g, light.finalColor.b});
  if (light.type == LightType::Directional) return brightness;
  const Vector3 position = light.localToWorld.Position();
  // With range 10 and the nearest point 5 away, fade is 1 - 25/100 = 0.75, and the result is
  // 0.5625 of the brightness. A light inside the box has distance 0 and keeps it all.
  const float fade = 1 - SquaredLength(bounds.ClosestPoint(position) - position) / (light.range * light.range);
  return fade > 0 ? brightness * fade * fade : 0;
}

// Adds one surface for each slot that has a material. Surplus slots draw the last submesh again:
// three materials on two submeshes use 0, 1, 1. The mesh needs at least one submesh, or the index
// would be -1 before the cast. Surfaces keep the address of `meshToWorld`, so it must not be a
// temporary.
void AddSurfaces(std::vector<VisibleSurface>& surfaces, Renderer& renderer, Mesh& mesh, const Matrix4x4& meshToWorld,
                 const Bounds& bounds) {
  const auto materials = renderer.SharedMaterials();
  const float fudge = renderer.SortingFudge();
  for (int slot = 0; slot < std::ssize(materials); ++slot) {
    Material* material = materials[slot].Get();
    if (!material) continue;
    surfaces.push_back({&renderer, &mesh, material, &meshToWorld, bounds, renderer.renderingLayerMask,
                        SortingKey(renderer.sortingLayer, renderer.sortingOrder), fudge,
                        static_cast<int16_t>(std::clamp(material->GetRenderQueue(), 0, RenderQueue::Last)),
                        static_cast<uint8_t>(renderer.GetObject().Layer()),
                        static_cast<uint8_t>(std::min(slot, mesh.SubMeshCount() - 1))});
  }
}

}  // namespace

// Shifting both values to start at 0 lets one unsigned comparison order by layer, then by order.
// Layer 0 with order -1 gives 0x80007FFF, just below 0x80008000 for order 0. Values beyond 16 bits
// are clamped.
uint32_t SortingKey(int32_t sortingLayer, int32_t sortingOrder) {
  using Limits = std::numeric_limits<int16_t>;
  const auto biased = [](int32_t value) {
    return static_cast<uint32_t>(std::clamp<int32_t>(value, Limits::min(), Limits::max()) - Limits::min());
  };
  return biased(sortingLayer) << 16 | biased(sortingOrder);
}

CullingParameters CullingParameters::Of(Camera& camera) {
  return {.camera = &camera, .frustum = camera.GetFrustum(), .layerMask = camera.cullingMask};
}

void CullingResults::Cull(const CullingParameters& parameters) {
  parameters_ = parameters;
  surfaces_.clear();
  casters_.clear();
  casterBounds_.reset();
  lights_.clear();
  lightIndexMap_.clear();
  CullRenderers();
  if (parameters.lights) CullLights();
}

void CullingResults::CullRenderers() {
  const int32_t frame = Time::FrameCount();
  for (Renderer* renderer : Renderer::All()) {
    const int layer = renderer->GetObject().Layer();
    if (renderer->forceRenderingOff || renderer->hiddenByLODGroup || !InMask(parameters_.layerMask, layer)) continue;
    Mesh* mesh = renderer->GetMesh();
    if (!mesh || mesh->SubMeshCount() == 0) continue;
    const Matrix4x4& meshToWorld = renderer->MeshToWorld();
    const Bounds bounds = mesh->GetBounds().Transformed(meshToWorld);

    // Casters are taken before the frustum test, because an object outside the view can still
    // throw a shadow into it.
    if (parameters_.shadowCasters && renderer->shadowCastingMode != ShadowCastingMode::Off) {
      AddSurfaces(casters_, *renderer, *mesh, meshToWorld, bounds);
      if (!casterBounds_) casterBounds_ = bounds;
      casterBounds_->Encapsulate(bounds);
    }
    if (renderer->shadowCastingMode != ShadowCastingMode::ShadowsOnly && parameters_.frustum.Intersects(bounds)) {
      renderer->seenInFrame_ = frame;
      AddSurfaces(surfaces_, *renderer, *mesh, meshToWorld, bounds);
    }
  }
  // Each cascade draws them in this order, which saves changes of material.
  std::ranges::sort(casters_, {}, &VisibleSurface::material);
}

void CullingResults::CullLights() {
  for (Light* light : Light::All()) {
    // Relies on the enum's order: Spot, Directional and Point pass, the area types after them do
    // not.
    if (light->bakeType == LightBakeType::Baked || light->type > LightType::Point) continue;
    if (!InMask(parameters_.layerMask, light->GetObject().Layer())) continue;
    const Transform& transform = light->GetTransform();
    const Vector3 position = transform.Position();
    if (light->type != LightType::Directional && !parameters_.frustum.IntersectsSphere(position, light->range))
      continue;
    // Starts as the light's own index. LightsOf returns the mapped number and skips a light whose
    // entry is negative.
    lightIndexMap_.push_back(static_cast<int>(lights_.size()));
    lights_.push_back({light, light->type, light->FinalColor(),
                       Matrix4x4::TRS(position, transform.Rotation(), Vector3::One()), light->range});
  }
}

Vector4 CullingResults::LightsOf(const VisibleSurface& surface) const {
  Vector4 numbers{-1, -1, -1, -1};
  Vector4 strengths;
  for (size_t i = 0; i < lights_.size(); ++i) {
    const Light* light = lights_[i].light.Get();
    if (lightIndexMap_[i] < 0 || !light || !InMask(light->cullingMask, surface.layer)) continue;
    float strength = Influence(lights_[i], surface.bounds);
    auto number = static_cast<float>(lightIndexMap_[i]);
    // Keeps the strongest four in descending order. A stronger light takes the place and the
    // displaced one moves on: 4 arriving at 5, 3 gives 5, 4, 3. What is left after the last place
    // drops out, ties favour the earlier light, and unused places stay -1.
    for (int place = 0; place < kLightsPerObject && strength > 0; ++place) {
      if (strength <= strengths[place]) continue;
      std::swap(strength, strengths[place]);
      std::swap(number, numbers[place]);
    }
  }
  return numbers;
}

// Without a camera, as before the first Cull, no group is seen.
bool CullingResults::Sees(const BatchGroup& group) const {
  if (!parameters_.camera || !InMask(parameters_.layerMask, group.layer)) return false;
  return group.placement == BatchGroup::Placement::World ||
         (group.placement == BatchGroup::Placement::OneCamera && group.camera == parameters_.camera);
}

}  // namespace Engine
