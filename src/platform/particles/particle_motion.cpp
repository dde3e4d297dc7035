#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/rigidbody.h"

namespace Engine {
namespace {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Vector3 ParticleSystem::MeasureEmitterVelocity(Vector3 position, float step) const {
  switch (main.emitterVelocityMode) {
    case ParticleEmitterVelocityMode::Custom: return IsFinite(main.emitterVelocity) ? main.emitterVelocity : Vector3{};
    case ParticleEmitterVelocityMode::Rigidbody:
      if (const auto* body = GetObject().GetComponentInParent<Rigidbody>()) return body->Velocity();
      [[fallthrough]];
    case ParticleEmitterVelocityMode::Transform: break;
  }
  return hasLastPosition_ && step > 0 ? (position - lastPosition_) / step : Vector3{};
}

void ParticleSystem::AdvanceSweeps(float step) {
  const ParticleShapeSweep* sweeps[] = {&shape.arcSweep, &shape.radiusSweep, &shape.meshSpawn};
  const float progress = main.duration > 0 ? time_ / main.duration : 0;
  for (int k = 0; k < 3; ++k) {
    const ParticleShapeSweep& sweep = *sweeps[k];
    if (sweep.mode != ParticleSpreadMode::Loop && sweep.mode != ParticleSpreadMode::PingPong) continue;
    // Between two speeds the sweep takes the middle one: it runs steadily, not by fits.
    const float speed = sweep.speed.Evaluate(progress, 0.5f);
    sweepSpeed_[k] = std::isfinite(speed) ? speed : 0;
    // Two sweeps bring both modes back where they started, and keep the phase small enough to stay exact.
    const float phase = sweepPhase_[k] + sweepSpeed_[k] * step;
    sweepPhase_[k] = std::isfinite(phase) ? phase - 2 * std::floor(phase / 2) : 0;
  }
}

ShapePicks ParticleSystem::SweepPicks(float age, int index, int count) {
  const ParticleShapeSweep* sweeps[] = {&shape.arcSweep, &shape.radiusSweep, &shape.meshSpawn};
  float picks[3];
  for (int k = 0; k < 3; ++k) {
    // Born `age` before the end of the step: the sweep stood that much further back.
    picks[k] = SweepPick(*sweeps[k], sweepPhase_[k] - sweepSpeed_[k] * age, index, count, random_);
  }
  return {picks[0], picks[1], picks[2]};
}

Vector3 ParticleSystem::LimitVelocity(Vector3 v, Vector3 animated, size_t i, float t, float dt,
                                      const Matrix4x4& toLimits, const Matrix4x4& fromLimits) const {
  const ParticleLimitVelocityModule& m = limitVelocityOverLifetime;
  const ParticleArrays& p = particles_;
  const float pick = p.random[i];
  const float dampen = std::isfinite(m.dampen) ? Math::Clamp01(m.dampen) : 0;
  // What is over a limit loses the dampen's share of its excess; only the particle's own velocity gives it up.
  const auto under = [dampen](float value, float limit) {
    limit = std::max(0.f, limit);
    const float size = std::abs(value);
    if (!(size > limit)) return value;
    return std::copysign(Math::LerpUnclamped(size, limit, dampen), value);
  };
  if (!m.separateAxes) {
    const float speed = Length(v + animated);
    if (speed > 0) v *= under(speed, m.limit.Evaluate(t, pick)) / speed;
  } else {
    const Vector3 total = toLimits.MultiplyVector(v + animated);
    const Vector3 kept{under(total.x, m.limitX.Evaluate(t, pick)), under(total.y, m.limitY.Evaluate(t, pick)),
                       under(total.z, m.limitZ.Evaluate(t, pick))};
    if (kept != total) v += fromLimits.MultiplyVector(kept - total);
  }
  float drag = m.drag.Evaluate(t, pick);
  if (m.multiplyDragByParticleSize) drag *= std::max({p.sizeX[i], p.sizeY[i], p.sizeZ[i]});
  if (m.multiplyDragByParticleVelocity) drag *= Length(v);
  if (drag > 0) v *= std::max(0.f, 1 - drag * dt);
  return v;
}

}  // namespace Engine
