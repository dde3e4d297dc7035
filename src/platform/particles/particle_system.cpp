#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/fields/math_fields.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/math/scalar.h"
#include "platform/objects/callbacks/walk_list.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/frame_step.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_budget.h"
#include "platform/particles/particle_shapes.h"
#include "platform/particles/particle_sheet.h"
#include "platform/particles/particle_system_renderer.h"

namespace Engine {
namespace {

constexpr Vector3 kGravity{0, -9.81f, 0};
/// A long step is cut into steps of at most this, so that a slow frame or Simulate does not tunnel or jump.
constexpr float kLongestStep = 1.f / 15;

// A step may disable or destroy any system, itself or another, through a stop action or the callback's script: the
// walk skips what left before its turn and never reaches a system destroyed at once.
WalkList<Ref<ParticleSystem>> active;
Vector3 wind;
/// How many sub-emitter generations the birth being made now is below one that a system made on its own.
int feedDepth = 0;

/// Where the next frame's walk begins: the first system that the last frame's budget left standing, so that the frame's
/// share goes round and none waits for good.
size_t firstInLine = 0;
/// Systems that gained sub-emitter entries since the rings were last looked for.
std::vector<Ref<ParticleSystem>> linkedSinceWalk;

void StepAll() {
  ParticleSystem::FindRings();
  const size_t count = active.Size();
  const size_t start = count > 0 ? firstInLine % count : 0;
  bool anyHeld = false;
  const auto stepFrom = [&](size_t from, size_t to) {
    size_t at = 0;
    active.ForEach([&](Ref<ParticleSystem> ref) {
      const size_t place = at++;
      if (place < from || place >= to) return;
      ParticleSystem* system = ref.Get();
      if (!system || !system->IsPlaying()) return;
      // Spent by those before it: it stands still this frame, and is first in the next.
      if (ParticleBudget::Spent()) {
        if (!std::exchange(anyHeld, true)) firstInLine = place;
        system->WarnSpent("it stands still until the next frame");
        return;
      }
      const float step = system->main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
      system->Step(step * std::max(0.f, system->main.simulationSpeed));
    });
  };
  stepFrom(start, SIZE_MAX);
  stepFrom(0, start);
  if (!anyHeld) firstInLine = start;
  active.ForEach([](Ref<ParticleSystem> ref) {
    if (ParticleSystem* system = ref.Get()) {
      if (auto* renderer = system->GetObject().GetComponent<ParticleSystemRenderer>()) {
        renderer->Prepare();
        // Gathered and, when sorted, sorted: not cut, since a frame shows what lives, but paid for.
        const auto gathered = static_cast<int64_t>(renderer->InstanceCount());
        ParticleBudget::Charge(renderer->sortMode == ParticleSortMode::None ? gathered : 2 * gathered);
      }
    }
  });
  // What comes until the next step (trees built, warm-ups) and that step share the next frame's budget.
  ParticleBudget::Refill();
}

FrameStep stepping(Phase::PostLateUpdate, StepAll);

void JoinFrame() {
  [[maybe_unused]] static const ListenerId resetAtQuit = Application::OnQuit().Add([] {
    ParticleBudget::Reset();
    firstInLine = 0;
    linkedSinceWalk.clear();
  });
  stepping.Join();
}

Vector3 Rotate(const Matrix4x4& m, Vector3 v) { return m.MultiplyVector(v); }

float ShareOfSpeed(float speed, Vector2 range) {
  return range.y != range.x ? Math::Clamp01((speed - range.x) / (range.y - range.x)) : 0;
}

}  // namespace

ParticleSystem::ParticleSystem() { JoinFrame(); }

void ParticleSystem::Install() {
  StoredTypes::Add<ParticleSystem, ParticleSystemRenderer>();
  JoinFrame();
}
void ParticleSystem::SetWind(Vector3 value) { wind = value; }

void ParticleSystem::OnEnable() {
  active.Add(this);
  hasLastPosition_ = false;
  // Read each time, not once at creation: a pooled system takes the value of its present owner, and an object that
  // comes back on plays again.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  active.Remove(this);
  // It no longer steps, where room goes back: what its particles do not use goes now.
  particles_.GiveBack();
}

template <class Visit>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Visit&& visit) {
  if (!withChildren) return visit(*this);
  for (ParticleSystem* system : GetObject().GetComponentsInChildren<ParticleSystem>(true)) visit(*system);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
  randomSeed = seed;
  random_.Seed(seed);
}

void ParticleSystem::Play(bool withChildren) {
  FindRings();
  ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
    if (system.isPaused_) {
      system.isPaused_ = false;
      system.isPlaying_ = true;
      return;
    }
    // A system that another feeds emits only when fed, whichever of the two plays first.
    const bool isFed = system.IsSubEmitter();
    if (system.isPlaying_ && (system.isEmitting_ || isFed)) return;
    if (!system.isPlaying_) system.Restart();
    system.isPlaying_ = true;
    system.isEmitting_ = !isFed;
    system.stopHandled_ = false;
    for (const ParticleSubEmitter& entry : system.subEmitters.subEmitters) {
      if (ParticleSystem* child = entry.system.Get(); child && child != &system) {
        child->feeder_ = &system;
        child->isPlaying_ = true;
        child->isEmitting_ = false;
        child->stopHandled_ = false;
      }
    }
  });
}

