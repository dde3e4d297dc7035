#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/particles/particle_system.h"

namespace Engine {

int ParticleSystem::MakeRoom(int wanted) {
  const int most = std::clamp(main.maxParticles, 0, kMostParticles);
  const int room = std::max(0, most - ParticleCount());
  if (wanted <= room || main.ringBufferMode == ParticleRingBufferMode::Disabled) return std::clamp(wanted, 0, room);
  const int made = std::min(wanted, most);
  ParticleArrays& p = particles_;
  for (int freed = room; freed < made && p.Size() > 0; ++freed) {
    // The oldest is the one made the most births ago; the count may have wrapped round.
    size_t oldest = 0;
    uint32_t longest = 0;
    for (size_t i = 0; i < p.Size(); ++i) {
      const uint32_t since = births_ - p.birth[i];
      if (since > longest) longest = since, oldest = i;
    }
    // Taken away to make room, it did not die: no death reaches the sub-emitters.
    p.Remove(oldest);
  }
  return made;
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
