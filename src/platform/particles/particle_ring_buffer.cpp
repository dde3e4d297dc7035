#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_budget.h"
#include "platform/particles/particle_system.h"

namespace Engine {

int ParticleSystem::MakeRoom(int wanted, bool budgeted) {
  if (wanted <= 0) return 0;
  const int most = std::clamp(main.maxParticles, 0, kMostParticles);
  const int count = ParticleCount();
  // What all systems together may still keep bounds this one too: its own room, and what no system keeps.
  const size_t room = particles_.Room();
  const size_t inAll = ParticleArrays::RoomInAll();
  const int limit = static_cast<int>(
      std::min<size_t>(static_cast<size_t>(most), room + kMostParticlesInAll - std::min(inAll, kMostParticlesInAll)));
  const int free = std::max(0, limit - count);
  if (wanted > free && limit < most && !std::exchange(warnedBudget_, true)) {
    // The bound itself, not the room kept now: far below it, only births by the million a step are refused.
    Log::Warning(
        "[ParticleSystem] {}: its births would take all particle systems past room for {} particles, the most they "
        "may; it gives birth to no more until some die",
        GetObject().Name(), kMostParticlesInAll);
  }
  // A step never gives birth to more than the buffer holds: more would only replace particles born in it.
  const bool replaces = wanted > free && main.ringBufferMode != ParticleRingBufferMode::Disabled;
  int made = replaces ? std::min({wanted, limit, std::max(0, limit - bornThisStep_)}) : std::min(wanted, free);
  if (budgeted && made > 0) {
    const auto given = static_cast<int>(ParticleBudget::Take(made));
    if (given < made) WarnSpent("its births wait for the next frame");
    made = given;
  }
  if (made <= 0) return 0;
  // Taken away to make room, they did not die: no death reaches the sub-emitters.
  ParticleArrays& p = particles_;
  for (int freed = free; freed < made && p.Size() > 0; ++freed) p.Remove(p.Oldest());
  const int fits = std::min(made, limit - ParticleCount());
  // Room for these births at once, and some to grow into, but never past the limit.
  const size_t wantedRoom = static_cast<size_t>(ParticleCount() + fits);
  if (wantedRoom > room) p.Reserve(std::min(std::max(wantedRoom, room + room / 2), static_cast<size_t>(limit)));
  return fits;
}

bool ParticleSystem::IsHeld(size_t index) const {
  return main.ringBufferMode == ParticleRingBufferMode::PauseUntilReplaced &&
         particles_.age[index] >= particles_.lifetime[index];
}

void ParticleSystem::AgeRingBuffer(float dt) {
  ParticleArrays& p = particles_;
  if (main.ringBufferMode == ParticleRingBufferMode::PauseUntilReplaced) {
    for (size_t i = 0; i < p.Size(); ++i) p.age[i] = std::min(p.age[i] + dt, p.lifetime[i]);
    return;
  }
  // Round and round the range, once the particle has first reached its end.
  const Vector2 range = main.ringBufferLoopRange;
  const float from = std::isfinite(range.x) ? Math::Clamp01(range.x) : 0;
  const float to = std::isfinite(range.y) ? std::max(Math::Clamp01(range.y), from) : 1;
  for (size_t i = 0; i < p.Size(); ++i) {
    float& age = p.age[i];
    const float life = p.lifetime[i];
    age += dt;
    if (age < to * life) continue;
    const float span = (to - from) * life;
    age = span > 0 ? from * life + std::fmod(age - from * life, span) : from * life;
    // Just short of the end, so that nothing counts it as dead.
    age = std::min(age, std::nextafter(life, 0.f));
  }
}

}  // namespace Engine
