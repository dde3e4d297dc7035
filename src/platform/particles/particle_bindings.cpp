/*
 * Exposes particle systems and their renderer to scripts, in the module named Engine. Most methods
 * go through small lambdas that take optional arguments and fill in a default for each one left
 * out, then forward to the C++ method. State such as isPlaying and time is bound with a getter
 * alone, while simulationSpeed and randomSeed also take a setter.
 */
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "platform/script/script_module.h"

namespace Engine {

void BindParticles(ScriptModule& globals) {
  ScriptModule m = globals.Module("Engine");
  // Scripts see this enum under a longer name than the C++ type has.
  m.Enum<ParticleStopBehavior>("ParticleSystemStopBehavior", {"StopEmitting", "StopEmittingAndClear"});
  // Each of these reaches the child systems too, unless `withChildren` is false.
  m.Class<ParticleSystem, Component>("ParticleSystem")
      .Method("Play", [](ParticleSystem& system,
                         std::optional<bool> withChildren) { system.Play(withChildren.value_or(true)); })
      .Method("Pause", [](ParticleSystem& system,
                          std::optional<bool> withChildren) { system.Pause(withChildren.value_or(true)); })
      .Method(
          "Stop",
          [](ParticleSystem& system, std::optional<bool> withChildren, std::optional<ParticleStopBehavior> behavior) {
            // A bare Stop() becomes Stop(true, StopEmitting); clearing has to be asked for by
            // passing StopEmittingAndClear.
            system.Stop(withChildren.value_or(true), behavior.value_or(ParticleStopBehavior::StopEmitting));
          })
      .Method("Clear", [](ParticleSystem& system,
                          std::optional<bool> withChildren) { system.Clear(withChildren.value_or(true)); })
      .Method("Simulate",
              [](ParticleSystem& system, float time, std::optional<bool> withChildren, std::optional<bool> restart) {
                // Simulate(2) restarts by default, so a script that advances a system bit by bit
                // must pass false for restart.
                system.Simulate(time, withChildren.value_or(true), restart.value_or(true));
              })
      .Method("Emit", &ParticleSystem::Emit)
      .Method("IsAlive", [](const ParticleSystem& system,
                            std::optional<bool> withChildren) { return system.IsAlive(withChildren.value_or(true)); })
      .Property("isPlaying", &ParticleSystem::IsPlaying)
      .Property("isPaused", &ParticleSystem::IsPaused)
      .Property("isStopped", &ParticleSystem::IsStopped)
      .Property("isEmitting", &ParticleSystem::IsEmitting)
      .Property("particleCount", &ParticleSystem::ParticleCount)
      .Property("time", &ParticleSystem::Time)
      .Property(
          "simulationSpeed", [](const ParticleSystem& system) { return system.main.simulationSpeed; },
          [](ParticleSystem& system, float speed) { system.main.simulationSpeed = speed; })
      .Property(
          "randomSeed", [](const ParticleSystem& system) { return system.randomSeed; }, &ParticleSystem::SetRandomSeed);
  // Registered with no members of its own; it names Renderer as its base.
  m.Class<ParticleSystemRenderer, Renderer>("ParticleSystemRenderer");
}

}  // namespace Engine
