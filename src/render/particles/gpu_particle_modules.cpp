/*
 * Evaluates the modules of a particle at a given progress. Each getter works only from the
 * module's own fields and p and keeps nothing between calls, so p may come in any order. Motion,
 * turn and size come from curves or from powers of p, and a particle adds or multiplies the
 * results onto its start pose.
 */
#include "render/particles/gpu_particle_modules.h"

#include <cmath>

#include "platform/graphics/resources/property_id.h"

namespace Quorvel::Particle {
namespace {

float At(const Curve& curve, float p) { return curve ? curve->Evaluate(p) : 0; }

int Id(const char* name) { return PropertyId(name).Number(); }

}  // namespace

// Filled while static objects are set up, so another file's static initialisers must not count on
// these numbers.
const int GPUParticleShaderID::colorGradientArrayID = Id("_ColorGradientArray");
const int GPUParticleShaderID::alphaGradientArrayID = Id("_AlphaGradientArray");
const int GPUParticleShaderID::axesID = Id("_Axes");
const int GPUParticleShaderID::axesVelocityID = Id("_AxesVelocity");
const int GPUParticleShaderID::axesVelocityPowID = Id("_AxesVelocityPow");
const int GPUParticleShaderID::moveDistanceID = Id("_MoveDistance");
const int GPUParticleShaderID::moveSquareDistanceID = Id("_MoveSquareDistance");
const int GPUParticleShaderID::moveAxesPowID = Id("_MoveAxesPow");
const int GPUParticleShaderID::scaleAxesPowID = Id("_ScaleAxesPow");
const int GPUParticleShaderID::scaleAxesOffsetID = Id("_ScaleAxesOffset");
const int GPUParticleShaderID::vertTrsID = Id("_VertTrs");
const int GPUParticleShaderID::vertColorID = Id("_VertColor");
const int GPUParticleShaderID::billboardScaleID = Id("_BillboardScale");
const int GPUParticleShaderID::billboardRotID = Id("_BillboardRot");
const int GPUParticleShaderID::csVertDataBufferID = Id("_CSVertDataBuffer");
const int GPUParticleShaderID::uvAnimationSheetID = Id("_UVAnimationSheet");
const int GPUParticleShaderID::uv0_ZWID = Id("_UV0_ZW");

Vector3 Rotation::GetTrsRotation(float p) const {
  if (!enable) return {};
  if (type == ParticleRotationType::Curve)
    return {At(curveX, p) * curveScale.x, At(curveY, p) * curveScale.y, At(curveZ, p) * curveScale.z};
  // With a power of 2 and a velocity of 90, half the life gives 0.25 * 90 = 22.5 degrees; the full
  // angle is reached at p = 1.
  return {std::pow(p, axesVelocityPow.x) * axesVelocity.x, std::pow(p, axesVelocityPow.y) * axesVelocity.y,
          std::pow(p, axesVelocityPow.z) * axesVelocity.z};
}

Vector3 Move::GetTrsMove(float p) const {
  if (!enable) return {};
  if (type == MoveType::TargetDistance)
    return {std::pow(p, moveAxesPow.x) * moveDistance.x, std::pow(p, moveAxesPow.y) * moveDistance.y,
            std::pow(p, moveAxesPow.z) * moveDistance.z};
  if (type != MoveType::Square)
    return {At(curveX, p) * curveDisScale.x, At(curveY, p) * curveDisScale.y, At(curveZ, p) * curveDisScale.z};
  // Round the edges of a square, moveSquareDistance.y times over the life.
  const float side = moveSquareDistance.x;
  const float laps = moveSquareDistance.y * p;
  const float f = laps - std::trunc(laps);
  const float h = side / 2;
  float u, v;
  // The path starts at (-h, h) and runs along the top, down, back and up, a quarter of a lap each:
  // with side 2, f = 0.125 gives (0, 1). The square is centred on the start position, so even at p
  // = 0 the offset is a corner and not zero.
  if (f <= 0.25f) {
    u = 4 * f * side - h, v = h;
  } else if (f <= 0.5f) {
    u = h, v = side * (1 - 4 * (f - 0.25f)) - h;
  } else if (f <= 0.75f) {
    u = side * (1 - 4 * (f - 0.5f)) - h, v = -h;
  } else {
    u = -h, v = 4 * side * (f - 0.75f) - h;
  }
  // The direction names the axis that stays at 0.
  switch (squareMoveDir) {
    case SquareMoveDir::Y: return {v, 0, u};
    case SquareMoveDir::X: return {0, u, v};
    default: return {u, v, 0};
  }
}

Vector3 Scale::GetTrsScale(float p) const {
  if (!enable) return Vector3::One();
  if (type == ParticleScaleType::Curve) {
    const float x = At(curveX, p) * curveScale.x + scaleAxesOffset.x;
    // Y and Z then take the x result whole, its offset included, and their own curves are not
    // read.
    if (enableFollowCurveX) return {x, x, x};
    return {x, At(curveY, p) * curveScale.y + scaleAxesOffset.y, At(curveZ, p) * curveScale.z + scaleAxesOffset.z};
  }
  // With positive powers the scale starts from the offset alone: a target of 2 and an offset of
  // 0.5 run from 0.5 to 2.5.
  return {std::pow(p, scaleAxesPow.x) * scaleTarget.x + scaleAxesOffset.x,
          std::pow(p, scaleAxesPow.y) * scaleTarget.y + scaleAxesOffset.y,
          std::pow(p, scaleAxesPow.z) * scaleTarget.z + scaleAxesOffset.z};
}

Vector4 UVAnimation::GetSheet(float p) const {
  if (!enable) return {0, 0, 1, 1};
  // A sheet without tiles counts as one tile, so that nothing divides by zero.
  const float columns = static_cast<float>(std::max(tiles.x, 1));
  const float rows = static_cast<float>(std::max(tiles.y, 1));
  const float c = cycles * p;
  const float t = c - std::floor(c);
  // A curve value of 1 is the last frame. With 4 by 2 tiles, 8 frames and a curve value of 0.75,
  // floor(5.25) gives frame 5: row 1, column 1, offsets 0.25 and 0.
  const float frame = std::floor(At(lifeCurve, t) * static_cast<float>(count - 1));
  const float row = std::floor(frame / columns);
  return {(frame - row * columns) / columns, (rows - row - 1) / rows, columns, rows};
}

Vector4 UV0ZWAnimation::GetUV(float p) const {
  if (!enable) return {};
  return {At(uvZCurve, p), At(uvWCurve, p), 0, 0};
}

}  // namespace Quorvel::Particle
