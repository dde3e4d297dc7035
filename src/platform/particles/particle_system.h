#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/matrix.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/component.h"
#include "platform/particles/particle_arrays.h"
#include "platform/particles/particle_collision.h"
#include "platform/particles/particle_modules.h"
#include "platform/particles/particle_random.h"
#include "platform/particles/particle_shapes.h"

namespace Engine {

class ParticleSystem;

/// What the renderer asks of a particle at drawing time.
struct ParticleView {
  Vector3 position;  ///< In the world.
  Vector3 velocity;  ///< In the world.
  Vector3 size;
  Vector3 rotation;
  Color color;
  Vector4 sheet;  ///< Frame scale in x and y, offset in z and w.
  Vector4 custom[2];
  float age;
};

enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

/// Emits, moves and kills particles on the CPU. Every system steps once a frame after the late updates, by the game's
/// time step (or the real one with useUnscaledTime) times simulationSpeed; its ParticleSystemRenderer draws what
/// lives. Play, Pause, Stop, Clear and Simulate reach the child systems too unless told otherwise.
class ParticleSystem : public Component {
  ENGINE_OBJECT(ParticleSystem, Component);

 public:
  static constexpr int kMostParticles = 1 << 20;
  /// All systems together hold no more than this, and keep room for no more: a system that would go past it gives birth
  /// to no more. Room that a system no longer uses goes back as it steps.
  static constexpr size_t kMostParticlesInAll = 1 << 20;
  /// How many generations of sub-emitters one birth reaches. A chain that comes back to a system already in it stops
  /// there.
  static constexpr int kDeepestSubEmitters = 4;
  /// The most time that one step, Simulate or the warm-up covers; more is dropped, with a warning.
  static constexpr float kLongestAdvance = 120;
  /// The most sub-emitter entries that particle data gives one system: each birth, collision and death walks them all.
  static constexpr int kMostSubEmitters = 255;
  /// The fastest simulationSpeed that particle data gives: at the longest frame, 500 steps.
  static constexpr float kFastestSpeed = 100;

  ParticleSystem();

  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  /// Kills every particle and leaves the play state alone.
  void Clear(bool withChildren = true);
  /// Advances by `time`, as many steps of at most a frame's worth as that takes. With `restart` it starts again first;
  /// afterwards the system is paused, so that a scrubbing tool sees what it asked for.
  void Simulate(float time, bool withChildren = true, bool restart = true);
  /// Emits now, whatever the emission module says. These births are the caller's and the frame's budget does not cut
  /// them (the room does); what they feed to sub-emitters it does.
  void Emit(int count);
  /// Appends a sub-emitter, which from then on emits only when this system's particles feed it.
  void AddSubEmitter(const ParticleSubEmitter& entry);
  /// Has sub-emitter `subEmitterIndex` emit from particle `particleIndex` of this system, or from every live one when
  /// it is negative, whatever its type: the only way that a Manual one emits.
  void TriggerSubEmitter(int subEmitterIndex, int particleIndex = -1);
  /// Whether another system lists this one as its sub-emitter: then it emits only when fed.
  bool IsSubEmitter() const;
  /// One step of this system alone; the frame loop calls it. With cullingMode Pause or PauseAndCatchup, a system whose
  /// renderer has particles to show and that no camera saw in the last frame stands still; PauseAndCatchup runs the
  /// time it stood when it is seen again, as a warm-up does.
  void Step(float deltaTime);
  /// Whether it stands still out of sight, by its cullingMode.
  bool IsHeldOutOfView() const;
  /// What one step of what it now holds costs the frame's budget, in moves: its particles, each weighed by the
  /// modules that work on it every step, and the step itself.
  int64_t StepCost() const;
  /// Names each ring of sub-emitters made since the last look, once: one walk over the systems that gained entries
  /// and those they reach, which visits each system and reads each entry once. Play and the frame's step call it.
  static void FindRings();
  /// Says once that the frame's budget cut this system's work.
  void WarnSpent(std::string_view what);

  bool IsPlaying() const { return isPlaying_; }
  bool IsPaused() const { return isPaused_; }
  bool IsEmitting() const { return isPlaying_ && isEmitting_; }
  bool IsStopped() const { return !isPlaying_ && !isPaused_; }
  /// Whether it, or one of its children when asked, still plays or has particles.
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(particles_.Size()); }
  /// Time into the current loop.
  float Time() const { return time_; }
  const ParticleArrays& Particles() const { return particles_; }
  /// Where the system's particles live, to the world.
  Matrix4x4 SimulationToWorld() const;
  /// What one particle looks like now.
  ParticleView View(size_t index) const;

  /// Seeds the random source; Play on a stopped system seeds it again, unless useAutoRandomSeed.
  void SetRandomSeed(uint32_t seed);

  /// Lets stored templates hold particle systems and their renderers.
  static void Install();
  /// The wind that the external-forces module feels, in the world.
  static void SetWind(Vector3 wind);

  void Describe(Fields& f) override;

  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleVelocityOverLifetimeModule velocityOverLifetime;
  ParticleLimitVelocityModule limitVelocityOverLifetime;
  ParticleInheritVelocityModule inheritVelocity;
  ParticleLifetimeByEmitterSpeedModule lifetimeByEmitterSpeed;
  ParticleForceOverLifetimeModule forceOverLifetime;
  ParticleColorOverLifetimeModule colorOverLifetime;
  ParticleColorBySpeedModule colorBySpeed;
  ParticleSizeModule sizeOverLifetime;
  ParticleSizeBySpeedModule sizeBySpeed;
  ParticleRotationModule rotationOverLifetime;
  ParticleRotationBySpeedModule rotationBySpeed;
  ParticleExternalForcesModule externalForces;
  ParticleCollisionModule collision;
  ParticleSubEmittersModule subEmitters;
  ParticleTextureSheetModule textureSheetAnimation;
  ParticleCustomDataModule customData;
  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;
  /// Stop action Callback: heard once the system has stopped and its last particle has died.
  Listeners<> onStopped;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Event : uint8_t { Birth, Collision, Death };

