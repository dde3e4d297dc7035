#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/object.h"

namespace Engine {
class Animation;
class Animator;
class ParticleSystem;
class SceneObject;
}  // namespace Engine

namespace Velmora {

using namespace Engine;

/// Plays the particle systems, animators and clip-list animations below one object as one effect: they start after a
/// delay, stop after a duration unless the effect loops, and the end is reported once the fade-out has passed. The
/// timer runs on the game's time scaled by the playback speed, and counts from Play, the delay included.
///
/// The entity effect control and the classic one both stand on this; each says where its parts are and calls Advance
/// once a frame, after the updates.
class EffectPlayback {
 public:
  enum class PlayState : int32_t { Stopping = 0, Pending = 1, Playing = 2, Pausing = 3, Fadeouting = 4 };

  /// Stops a playing effect first, then waits for the delay. The timer goes on from where it was: Reset starts it over.
  void Play();
  void Pause();
  void Resume();
  /// Lets live particles finish; the fade-out callback hears it once.
  void Stop();
  /// Back to the start, without either callback. The parts are left as they are.
  void Reset();
  /// One step of the timer, after the frame's updates.
  void Advance(float deltaTime);

  /// Each replaces every listener of its event with this one callback.
  void WaitFinsh(std::function<void()> callback) { ReplaceWith(FinishEvent, std::move(callback)); }
  void WaitFadout(std::function<void()> callback) { ReplaceWith(FadeoutEvent, std::move(callback)); }

  PlayState State() const { return state; }
  float Timer() const { return timer; }
  bool IsLooping() const { return looping; }
  void SetLooping(bool value) { looping = value; }
  bool IsNoScalable() const { return noScalable; }
  bool IsPaused() const { return state == PlayState::Pausing; }
  bool IsStopped() const { return state == PlayState::Stopping; }
  float Duration() const { return duration; }
  void SetDuration(float value) { duration = value; }
  float Fadeout() const { return fadeout; }
  void SetFadeout(float value) { fadeout = value; }
  float PlaybackSpeed() const { return playbackSpeed; }
  /// Also gives every part the speed at once.
  void SetPlaybackSpeed(float value);

  bool looping = false;
  bool noScalable = false;
  float delay = 0;
  float duration = 5;
  float fadeout = 1;
  float playbackSpeed = 1;
  /// Raised once when the fade-out starts, then emptied; listeners are added and removed as on any event.
  Listeners<> FadeoutEvent;
  /// Raised once when the effect has finished, then emptied.
  Listeners<> FinishEvent;

 protected:
  ~EffectPlayback() = default;

  /// The object whose whole sub-tree, inactive objects included, holds the parts. Asked once, at their first use.
  virtual SceneObject* PartsRoot() = 0;
  /// Every setting back to its default, the parts forgotten, the callbacks dropped.
  void ClearPlayback();
  /// Both callbacks dropped, as at destruction.
  void DropCallbacks();

 private:
  static void ReplaceWith(Listeners<>& event, std::function<void()> callback);
  void Gather();
  void ApplySpeed(float speed);
  template <class Visit>
  void ForEachSystem(Visit&& visit);
  template <class Visit>
  void ForEachAnimator(Visit&& visit);
  template <class Visit>
  void ForEachAnimation(Visit&& visit);

  PlayState state = PlayState::Stopping;
  float timer = 0;
  bool gathered_ = false;
  std::vector<Ref<ParticleSystem>> particleSystems_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> animations_;
};

}  // namespace Velmora