void ParticleSystem::Restart() {
  if (!useAutoRandomSeed) random_.Seed(randomSeed);
  // The room grows with the births, within what all systems together may keep.
  particles_.Clear();
  time_ = 0;
  emitDebt_ = 0;
  unseenTime_ = 0;
  delayLeft_ = std::max(0.f, main.startDelay.Evaluate(0, random_.Value()));
  burstCyclesDone_.assign(emission.bursts.size(), 0);
  hasLastPosition_ = false;
  for (float& phase : sweepPhase_) phase = 0;
  // A system that another feeds has nothing to warm: it emits only when fed.
  if (main.prewarm && main.loop && main.duration > 0 && std::isfinite(main.duration) && !IsSubEmitter()) {
    isPlaying_ = isEmitting_ = true;
    const float delay = std::exchange(delayLeft_, 0.f);
    // As if a whole loop had run: of which only its last part, as long as a particle can live, still shows.
    CatchUp(main.duration);
    delayLeft_ = delay;
  }
}

void ParticleSystem::CatchUp(float time) {
  if (!(time > 0)) return;
  const float shown = std::min({time, kLongestAdvance, Reach()});
  // Longer ago than anything lives: what lives now has died by the end.
  if (time > shown) {
    if (main.ringBufferMode == ParticleRingBufferMode::Disabled) particles_.Clear();
    PassOver(time - shown);
  }
  Advance(shown, true);
}

void ParticleSystem::PassOver(float time) {
  if (!(time > 0)) return;
  const float waited = std::min(delayLeft_, time);
  delayLeft_ -= waited;
  time -= waited;
  if (time <= 0 || !isEmitting_) return;
  if (!(main.duration > 0) || !std::isfinite(time)) {
    if (!main.loop) isEmitting_ = false;
    return;
  }
  const double to = static_cast<double>(time_) + time;
  if (to < main.duration) {
    time_ = static_cast<float>(to);
  } else if (main.loop) {
    time_ = static_cast<float>(std::fmod(to, static_cast<double>(main.duration)));
    std::ranges::fill(burstCyclesDone_, 0);
  } else {
    time_ = main.duration;
    isEmitting_ = false;
  }
  // The bursts whose cycles fell in the time passed over are passed over with it, as the next step finds them past.
}

float ParticleSystem::Reach() const {
  if (main.ringBufferMode != ParticleRingBufferMode::Disabled) return Math::kInfinity;
  const auto longestLife = [](const ParticleSystem& system) {
    float life = std::max(system.main.startLifetime.Largest(), 0.f);
    if (system.lifetimeByEmitterSpeed.enabled) life *= std::max(system.lifetimeByEmitterSpeed.curve.Largest(), 1.f);
    return life;
  };
  float children = 0;
  if (subEmitters.enabled) {
    for (const ParticleSubEmitter& entry : subEmitters.subEmitters) {
      if (const ParticleSystem* child = entry.system.Get(); child && child != this) {
        if (child->main.ringBufferMode != ParticleRingBufferMode::Disabled) return Math::kInfinity;
        children = std::max(children, longestLife(*child));
      }
    }
  }
  // A step more, so that rounding never takes the first of those that still live.
  const float reach = longestLife(*this) + children + kLongestStep;
  return std::isfinite(reach) ? reach : Math::kInfinity;
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
    if (!system.isPlaying_) return;
    system.isPlaying_ = false;
    system.isPaused_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& system) {
    system.isEmitting_ = false;
    system.isPaused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) system.particles_.Clear();
    // Particles already out live on; the system counts as playing until the last has died.
    system.isPlaying_ = system.particles_.Size() > 0;
    system.time_ = 0;
    system.CheckStopped();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.particles_.Clear(); });
}

void ParticleSystem::Simulate(float time, bool withChildren, bool restart) {
  ForSelfAndChildren(withChildren, [time, restart](ParticleSystem& system) {
    if (restart) {
      system.isPlaying_ = system.isPaused_ = false;
      system.Play(false);
    } else if (!system.isPlaying_) {
      system.isPlaying_ = true;
      system.isPaused_ = false;
    }
    system.Advance(time, true);
    if (system.isPlaying_) {
      system.isPlaying_ = false;
      system.isPaused_ = true;
    }
  });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (isPlaying_ || particles_.Size() > 0) return true;
  if (!withChildren) return false;
  bool alive = false;
  GetObject().VisitInChildren(kType, true, [&](Component& one) {
    const auto& system = static_cast<const ParticleSystem&>(one);
    if (&system != this && (system.isPlaying_ || system.particles_.Size() > 0)) alive = true;
  });
  return alive;
}

void ParticleSystem::Step(float deltaTime) {
  if (!isPlaying_ || deltaTime <= 0) return;
  if (IsHeldOutOfView()) {
    if (main.cullingMode == ParticleCullingMode::PauseAndCatchup)
      unseenTime_ = std::min(unseenTime_ + deltaTime, kLongestAdvance);
    return;
  }
  if (const float missed = std::exchange(unseenTime_, 0.f); missed > 0) {
    CatchUp(missed);
    if (!isPlaying_) return;
  }
  Advance(deltaTime);
}

int64_t ParticleSystem::StepCost() const {
  // Moves a particle, in the tight pass; each module that works on it every step adds about as much again, the
  // velocity module's nine curves three times that, and a ray cast into the world eight.
  constexpr int64_t kRayCast = 8;
  int64_t each = 1;
  for (const bool on : {forceOverLifetime.enabled, limitVelocityOverLifetime.enabled, rotationOverLifetime.enabled,
                        rotationBySpeed.enabled, inheritVelocity.enabled, externalForces.enabled})
    each += on ? 1 : 0;
  if (velocityOverLifetime.enabled) each += 3;
  if (collision.enabled) {
    each += collision.type == ParticleCollisionType::World ? kRayCast : static_cast<int64_t>(collision.planes.size());
  }
  return ParticleBudget::kMovesPerUnit + each * static_cast<int64_t>(particles_.Size());
}

