#pragma once

#include "platform/particles/particle_modules.h"
#include "platform/particles/particle_random.h"

namespace Engine {

struct ShapePoint {
  Vector3 position;
  Vector3 direction;  ///< Of length 1.
};

/// A birth place in the shape's own space, before its position, rotation and scale.
ShapePoint SampleShape(const ParticleShapeModule& shape, ParticleRandom& random);

}  // namespace Engine