  template <class Visit>
  void ForSelfAndChildren(bool withChildren, Visit&& visit);
  void Restart();
  /// Steps through `deltaTime`. A bulk advance (a warm-up, a catch-up, Simulate) pays the frame's budget for each step
  /// and passes over what it cannot pay; a frame's step runs what the budget cannot pay as one step, which the next
  /// frame pays for.
  void Advance(float deltaTime, bool bulk = false);
  /// A bulk advance of `time`, of which only what can still show at its end is run: the rest is passed over.
  void CatchUp(float time);
  /// Moves the clock on by `time` without a step: the emission stands where it would, the particles stay as they are.
  void PassOver(float time);
  /// How far back a step can still show at the end of a run: the longest life of its particles and of those they
  /// feed. Without end for a ring buffer, whose particles stay.
  float Reach() const;
  /// Whether a parent that lists it can still feed it: then it has not ended, even with no particles.
  bool MayBeFed() const;
  void EmitOverTime(float from, float to, float deltaTime);
  /// Their ages at birth run evenly from `oldest` to `youngest`: they were born that long ago within this step.
  void EmitParticles(int count, float oldest, float youngest, bool budgeted = true);
  /// The `index`-th of `count` particles of one emission; false where the shape's texture refused it.
  bool SpawnOne(const Matrix4x4& shapeToSimulation, Vector3 emitterVelocity, float age, int index = 0, int count = 1);
  /// How many of `wanted` new particles fit; a ring buffer makes room by taking its oldest away.
  int MakeRoom(int wanted, bool budgeted = true);
  /// Ages the particles of a ring buffer, which never die of age.
  void AgeRingBuffer(float dt);
  /// Whether the particle is held at the end of its life by a pausing ring buffer.
  bool IsHeld(size_t index) const;
  Vector3 MeasureEmitterVelocity(Vector3 position, float step) const;
  void AdvanceSweeps(float step);
  ShapePicks SweepPicks(float age, int index, int count);
  /// `toLimits` turns the simulation's axes into those of the limits' space.
  Vector3 LimitVelocity(Vector3 velocity, Vector3 animated, size_t index, float t, float dt, const Matrix4x4& toLimits,
                        const Matrix4x4& fromLimits) const;
  void MoveParticles(float deltaTime);
  // Collision, in particle_collision.cpp.
  void CollideAll(float deltaTime);
  /// Whether the particle died of the hit.
  bool CollideWithPlanes(size_t index, const ParticleCollisionStep& step);
  bool CollideWithWorld(size_t index, const ParticleCollisionStep& step);
  bool Bounce(size_t index, const ParticleCollisionStep& step, Vector3 position, Vector3 surface, Vector3 normal,
              Collider* collider);
  void SendCollisionMessages();
  void Kill(size_t index);
  void SendToSubEmitters(Event event, size_t index);
  /// Passes one particle's event on to one sub-emitter, unless the chain is too deep or comes back to a system in it.
  void Feed(const ParticleSubEmitter& entry, size_t index);
  void EmitFromParent(const ParticleSystem& parent, size_t index, const ParticleSubEmitter& entry);
  /// What the parent particle that feeds this system gives to the particle just made.
  void Inherit(size_t made);
  void CheckStopped();
  Matrix4x4 EmitterToSimulation() const;

  ParticleArrays particles_;
  ParticleRandom random_;
  float time_ = 0;
  float delayLeft_ = 0;
  float emitDebt_ = 0;    ///< Fractions of particles owed by the rates.
  Vector3 lastPosition_;  ///< Of the emitter in the world, for distance and speed.
  Vector3 emitterVelocity_;
  bool hasLastPosition_ = false;
  bool isPlaying_ = false;
  bool isPaused_ = false;
  bool isEmitting_ = false;
  bool stopHandled_ = true;
  bool hasAnimated_ = false;  ///< Whether the animated velocities may hold anything but zeros.
  std::vector<int64_t> burstCyclesDone_;
  /// Of the arc, radius and mesh sweeps: how far each has run, in sweeps, and its speed in this step.
  float sweepPhase_[3] = {};
  float sweepSpeed_[3] = {};
  uint32_t births_ = 0;
  int bornThisStep_ = 0;
  /// The system that last took this one as its sub-emitter.
  Ref<ParticleSystem> feeder_;
  /// The parent particle that feeds this system's births now, if any.
  struct Feeding {
    const ParticleSystem* parent;
    size_t index;
    const ParticleSubEmitter* entry;
  };
  const Feeding* feeding_ = nullptr;
  bool isInChain_ = false;  ///< Passing its particles' events on, or giving birth from a parent's.
  bool warnedChain_ = false, warnedDepth_ = false, warnedBudget_ = false, warnedAdvance_ = false, warnedSpent_ = false;
  /// Time stood still out of sight, for PauseAndCatchup.
  float unseenTime_ = 0;
  /// Of the walk that looks for rings: the walk that last reached this system, and whether it is on the walk's path.
  uint32_t walkMark_ = 0;
  bool onWalkPath_ = false;
  std::vector<size_t> dying_;
  ParticleCollisionCells collisionCells_;
  std::vector<Ref<Collider>> collidedWith_;  ///< This step's, for the collision messages.
  std::vector<Ref<Component>> collisionHandlers_;
};

class ScriptModule;
/// Registers ParticleSystem and ParticleSystemRenderer with the scripts, in the module Engine.
void BindParticles(ScriptModule& globals);

}  // namespace Engine