bool ParticleSystem::IsHeldOutOfView() const {
  if (main.cullingMode != ParticleCullingMode::Pause && main.cullingMode != ParticleCullingMode::PauseAndCatchup)
    return false;
  // Only a renderer that drew particles in the last frame knows whether a camera saw them; with nothing to show, the
  // system runs, or it could never be seen again.
  const auto* renderer = GetObject().GetComponent<ParticleSystemRenderer>();
  return renderer && renderer->IsActiveAndEnabled() && renderer->InstanceCount() > 0 && !renderer->IsVisible();
}

void ParticleSystem::WarnSpent(std::string_view what) {
  if (!std::exchange(warnedSpent_, true))
    Log::Warning("[ParticleSystem] {}: the particle budget of this frame is spent; {}", GetObject().Name(), what);
}

void ParticleSystem::Advance(float deltaTime, bool bulk) {
  if (!(deltaTime <= kLongestAdvance)) {
    if (!(deltaTime > 0)) return;
    if (!std::exchange(warnedAdvance_, true))
      Log::Warning("[ParticleSystem] {}: a step of {} s is cut to {} s", GetObject().Name(), deltaTime,
                   kLongestAdvance);
    deltaTime = kLongestAdvance;
  }
  // Within that bound a float still takes each step away, so this ends; the count makes sure.
  constexpr int kMostSteps = static_cast<int>(kLongestAdvance / kLongestStep) + 2;
  for (int steps = 0; deltaTime > 0 && isPlaying_ && steps < kMostSteps; ++steps) {
    float step = std::min(deltaTime, kLongestStep);
    const int64_t cost = StepCost();
    if (!ParticleBudget::TakeMoves(cost)) {
      if (bulk) {
        if (!warnedSpent_) WarnSpent(fmt::format("{} s of its run are passed over", deltaTime));
        PassOver(deltaTime);
        break;
      }
      // A frame's step ends however little is left: the rest of it goes as one step, which the next frame pays for.
      if (!warnedSpent_) WarnSpent(fmt::format("the last {} s of its frame go in one step", deltaTime));
      ParticleBudget::Charge(cost);
      step = deltaTime;
    }
    deltaTime -= step;
    bornThisStep_ = 0;
    float left = step;
    if (delayLeft_ > 0) {
      const float waited = std::min(delayLeft_, left);
      delayLeft_ -= waited;
      left -= waited;
    }
    const Vector3 position = GetTransform().Position();
    emitterVelocity_ = MeasureEmitterVelocity(position, step);
    MoveParticles(step);
    AdvanceSweeps(left);
    if (left > 0 && isEmitting_) {
      const float from = time_;
      float to = time_ + left;
      if (main.duration <= 0) {
        to = from;
      } else if (to >= main.duration && !main.loop) {
        to = main.duration;
      }
      EmitOverTime(from, to, left);
      const float distance = hasLastPosition_ ? Distance(position, lastPosition_) : 0;
      if (emission.enabled && distance > 0) {
        emitDebt_ +=
            emission.rateOverDistance.Evaluate(main.duration > 0 ? time_ / main.duration : 0, random_.Value()) *
            distance;
      }
      time_ = to;
      if (main.duration > 0 && time_ >= main.duration) {
        if (main.loop) {
          time_ = std::fmod(time_, main.duration);
          std::ranges::fill(burstCyclesDone_, 0);
        } else {
          isEmitting_ = false;
        }
      } else if (main.duration <= 0 && !main.loop) {
        isEmitting_ = false;
      }
      // The small allowance keeps rounding from holding back a particle that a whole rate has earned.
      const int owed = Math::FloorToInt(emitDebt_ + 1e-4f);
      if (owed > 0) {
        emitDebt_ = std::max(0.f, emitDebt_ - static_cast<float>(owed));
        EmitParticles(owed, left, 0);
      }
    }
    lastPosition_ = position;
    hasLastPosition_ = true;
    particles_.GiveBack();
    if (!isEmitting_ && particles_.Size() == 0 && !MayBeFed()) {
      isPlaying_ = false;
      CheckStopped();
    }
  }
}

void ParticleSystem::EmitOverTime(float from, float to, float deltaTime) {
  if (!emission.enabled || main.duration <= 0) return;
  const float progress = from / main.duration;
  emitDebt_ += std::max(0.f, emission.rateOverTime.Evaluate(progress, random_.Value())) * deltaTime;
  for (size_t b = 0; b < emission.bursts.size(); ++b) {
    const ParticleBurst& burst = emission.bursts[b];
    int64_t& done = burstCyclesDone_[b];
    if (!std::isfinite(burst.time) || !std::isfinite(burst.repeatInterval)) continue;
    const double interval = std::max(burst.repeatInterval, 0.0001f);
    const int64_t cycles = burst.cycleCount > 0 ? burst.cycleCount : INT64_MAX;
    // The cycles before this step are passed over at once, so that one set far in the past does not count its way up
    // to the present: all but the last, which the loop below weighs as it always has.
    const double before = std::ceil((static_cast<double>(from) - burst.time) / interval) - 1;
    if (before > static_cast<double>(done)) {
      // Past what a double counts exactly its cycles no longer fall at times of their own: the burst is over.
      done = before < 0x1p52 ? std::min(static_cast<int64_t>(before), cycles) : cycles;
    }
    // Every cycle whose time falls in [from, to), and the one at the very start.
    while (done < cycles) {
      const double at = burst.time + interval * static_cast<double>(done);
      if (at >= main.duration || at > to || (at == to && to != from)) break;
      // Each cycle is work, whether anything is born of it or not. Those left for want of budget are passed over
      // by the next step, as cycles before it.
      if (ParticleBudget::Take(1) == 0) {
        WarnSpent("its bursts' cycles wait for the next frame");
        break;
      }
      ++done;
      if (at < from) continue;
      if (random_.Value() >= burst.probability) continue;
      const float age = std::max(0.f, to - static_cast<float>(at));
      EmitParticles(Math::RoundToInt(burst.count.Evaluate(progress, random_.Value())), age, age);
    }
  }
}

