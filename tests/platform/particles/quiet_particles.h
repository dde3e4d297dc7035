#pragma once

#include <string_view>

#include "platform/objects/scene_object.h"
#include "platform/particles/particle_system.h"

namespace Engine {

/// A seeded system that emits nothing by itself and keeps its particles for a long time, not yet playing: the cases
/// emit what they need.
inline ParticleSystem& QuietParticles(std::string_view name = "Particles") {
  auto* object = New<SceneObject>(name);
  object->SetActive(false);
  auto& system = *object->AddComponent<ParticleSystem>();
  system.main.playOnAwake = false;
  system.main.startLifetime = 100;
  system.main.startSpeed = 0;
  system.main.duration = 10;
  system.emission.rateOverTime = 0;
  system.useAutoRandomSeed = false;
  object->SetActive(true);
  return system;
}

}  // namespace Engine
