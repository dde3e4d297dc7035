#pragma once

#include "platform/math/vector.h"
#include "platform/particles/particle_modules.h"

namespace Engine {

/// The frame of a sheet animation that a particle shows, as scale in x and y and offset in z and w of its texture
/// coordinates. `t` is its share of its life, `age` its seconds, `speed` its speed, `pick` its own random number.
Vector4 SheetFrame(const ParticleTextureSheetModule& sheet, float t, float age, float speed, float pick);

}  // namespace Engine