void ParticleSystem::Emit(int count) {
  // A call of its own, as a step is, for the bound on a ring buffer's births.
  bornThisStep_ = 0;
  EmitParticles(count, 0, 0, false);
}

void ParticleSystem::EmitParticles(int count, float oldest, float youngest, bool budgeted) {
  if (count <= 0) return;
  // Room first: with the budget spent nothing is born, and the shape's matrix is not worth working out.
  const int made = MakeRoom(count, budgeted);
  if (made <= 0) return;
  const Matrix4x4 shapeToSimulation =
      EmitterToSimulation() * Matrix4x4::TRS(shape.position, Quaternion::Euler(shape.rotation), shape.scale);
  const Vector3 velocity = emitterVelocity_;
  for (int i = 0; i < made; ++i) {
    // Spread over the step, so that a steady rate leaves a trail instead of clumps.
    const float share = made > 1 ? static_cast<float>(i) / static_cast<float>(made) : 0;
    SpawnOne(shapeToSimulation, velocity, Math::LerpUnclamped(oldest, youngest, share), i, made);
  }
}

bool ParticleSystem::SpawnOne(const Matrix4x4& shapeToSimulation, Vector3 emitterVelocity, float age, int index,
                              int count) {
  float progress = main.duration > 0 ? time_ / main.duration : 0;
  if (feeding_ && feeding_->entry->inheritDuration) {
    const ParticleArrays& from = feeding_->parent->particles_;
    progress = Math::Clamp01(from.age[feeding_->index] / from.lifetime[feeding_->index]);
  }
  const size_t i = particles_.Add();
  ++bornThisStep_;
  const float pick = random_.Value();
  particles_.random[i] = pick;
  particles_.birth[i] = births_++;
  ShapePoint point =
      shape.enabled ? SampleShape(shape, random_, SweepPicks(age, index, count)) : ShapePoint{{}, {0, 0, 1}};
  if (point.isClipped) {
    particles_.Remove(i);
    return false;
  }
  Vector3 position = shapeToSimulation.MultiplyPoint(point.position);
  // Born `age` ago, where the emitter was then: a moving emitter leaves an even trail in a space that stays behind.
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    position -= emitterVelocity * age;
  } else if (main.simulationSpace == ParticleSimulationSpace::Custom && age > 0) {
    position -= Inverse(SimulationToWorld()).MultiplyVector(emitterVelocity) * age;
  }
  const Vector3 direction = Normalized(Rotate(shapeToSimulation, point.direction));
  Vector3 velocity = direction * main.startSpeed.Evaluate(progress, random_.Value());
  if (inheritVelocity.enabled && inheritVelocity.mode == ParticleInheritVelocityMode::Initial)
    velocity += emitterVelocity * inheritVelocity.curve.Evaluate(0, pick);
  particles_.positionX[i] = position.x + velocity.x * age;
  particles_.positionY[i] = position.y + velocity.y * age;
  particles_.positionZ[i] = position.z + velocity.z * age;
  particles_.velocityX[i] = velocity.x;
  particles_.velocityY[i] = velocity.y;
  particles_.velocityZ[i] = velocity.z;
  float lifetime = main.startLifetime.Evaluate(progress, random_.Value());
  if (lifetimeByEmitterSpeed.enabled)
    lifetime *= lifetimeByEmitterSpeed.curve.Evaluate(
        ShareOfSpeed(Length(emitterVelocity), lifetimeByEmitterSpeed.range), pick);
  particles_.lifetime[i] = std::max(lifetime, 0.0001f);
  particles_.age[i] = age;
  const float size = main.startSizeX.Evaluate(progress, random_.Value());
  particles_.sizeX[i] = size;
  particles_.sizeY[i] = main.startSize3D ? main.startSizeY.Evaluate(progress, random_.Value()) : size;
  particles_.sizeZ[i] = main.startSize3D ? main.startSizeZ.Evaluate(progress, random_.Value()) : size;
  const float flip = random_.Value() < main.flipRotation ? -1.f : 1.f;
  particles_.rotationX[i] = main.startRotation3D ? main.startRotationX.Evaluate(progress, random_.Value()) : 0;
  particles_.rotationY[i] = main.startRotation3D ? main.startRotationY.Evaluate(progress, random_.Value()) : 0;
  particles_.rotationZ[i] = main.startRotationZ.Evaluate(progress, random_.Value()) * flip;
  particles_.color[i] = main.startColor.Evaluate(progress, random_.Value()) * point.tint;
  if (feeding_) Inherit(i);
  if (subEmitters.enabled) SendToSubEmitters(Event::Birth, i);
  return true;
}

