/*
 * Turns an object's size and its camera into a share of the screen's height, and that into hide
 * flags on renderers. Choose measures, LevelFor picks the level and Show writes the flags.
 * Enabling decides at once rather than waiting for the next late update, and disabling clears the
 * flags again.
 */
#include "platform/graphics/scene/lod_group.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/camera.h"
#include "platform/math/scalar.h"
#include "platform/objects/transform.h"

namespace Engine {

void LODGroup::LOD::Describe(Fields& f) {
  f.Field("screenRelativeTransitionHeight", screenRelativeTransitionHeight);
  f.Field("renderers", renderers);
}

void LODGroup::Describe(Fields& f) {
  f.Field("size", size);
  f.Field("lods", lods);
}

// The first match wins, so the heights must fall from level to level. With 0.6, 0.3 and 0.1, a
// share of 0.4 gives level 1 and 0.05 gives -1.
int LODGroup::LevelFor(float screenRelativeHeight) const {
  for (size_t i = 0; i < lods.size(); ++i) {
    if (screenRelativeHeight >= lods[i].screenRelativeTransitionHeight) return static_cast<int>(i);
  }
  return -1;
}

void LODGroup::Choose(const Camera* camera) {
  if (!camera) return Show(lods.empty() ? -1 : 0);
  const Transform& own = GetTransform();
  const Vector3 scale = own.WorldScale();
  // Absolute values let a mirrored object keep its height: size 1 at scale (1, -3, 2) gives 3.
  const float height = size * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  float screenHeight = 0;
  if (camera->orthographic) {
    screenHeight = camera->orthographicSize > 0 ? height / (2 * camera->orthographicSize) : 0;
  } else {
    const float distance = Distance(camera->GetTransform().Position(), own.Position());
    const float halfView = std::tan(camera->fieldOfView * 0.5f * Math::kDegToRad);
    // A height of 2 at distance 10 with a 60 degree view gives 2 / (2 * 10 * 0.577), about 0.17.
    // At distance 0 the object counts as filling the screen.
    screenHeight = distance > 0 && halfView > 0 ? height / (2 * distance * halfView) : 1;
  }
  Show(LevelFor(screenHeight));
}

void LODGroup::Show(int level) {
  currentLevel_ = level;
  for (int i = 0; i < std::ssize(lods); ++i) {
    for (const Ref<Renderer>& renderer : lods[i].renderers) {
      if (renderer) renderer->hiddenByLODGroup = i != level;
    }
  }
  // A renderer listed in two levels shows when either of them does.
  if (level >= 0 && level < std::ssize(lods)) {
    for (const Ref<Renderer>& renderer : lods[level].renderers) {
      if (renderer) renderer->hiddenByLODGroup = false;
    }
  }
}

void LODGroup::OnEnable() { Choose(Camera::Main()); }

void LODGroup::OnDisable() {
  for (const LOD& lod : lods) {
    for (const Ref<Renderer>& renderer : lod.renderers) {
      if (renderer) renderer->hiddenByLODGroup = false;
    }
  }
  currentLevel_ = -1;
}

void LODGroup::OnLateUpdate() { Choose(Camera::Main()); }

}  // namespace Engine
