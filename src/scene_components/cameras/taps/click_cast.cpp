/*
 * Casts a tap's ray into the scene and picks the nearest hit on a layer. Hits come back in no set
 * order, so both searches scan the whole count and compare distances. Callers make the ray with
 * TapRay first, which syncs the transforms that the casts rely on.
 */
#include "scene_components/cameras/taps/click_cast.h"

#include <array>

#include "platform/graphics/scene/camera.h"
#include "platform/physics/collider.h"

namespace Quorvel {
namespace {

// Shared by every manager; a tap never outlives its call.
std::array<RaycastHit, 20> clickableHits;
// Apart from clickableHits, so a ground cast leaves the clickable hits alone.
std::array<RaycastHit, 20> sceneHits;

// A layer the table lacks reads as -1, and then nothing is hit.
int MaskOf(int layer) { return layer < 0 ? 0 : Physics::LayerBit(layer % 32); }

}  // namespace

Ray ClickCast::TapRay(const Camera& camera, Vector2 screenPosition) {
  Physics::SyncTransforms();
  return camera.ScreenPointToRay(screenPosition);
}

Collider* ClickCast::NearestClickable(const Ray& ray, int clickableLayer, const std::function<bool(Collider&)>& takes) {
  const int count = Physics::RaycastNonAlloc(ray, clickableHits, Math::kInfinity, MaskOf(clickableLayer));
  Collider* best = nullptr;
  float bestDistance = Math::kInfinity;
  for (int i = 0; i < count; ++i) {
    Collider* collider = clickableHits[i].collider.Get();
    // Distance is tested before `takes`, so the last collider it accepts is the one returned;
    // callers may record details from inside it.
    if (!collider || !(clickableHits[i].distance < bestDistance) || !takes(*collider)) continue;
    best = collider;
    bestDistance = clickableHits[i].distance;
  }
  return best;
}

bool ClickCast::NearestGround(const Ray& ray, int walkableLayer, RaycastHit& hit) {
  const int count = Physics::RaycastNonAlloc(ray, sceneHits, Math::kInfinity, MaskOf(walkableLayer));
  // With no hit, `hit` keeps what the caller had in it.
  if (count <= 0) return false;
  int nearest = 0;
  for (int i = 1; i < count; ++i) {
    if (sceneHits[i].distance < sceneHits[nearest].distance) nearest = i;
  }
  hit = sceneHits[nearest];
  return true;
}

}  // namespace Quorvel