void ParticleSystem::MoveParticles(float dt) {
  const size_t count = particles_.Size();
  if (count == 0) return;
  ParticleArrays& p = particles_;
  // Ageing first: the dead go before anything else is worked out for them. Counting them apart keeps the common
  // pass, in which none dies, free of branches.
  float* __restrict ages = p.age.data();
  const float* __restrict lifetimes = p.lifetime.data();
  size_t dead = 0;
  if (main.ringBufferMode != ParticleRingBufferMode::Disabled) {
    AgeRingBuffer(dt);
  } else {
    for (size_t i = 0; i < count; ++i) {
      ages[i] += dt;
      dead += ages[i] >= lifetimes[i] ? 1 : 0;
    }
  }
  for (size_t i = 0; dead > 0 && i < p.Size();) {
    if (p.age[i] >= p.lifetime[i]) {
      Kill(i);
      --dead;
    } else {
      ++i;
    }
  }
  const size_t n = p.Size();
  const Matrix4x4 toSimulation = Inverse(SimulationToWorld());
  const float progress = main.duration > 0 ? time_ / main.duration : 0;
  // Between two bounds each particle falls by its own pick, in which both modes are linear.
  const Vector3 down = toSimulation.MultiplyVector(kGravity);
  const float leastGravity = main.gravityModifier.Evaluate(progress, 0);
  const bool gravityByParticle = main.gravityModifier.mode == MinMaxCurveMode::TwoConstants ||
                                 main.gravityModifier.mode == MinMaxCurveMode::TwoCurves;
  const Vector3 gravitySpread =
      gravityByParticle ? down * (main.gravityModifier.Evaluate(progress, 1) - leastGravity) : Vector3{};
  Vector3 pull = down * leastGravity;
  // A constant multiplier pushes all alike; one over the life pushes each particle by its own age.
  const bool windByAge = externalForces.enabled && externalForces.multiplier.mode != MinMaxCurveMode::Constant;
  if (externalForces.enabled && !windByAge)
    pull += toSimulation.MultiplyVector(wind) * externalForces.multiplier.Evaluate(0);
  const bool holds = main.ringBufferMode == ParticleRingBufferMode::PauseUntilReplaced;
  if (!forceOverLifetime.enabled && !velocityOverLifetime.enabled && !limitVelocityOverLifetime.enabled &&
      !rotationOverLifetime.enabled && !rotationBySpeed.enabled && !inheritVelocity.enabled && !windByAge && !holds) {
    // The common case, in one tight pass.
    const Vector3 dv = pull * dt;
    float* __restrict px = p.positionX.data();
    float* __restrict py = p.positionY.data();
    float* __restrict pz = p.positionZ.data();
    float* __restrict vx = p.velocityX.data();
    float* __restrict vy = p.velocityY.data();
    float* __restrict vz = p.velocityZ.data();
    if (gravityByParticle) {
      const Vector3 spread = gravitySpread * dt;
      const float* __restrict picks = p.random.data();
      for (size_t i = 0; i < n; ++i) {
        vx[i] += dv.x + spread.x * picks[i];
        vy[i] += dv.y + spread.y * picks[i];
        vz[i] += dv.z + spread.z * picks[i];
        px[i] += vx[i] * dt;
        py[i] += vy[i] * dt;
        pz[i] += vz[i] * dt;
      }
    } else {
      for (size_t i = 0; i < n; ++i) {
        vx[i] += dv.x;
        vy[i] += dv.y;
        vz[i] += dv.z;
        px[i] += vx[i] * dt;
        py[i] += vy[i] * dt;
        pz[i] += vz[i] * dt;
      }
    }
    if (std::exchange(hasAnimated_, false)) {
      std::ranges::fill(p.animatedX, 0.f);
      std::ranges::fill(p.animatedY, 0.f);
      std::ranges::fill(p.animatedZ, 0.f);
    }
  } else {
    hasAnimated_ = true;
    const Matrix4x4 worldToForce = forceOverLifetime.space == ParticleSimulationSpace::World
                                       ? toSimulation
                                       : toSimulation * GetTransform().LocalToWorld();
    const Matrix4x4 velocityToSimulation = velocityOverLifetime.space == ParticleSimulationSpace::World
                                               ? toSimulation
                                               : toSimulation * GetTransform().LocalToWorld();
    const Vector3 centre = toSimulation.MultiplyPoint(GetTransform().Position());
    const Vector3 windInSimulation = toSimulation.MultiplyVector(wind);
    // Per-axis limits hold along the world's axes or the emitter's own.
    const Matrix4x4 toLimits =
        limitVelocityOverLifetime.space == ParticleSimulationSpace::World
            ? SimulationToWorld()
            : Matrix4x4::TRS({}, Inverse(GetTransform().Rotation()), Vector3::One()) * SimulationToWorld();
    const Matrix4x4 fromLimits = Inverse(toLimits);
    for (size_t i = 0; i < n; ++i) {
      if (holds && IsHeld(i)) {
        p.animatedX[i] = p.animatedY[i] = p.animatedZ[i] = 0;
        continue;
      }
      const float t = p.age[i] / p.lifetime[i];
      const float pick = p.random[i];
      Vector3 v{p.velocityX[i], p.velocityY[i], p.velocityZ[i]};
      v += (pull + gravitySpread * pick) * dt;
      if (windByAge) v += windInSimulation * (externalForces.multiplier.Evaluate(t, pick) * dt);
      if (forceOverLifetime.enabled) {
        const float forcePick = forceOverLifetime.randomized ? random_.Value() : pick;
        const Vector3 force{forceOverLifetime.x.Evaluate(t, forcePick), forceOverLifetime.y.Evaluate(t, forcePick),
                            forceOverLifetime.z.Evaluate(t, forcePick)};
        v += worldToForce.MultiplyVector(force) * dt;
      }
      if (inheritVelocity.enabled && inheritVelocity.mode == ParticleInheritVelocityMode::Current)
        v += toSimulation.MultiplyVector(emitterVelocity_) * (inheritVelocity.curve.Evaluate(t, pick) * dt);
      Vector3 animated{};
      const Vector3 position{p.positionX[i], p.positionY[i], p.positionZ[i]};
      if (velocityOverLifetime.enabled) {
        const auto& m = velocityOverLifetime;
        animated =
            velocityToSimulation.MultiplyVector({m.x.Evaluate(t, pick), m.y.Evaluate(t, pick), m.z.Evaluate(t, pick)});
        const Vector3 offset =
            position - centre -
            velocityToSimulation.MultiplyVector({m.orbitalOffsetX.Evaluate(t, pick), m.orbitalOffsetY.Evaluate(t, pick),
                                                 m.orbitalOffsetZ.Evaluate(t, pick)});
        const Vector3 orbit{m.orbitalX.Evaluate(t, pick), m.orbitalY.Evaluate(t, pick), m.orbitalZ.Evaluate(t, pick)};
        if (SquaredLength(orbit) > 0) {
          const Vector3 turned = Quaternion::Euler(orbit * dt) * offset;
          animated += (turned - offset) / dt;
        }
        const float radial = m.radial.Evaluate(t, pick);
        if (radial != 0) animated += Normalized(offset) * radial;
        const float speed = m.speedModifier.Evaluate(t, pick);
        animated = (animated + v) * speed - v;
      }
      if (limitVelocityOverLifetime.enabled) v = LimitVelocity(v, animated, i, t, dt, toLimits, fromLimits);
      p.velocityX[i] = v.x;
      p.velocityY[i] = v.y;
      p.velocityZ[i] = v.z;
      p.animatedX[i] = animated.x;
      p.animatedY[i] = animated.y;
      p.animatedZ[i] = animated.z;
      p.positionX[i] += (v.x + animated.x) * dt;
      p.positionY[i] += (v.y + animated.y) * dt;
      p.positionZ[i] += (v.z + animated.z) * dt;
      if (rotationOverLifetime.enabled || rotationBySpeed.enabled) {
        const float speed = Length(v + animated);
        const ParticleRotationModule* modules[] = {&rotationOverLifetime, &rotationBySpeed};
        for (const ParticleRotationModule* m : modules) {
          if (!m->enabled) continue;
          const float at = m == &rotationOverLifetime ? t : ShareOfSpeed(speed, rotationBySpeed.range);
          if (m->separateAxes) {
            p.rotationX[i] += m->x.Evaluate(at, pick) * dt;
            p.rotationY[i] += m->y.Evaluate(at, pick) * dt;
          }
          p.rotationZ[i] += m->z.Evaluate(at, pick) * dt;
        }
      }
    }
  }
  if (collision.enabled) CollideAll(dt);
}

