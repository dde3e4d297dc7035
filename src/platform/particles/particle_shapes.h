#pragma once

#include "platform/particles/particle_modules.h"
#include "platform/particles/particle_random.h"

namespace Engine {

struct ShapePoint {
  Vector3 position;
  Vector3 direction;            ///< Of length 1.
  Color tint = Color::White();  ///< From the mesh's colours and the shape's texture.
  bool isClipped = false;       ///< The shape's texture refuses a particle here.
};

/// Places along the arc, the radius and a mesh's elements, 0 to 1, that the shape's sweeps chose; a negative one is
/// left to the random source.
struct ShapePicks {
  float arc = -1;
  float radius = -1;
  float mesh = -1;
};

/// A birth place in the shape's own space, before its position, rotation and scale.
ShapePoint SampleShape(const ParticleShapeModule& shape, ParticleRandom& random, const ShapePicks& picks = {});

/// Where a sweep puts the `index`-th of `count` particles of one emission, when it has run `phase` sweeps; negative
/// where it leaves the place to chance.
float SweepPick(const ParticleShapeSweep& sweep, float phase, int index, int count, ParticleRandom& random);

}  // namespace Engine
