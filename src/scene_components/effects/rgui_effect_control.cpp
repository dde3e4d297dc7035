#include "scene_components/effects/rgui_effect_control.h"

#include <utility>

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_system.h"

namespace Quorvel {

namespace {

// Taken out of its slot first: the callback may set the next one.
void CallOnce(std::function<void()>& slot) {
  if (auto callback = std::exchange(slot, nullptr)) callback();
}

}  // namespace

void EffectControlItem::Describe(RecordFields& f) {
  f.Field("looping", looping);
  f.Field("noScalable", noScalable);
  f.Field("delay", delay);
  f.Field("duration", duration);
  f.Field("fadeout", fadeout);
}

void RGUIEffectControl::Release() {
  const EffectControlItem defaults;
  looping = defaults.looping;
  noScalable = defaults.noScalable;
  delay = defaults.delay;
  duration = defaults.duration;
  fadeout = defaults.fadeout;
  state = PlayState::Stopping;
  timer = 0;
  playbackSpeed = 1;
  FadeoutEvent = nullptr;
  FinishEvent = nullptr;
  collected_ = false;
  particleSystems_.clear();
}

void RGUIEffectControl::ReadInPool(int index) {
  const auto& item = Record<EffectControlItem>(index);
  looping = item.looping;
  noScalable = item.noScalable;
  delay = item.delay;
  duration = item.duration;
  fadeout = item.fadeout;
}

std::span<const Ref<ParticleSystem>> RGUIEffectControl::ParticleSystems() {
  if (!collected_) {
    collected_ = true;
    if (const SceneObject* object = GetGameObject()) {
      for (ParticleSystem* system : object->GetComponentsInChildren<ParticleSystem>(true)) {
        system->main.simulationSpeed = playbackSpeed;
        particleSystems_.emplace_back(system);
      }
    }
  }
  return particleSystems_;
}

template <class Visit>
void RGUIEffectControl::ForEachSystem(Visit&& visit) {
  // By index: a system's stop action may reach back into this effect.
  const auto systems = ParticleSystems();
  for (size_t i = 0; i < systems.size(); ++i) {
    if (ParticleSystem* system = systems[i].Get()) visit(*system);
  }
}

void RGUIEffectControl::Play() {
  if (state == PlayState::Playing) Stop();
  state = PlayState::Pending;
}

void RGUIEffectControl::Stop() {
  if (state == PlayState::Stopping) return;
  state = PlayState::Fadeouting;
  ForEachSystem([](ParticleSystem& system) { system.Stop(false, ParticleStopBehavior::StopEmitting); });
  CallOnce(FadeoutEvent);
}

void RGUIEffectControl::Pause() {
  if (state != PlayState::Playing) return;
  ForEachSystem([](ParticleSystem& system) { system.Pause(false); });
  state = PlayState::Pausing;
}

void RGUIEffectControl::Resume() {
  if (state != PlayState::Pausing) return;
  ForEachSystem([this](ParticleSystem& system) {
    system.main.simulationSpeed = playbackSpeed;
    system.Play(false);
  });
  state = PlayState::Playing;
}

void RGUIEffectControl::Reset() {
  state = PlayState::Stopping;
  timer = 0;
  FadeoutEvent = nullptr;
  FinishEvent = nullptr;
}

void RGUIEffectControl::OnEnableInNodeTree() { RGUIRunners::AddLateUpdate(this, 1); }
void RGUIEffectControl::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }

void RGUIEffectControl::OnDestroyInNodeTree() {
  FadeoutEvent = nullptr;
  FinishEvent = nullptr;
}

void RGUIEffectControl::OnLateUpdate() {
  if (state == PlayState::Stopping || state == PlayState::Pausing) return;
  timer += Time::DeltaTime() * playbackSpeed;
  if (state == PlayState::Pending && timer >= delay) {
    ForEachSystem([](ParticleSystem& system) { system.Play(false); });
    state = PlayState::Playing;
  }
  if (!looping && state == PlayState::Playing) {
    if (timer < duration) return;
    Stop();
  }
  if (state == PlayState::Fadeouting && timer >= duration + fadeout) {
    state = PlayState::Stopping;
    CallOnce(FinishEvent);
  }
}

void RGUIEffectControl::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("looping", looping);
  rows.Toggle("noScalable", noScalable);
  rows.Float("delay", delay);
  rows.Float("duration", duration);
  rows.Float("fadeout", fadeout);
}

}  // namespace Quorvel