void ParticleSystem::Kill(size_t index) {
  if (subEmitters.enabled) SendToSubEmitters(Event::Death, index);
  particles_.Remove(index);
}

void ParticleSystem::SendToSubEmitters(Event event, size_t index) {
  const auto wanted = static_cast<ParticleSubEmitterType>(event);
  // By index: a child's own events could reach back here. Every entry walked is paid for, the ones of other events
  // too, and the walk ends where the budget does.
  for (size_t e = 0; e < subEmitters.subEmitters.size(); ++e) {
    if (!ParticleBudget::TakeMoves(1)) return WarnSpent("its particles' events reach its sub-emitters no more");
    if (subEmitters.subEmitters[e].type != wanted) continue;
    const ParticleSubEmitter entry = subEmitters.subEmitters[e];
    Feed(entry, index);
  }
}

void ParticleSystem::Feed(const ParticleSubEmitter& entry, size_t index) {
  ParticleSystem* child = entry.system.Get();
  if (!child) return;
  // Each event passed on is work of its own, whatever becomes of it: a wide fan of entries multiplies them, even where
  // the chain ends below.
  if (ParticleBudget::Take(1) == 0) return WarnSpent("its particles' events reach its sub-emitters no more");
  // A child already in the chain would feed its feeders back, birth upon birth, until the stack gives out.
  if (child->isInChain_ || child == this) {
    if (!std::exchange(warnedChain_, true))
      Log::Warning("[ParticleSystem] {}: its sub-emitter '{}' feeds back into it; those births go no further",
                   GetObject().Name(), child->GetObject().Name());
    return;
  }
  if (feedDepth >= kDeepestSubEmitters) {
    if (!std::exchange(warnedDepth_, true))
      Log::Warning("[ParticleSystem] {}: sub-emitters nest more than {} deep; those births go no further",
                   GetObject().Name(), kDeepestSubEmitters);
    return;
  }
  if (entry.emitProbability < 1 && random_.Value() >= entry.emitProbability) return;
  const bool wasInChain = std::exchange(isInChain_, true);
  ++feedDepth;
  child->EmitFromParent(*this, index, entry);
  --feedDepth;
  isInChain_ = wasInChain;
}

