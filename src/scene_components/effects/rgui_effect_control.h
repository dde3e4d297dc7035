#pragma once

#include <functional>
#include <vector>

#include "entity/components/rgui_com.h"

namespace Engine {
class ParticleSystem;
}

namespace Quorvel {

struct EffectControlItem {
  static constexpr std::string_view kPoolName = "RGUIEffectControlComDataPool";

  bool looping = false;
  bool noScalable = false;
  float delay = 0;
  float duration = 5;
  float fadeout = 1;

  void Describe(RecordFields& f);
};

/// Plays every particle system below its node as one effect: it starts them after a delay, stops them after a
/// duration unless the effect loops, and reports the end once the fade-out has passed. The timer runs on the game's
/// time, scaled by the playback speed, and counts from Play, the delay included.
class RGUIEffectControl final : public RGUICom {
  ENGINE_OBJECT(RGUIEffectControl, RGUICom);

 public:
  enum class PlayState : int32_t { Stopping = 0, Pending = 1, Playing = 2, Pausing = 3, Fadeouting = 4 };

  RGUIEffectControl() { Release(); }

  /// Stops a playing effect first, then waits for the delay. The timer goes on from where it was: Reset starts it over.
  void Play();
  void Pause();
  void Resume();
  /// Lets live particles finish; the fade-out callback hears it once.
  void Stop();
  /// Back to the start, without either callback.
  void Reset();
  void WaitFinsh(std::function<void()> callback) { FinishEvent = std::move(callback); }

  float Duration() const { return duration; }
  void SetDuration(float value) { duration = value; }
  PlayState State() const { return state; }
  float Timer() const { return timer; }

  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override { Reset(); }
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnLateUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  bool looping = false;
  bool noScalable = false;
  float delay = 0;
  float duration = 5;
  float fadeout = 1;
  float playbackSpeed = 1;
  std::function<void()> FadeoutEvent;
  std::function<void()> FinishEvent;

 private:
  /// The particle systems of the node's whole sub-tree, inactive ones included, gathered once for this life.
  std::span<const Ref<ParticleSystem>> ParticleSystems();
  template <class Visit>
  void ForEachSystem(Visit&& visit);

  PlayState state = PlayState::Stopping;
  float timer = 0;
  bool collected_ = false;
  std::vector<Ref<ParticleSystem>> particleSystems_;
};

}  // namespace Quorvel