void ParticleSystem::EmitFromParent(const ParticleSystem& parent, size_t index, const ParticleSubEmitter& entry) {
  // As many as the child's bursts at its start hold, or one. Added wide, since each count alone may be the most an int
  // holds.
  int64_t sum = 0;
  for (const ParticleBurst& burst : emission.bursts) {
    if (burst.time <= 0) sum += Math::RoundToInt(burst.count.Evaluate(0, random_.Value()));
    sum = std::clamp<int64_t>(sum, 0, kMostParticles);
  }
  const int count = std::max(static_cast<int>(sum), 1);
  const Feeding feeding{&parent, index, &entry};
  const Feeding* outer = std::exchange(feeding_, &feeding);
  const bool wasInChain = std::exchange(isInChain_, true);
  const int room = MakeRoom(count);
  // The matrices only for a birth that the budget and the room let through.
  if (room > 0) {
    const ParticleArrays& from = parent.particles_;
    const Vector3 world =
        parent.SimulationToWorld().MultiplyPoint({from.positionX[index], from.positionY[index], from.positionZ[index]});
    const Matrix4x4 toSimulation = Inverse(SimulationToWorld());
    const Vector3 origin = toSimulation.MultiplyPoint(world);
    const Matrix4x4 shapeToSimulation = toSimulation *
                                        Matrix4x4::TRS(world, GetTransform().Rotation(), Vector3::One()) *
                                        Matrix4x4::TRS(shape.position, Quaternion::Euler(shape.rotation), shape.scale);
    for (int i = 0; i < room; ++i) {
      if (!SpawnOne(shapeToSimulation, {}, 0, i, room)) continue;
      if (!shape.enabled) {
        const size_t made = particles_.Size() - 1;
        particles_.positionX[made] = origin.x, particles_.positionY[made] = origin.y,
        particles_.positionZ[made] = origin.z;
      }
    }
  }
  isInChain_ = wasInChain;
  feeding_ = outer;
  if (!isPlaying_) {
    isPlaying_ = true;
    stopHandled_ = false;
  }
}

void ParticleSystem::Inherit(size_t made) {
  const ParticleArrays& from = feeding_->parent->particles_;
  const size_t at = feeding_->index;
  const ParticleSubEmitter& entry = *feeding_->entry;
  ParticleArrays& p = particles_;
  if (entry.inheritColor) p.color[made] = p.color[made] * from.color[at];
  if (entry.inheritSize) {
    p.sizeX[made] *= from.sizeX[at];
    p.sizeY[made] *= from.sizeY[at];
    p.sizeZ[made] *= from.sizeZ[at];
  }
  if (entry.inheritRotation) {
    p.rotationX[made] += from.rotationX[at];
    p.rotationY[made] += from.rotationY[at];
    p.rotationZ[made] += from.rotationZ[at];
  }
  if (entry.inheritLifetime) {
    const float left = 1 - Math::Clamp01(from.age[at] / from.lifetime[at]);
    p.lifetime[made] = std::max(p.lifetime[made] * left, 0.0001f);
  }
}

void ParticleSystem::AddSubEmitter(const ParticleSubEmitter& entry) {
  subEmitters.subEmitters.push_back(entry);
  ParticleSystem* child = entry.system.Get();
  if (!child || child == this) return;
  child->feeder_ = this;
  // Already playing by itself: from now on it waits to be fed.
  child->isEmitting_ = false;
  // Rings are looked for once the linking is done, in one walk: one walk for each entry added, each reading every
  // entry it reaches, grows with the square of both.
  if (linkedSinceWalk.empty() || linkedSinceWalk.back().Get() != this) linkedSinceWalk.emplace_back(this);
}

void ParticleSystem::FindRings() {
  if (linkedSinceWalk.empty()) return;
  // Systems that feed each other in a ring all wait to be fed, and none ever is; births that go round stop where they
  // come back (see Feed). A depth-first walk: an entry that leads back to a system on the walk's path closes a ring,
  // named by the system whose entry it is. Each system is entered once a walk, each entry read once.
  static uint32_t walk = 0;
  const uint32_t mark = ++walk;
  struct Place {
    ParticleSystem* system;
    size_t entry;
  };
  static std::vector<Place> path;
  const auto enter = [&](ParticleSystem* system) {
    system->walkMark_ = mark;
    system->onWalkPath_ = true;
    path.push_back({system, 0});
    ParticleBudget::Charge(ParticleBudget::kMovesPerUnit);
  };
  std::vector<Ref<ParticleSystem>> roots = std::exchange(linkedSinceWalk, {});
  for (const Ref<ParticleSystem>& root : roots) {
    ParticleSystem* first = root.Get();
    if (!first || first->walkMark_ == mark) continue;
    enter(first);
    while (!path.empty()) {
      Place& at = path.back();
      const std::vector<ParticleSubEmitter>& entries = at.system->subEmitters.subEmitters;
      if (at.entry >= entries.size()) {
        at.system->onWalkPath_ = false;
        path.pop_back();
        continue;
      }
      ParticleSystem* from = at.system;
      ParticleSystem* next = entries[at.entry++].system.Get();
      ParticleBudget::Charge(1);
      if (!next || next == from) continue;
      if (next->onWalkPath_) {
        if (!std::exchange(from->warnedChain_, true))
          Log::Warning("[ParticleSystem] {}: its sub-emitter '{}' feeds back into it; neither emits by itself",
                       from->GetObject().Name(), next->GetObject().Name());
        continue;
      }
      if (next->walkMark_ != mark) enter(next);
    }
  }
  linkedSinceWalk = std::move(roots);
  linkedSinceWalk.clear();
}

bool ParticleSystem::MayBeFed() const {
  if (!IsSubEmitter()) return false;
  const ParticleSystem& feeder = *feeder_.Get();
  return feeder.isPlaying_ || feeder.isPaused_ || feeder.particles_.Size() > 0;
}

void ParticleSystem::TriggerSubEmitter(int subEmitterIndex, int particleIndex) {
  if (subEmitterIndex < 0 || static_cast<size_t>(subEmitterIndex) >= subEmitters.subEmitters.size()) return;
  const ParticleSubEmitter entry = subEmitters.subEmitters[subEmitterIndex];
  if (particleIndex >= 0) {
    if (static_cast<size_t>(particleIndex) < particles_.Size()) Feed(entry, static_cast<size_t>(particleIndex));
    return;
  }
  for (size_t i = 0; i < particles_.Size(); ++i) Feed(entry, i);
}

bool ParticleSystem::IsSubEmitter() const {
  const ParticleSystem* feeder = feeder_.Get();
  return feeder && feeder != this && feeder->subEmitters.enabled &&
         std::ranges::any_of(feeder->subEmitters.subEmitters,
                             [this](const ParticleSubEmitter& entry) { return entry.system.Get() == this; });
}

void ParticleSystem::CheckStopped() {
  if (isPlaying_ || isPaused_ || particles_.Size() > 0 || std::exchange(stopHandled_, true)) return;
  switch (main.stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: GetObject().SetActive(false); break;
    case ParticleStopAction::Destroy: Destroy(&GetObject()); break;
    case ParticleStopAction::Callback: onStopped.InvokeGuarded(); break;
  }
}

Matrix4x4 ParticleSystem::EmitterToSimulation() const {
  const Transform& transform = GetTransform();
  Matrix4x4 emitter;
  switch (main.scalingMode) {
    case ParticleScalingMode::Hierarchy: emitter = transform.LocalToWorld(); break;
    case ParticleScalingMode::Local:
      emitter = Matrix4x4::TRS(transform.Position(), transform.Rotation(), transform.LocalScale());
      break;
    case ParticleScalingMode::Shape:
      emitter = Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One()) *
                Matrix4x4::Scale(transform.WorldScale());
      break;
  }
  return Inverse(SimulationToWorld()) * emitter;
}

Matrix4x4 ParticleSystem::SimulationToWorld() const {
  const Transform& transform = GetTransform();
  switch (main.simulationSpace) {
    case ParticleSimulationSpace::World: return Matrix4x4::Identity();
    case ParticleSimulationSpace::Custom:
      if (const Transform* custom = main.customSimulationSpace.Get()) return custom->LocalToWorld();
      [[fallthrough]];
    case ParticleSimulationSpace::Local:
      if (main.scalingMode == ParticleScalingMode::Hierarchy) return transform.LocalToWorld();
      return Matrix4x4::TRS(transform.Position(), transform.Rotation(),
                            main.scalingMode == ParticleScalingMode::Local ? transform.LocalScale() : Vector3::One());
  }
  return Matrix4x4::Identity();
}

ParticleView ParticleSystem::View(size_t i) const {
  const ParticleArrays& p = particles_;
  const Matrix4x4 toWorld = SimulationToWorld();
  const float t = Math::Clamp01(p.age[i] / p.lifetime[i]);
  const float pick = p.random[i];
  ParticleView view{};
  view.age = p.age[i];
  view.position = toWorld.MultiplyPoint({p.positionX[i], p.positionY[i], p.positionZ[i]});
  view.velocity = toWorld.MultiplyVector(
      {p.velocityX[i] + p.animatedX[i], p.velocityY[i] + p.animatedY[i], p.velocityZ[i] + p.animatedZ[i]});
  const float speed = Length(view.velocity);
  view.size = {p.sizeX[i], p.sizeY[i], p.sizeZ[i]};
  const ParticleSizeModule* sizes[] = {&sizeOverLifetime, &sizeBySpeed};
  for (const ParticleSizeModule* m : sizes) {
    if (!m->enabled) continue;
    const float at = m == &sizeOverLifetime ? t : ShareOfSpeed(speed, sizeBySpeed.range);
    const float x = m->x.Evaluate(at, pick);
    view.size = Scale(
        view.size, m->separateAxes ? Vector3{x, m->y.Evaluate(at, pick), m->z.Evaluate(at, pick)} : Vector3{x, x, x});
  }
  view.rotation = {p.rotationX[i], p.rotationY[i], p.rotationZ[i]};
  view.color = p.color[i];
  if (colorOverLifetime.enabled) view.color = view.color * colorOverLifetime.color.Evaluate(t, pick);
  if (colorBySpeed.enabled)
    view.color = view.color * colorBySpeed.color.Evaluate(ShareOfSpeed(speed, colorBySpeed.range), pick);
  view.sheet =
      textureSheetAnimation.enabled ? SheetFrame(textureSheetAnimation, t, p.age[i], speed, pick) : Vector4{1, 1, 0, 0};
  if (customData.enabled) {
    for (int s = 0; s < 2; ++s) {
      const ParticleCustomData& custom = customData.custom[s];
      if (custom.mode == ParticleCustomDataMode::Color) {
        view.custom[s] = ToVector4(custom.color.Evaluate(t, pick));
      } else if (custom.mode == ParticleCustomDataMode::Vector) {
        for (int c = 0; c < std::clamp(custom.vectorComponentCount, 0, 4); ++c)
          view.custom[s][c] = custom.components[c].Evaluate(t, pick);
      }
    }
  }
  return view;
}

}  // namespace Engine
