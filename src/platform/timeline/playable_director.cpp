/*
 * Turns a timeline asset into a flat list of tracks with their targets already looked up, and
 * applies that list to the scene for one moment at a time. RebuildGraph makes the list, Apply
 * compares the clips with the present time, and OnUpdate moves the time and decides what happens
 * at the end. The list points into the asset's own tracks, so those must stay in place while a
 * graph exists. Signal listeners run in the midst of Apply and may change the director, so code
 * that follows them checks the graph or the state again.
 */
#include "platform/timeline/playable_director.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/assets/fields/fields.h"
#include "platform/media/audio_source.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"

namespace Engine {

struct PlayableDirector::Graph {
  struct Shown {
    Ref<SceneObject> object;
    bool wasActive;
  };
  struct Track {
    // Points into the asset's track vectors; the graph does not own it.
    TrackAsset* asset;
    Ref<Animator> animator;
    Ref<SceneObject> object;
    Ref<AudioSource> audio;
    int audioClip = -1;           ///< The clip that the audio source plays, -1 for none.
    std::vector<Shown> controls;  ///< Control tracks: one for each clip, null where the path finds nothing.
  };
  // The address of an element is the key of its overlay on the animator, so the vector may grow
  // only while the graph is built, before the first Apply.
  std::vector<Track> tracks;
  std::vector<Shown> shown;  ///< Everything that activation and control tracks may switch, as it was.
};

namespace {

// A binding may name an object or one of its components; both lead to the scene object, from which
// the track fetches the component it needs.
SceneObject* ObjectOf(Object* target) {
  if (auto* object = Cast<SceneObject>(target)) return object;
  if (auto* component = Cast<Component>(target)) return &component->GetObject();
  return nullptr;
}

bool AnyCovers(const TrackAsset& track, double time) {
  return std::ranges::any_of(track.clips, [time](const TimelineClip& clip) { return clip.Covers(time); });
}

}  // namespace

PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() = default;

// The old graph points into the old asset's tracks, so it is stopped before the asset changes.
// Setting the same asset again leaves a running play alone.
void PlayableDirector::SetPlayableAsset(TimelineAsset* asset) {
  if (asset == asset_.Get()) return;
  Stop();
  asset_ = asset;
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
  const auto found = std::ranges::find(bindings_, track, &Binding::track);
  return found == bindings_.end() ? nullptr : found->target.Get();
}

// Clearing a known track keeps its entry with a null target; clearing an unknown one adds nothing,
// so each track has at most one entry.
void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* target) {
  if (!track) return;
  const auto found = std::ranges::find(bindings_, track, &Binding::track);
  if (found != bindings_.end()) {
    found->target = target;
  } else if (target) {
    bindings_.push_back({track, target});
  }
}

double PlayableDirector::Duration() const { return asset_ ? asset_->Duration() : 0; }

// A negative speed is kept and plays backwards until OnUpdate stops the time at 0.
void PlayableDirector::SetRootSpeed(double speed) { rootSpeed_ = std::isfinite(speed) ? speed : 0; }

// There is no upper limit here: a time past the end is dealt with by Apply and the next OnUpdate.
// No track moves until one of them runs.
void PlayableDirector::SetTime(double seconds) { time_ = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0; }

void PlayableDirector::RebuildGraph() {
  // Tearing down first puts switched objects back, so that the states recorded below are those
  // from before any play. The time and the play state stay as they are.
  TearDownGraph();
  TimelineAsset* asset = asset_.Get();
  if (!asset) return;
  graph_ = std::make_unique<Graph>();
  // A muted group mutes what it holds.
  const auto build = [&](auto& self, std::vector<TrackAsset>& tracks) -> void {
    for (TrackAsset& track : tracks) {
      if (track.muted) continue;
      if (track.type == TrackType::Group) {
        self(self, track.children);
        continue;
      }
      Graph::Track& made = graph_->tracks.emplace_back(Graph::Track{&track, {}, {}, {}, -1, {}});
      SceneObject* bound = ObjectOf(GetGenericBinding(&track));
      made.object = bound;
      switch (track.type) {
        case TrackType::Animation:
          if (bound) made.animator = bound->GetComponent<Animator>();
          break;
        case TrackType::Activation:
          if (bound) graph_->shown.push_back({bound, bound->ActiveSelf()});
          break;
        case TrackType::Audio:
          if (bound) made.audio = bound->GetComponent<AudioSource>();
          break;
        case TrackType::Control:
          for (const TimelineClip& clip : track.clips) {
            Transform* found = clip.controlPath.empty() ? nullptr : GetTransform().Find(clip.controlPath);
            SceneObject* object = found ? &found->GetObject() : nullptr;
            // A clip without an object still gets an entry, because Apply pairs controls[i] with
            // clips[i].
            made.controls.push_back({object, object && object->ActiveSelf()});
            if (object) graph_->shown.push_back({object, object->ActiveSelf()});
          }
          break;
        case TrackType::Group:
        case TrackType::Signal: break;
      }
    }
  };
  // A lambda cannot call itself by name, so it is passed to itself for the nested groups.
  build(build, asset->tracks);
}

void PlayableDirector::TearDownGraph() {
  // The member is emptied before anything is switched, so a call that leads back here finds no
  // graph and returns.
  std::unique_ptr<Graph> graph = std::move(graph_);
  if (!graph) return;
  for (Graph::Track& track : graph->tracks) {
    // The overlay's key is this track's address, so it must be cleared before the graph is freed.
    if (Animator* animator = track.animator.Get()) animator->ClearOverlay(&track);
    if (AudioSource* audio = track.audio.Get(); audio && track.audioClip >= 0) audio->Stop();
  }
  // Last first, so that an object listed twice ends as it was before the first.
  for (auto it = graph->shown.rbegin(); it != graph->shown.rend(); ++it) {
    if (SceneObject* object = it->object.Get()) object->SetActive(it->wasActive);
  }
}

// Without a graph the play starts at initialTime, whatever SetTime said before. With one, left by
// Pause or Evaluate, it goes on from the present time.
void PlayableDirector::Play() {
  if (!asset_) return;
  if (!graph_) {
    RebuildGraph();
    time_ = std::max(initialTime, 0.0);
  }
  const bool wasPlaying = state_ == PlayState::Playing;
  state_ = PlayState::Playing;
  // Signals at `from` itself are left out, so it lies just below the present time: a marker at 0
  // passes when the play starts at 0.
  Apply(time_ - 1e-9);
  if (!wasPlaying) played_.Invoke();
}

void PlayableDirector::Play(TimelineAsset* asset) {
  SetPlayableAsset(asset);
  Play();
}

void PlayableDirector::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

// Unlike Play, this applies nothing at once and does not tell the Played listeners; without a
// graph it does nothing.
void PlayableDirector::Resume() {
  if (graph_) state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
  const bool hadGraph = graph_ != nullptr;
  state_ = PlayState::Paused;
  TearDownGraph();
  time_ = std::max(initialTime, 0.0);
  // Told last, when the state, graph and time are already reset, so a listener may start a new
  // play. A stop without a graph is silent.
  if (hadGraph) stopped_.Invoke();
}

void PlayableDirector::Evaluate() {
  if (!asset_) return;
  if (!graph_) RebuildGraph();
  // With `from` equal to the time, the range of signals is empty and none are told.
  Apply(time_);
}

void PlayableDirector::Apply(double from) {
  Graph* graph = graph_.get();
  if (!graph) return;
  // At the very end a held timeline shows its last frame, not what lies after it.
  const double duration = Duration();
  // Clips exclude their end: in a timeline of 5 seconds, a clip from 0 to 5 does not cover 5 but
  // does cover the number just below it. Signals below still use time_, so a marker at exactly 5
  // is told.
  const double time = duration > 0 && time_ >= duration ? std::nextafter(duration, 0.0) : time_;
  std::vector<Animator::OverlayClip> overlay;
  for (Graph::Track& track : graph->tracks) {
    const TrackAsset& asset = *track.asset;
    switch (asset.type) {
      case TrackType::Animation: {
        Animator* animator = track.animator.Get();
        if (!animator) break;
        overlay.clear();
        for (const TimelineClip& clip : asset.clips) {
          auto* motion = Cast<AnimationClip>(clip.asset.Get());
          if (motion && clip.Covers(time)) {
            overlay.push_back({motion, static_cast<float>(clip.LocalTime(time)), clip.WeightAt(time)});
          }
        }
        // With no clip at this time, the animator's own play shows again.
        if (overlay.empty()) {
          animator->ClearOverlay(&track);
        } else {
          animator->SetOverlay(&track, overlay);
        }
        break;
      }
      case TrackType::Activation:
        if (SceneObject* object = track.object.Get()) object->SetActive(AnyCovers(asset, time));
        break;
      case TrackType::Control:
        for (size_t i = 0; i < track.controls.size(); ++i) {
          if (SceneObject* object = track.controls[i].object.Get()) object->SetActive(asset.clips[i].Covers(time));
        }
        break;
      case TrackType::Audio: {
        AudioSource* audio = track.audio.Get();
        if (!audio) break;
        // Where clips overlap, the first in the list wins.
        int playing = -1;
        for (size_t i = 0; i < asset.clips.size() && playing < 0; ++i) {
          if (asset.clips[i].Covers(time)) playing = static_cast<int>(i);
        }
        // The source is started or stopped only when the clip changes; within a clip it plays on
        // by itself and is not set to the timeline's time again.
        if (playing == track.audioClip) break;
        if (track.audioClip >= 0) audio->Stop();
        track.audioClip = playing;
        if (playing < 0) break;
        const TimelineClip& clip = asset.clips[playing];
        audio->SetClip(Cast<AudioClip>(clip.asset.Get()));
        audio->SetTime(static_cast<float>(clip.LocalTime(time)));
        audio->Play();
        break;
      }
      case TrackType::Group:
      case TrackType::Signal: break;
    }
  }
  // Signals last: a listener may stop, rebuild or destroy the director.
  if (time_ <= from) return;
  // Tells after each listener whether the director still exists. It is tested before graph_, which
  // is a member and must not be read once the director is gone.
  const Ref<PlayableDirector> self(this);
  for (size_t t = 0; t < graph->tracks.size(); ++t) {
    const TrackAsset& asset = *graph->tracks[t].asset;
    if (asset.type != TrackType::Signal) continue;
    for (const SignalMarker& marker : asset.markers) {
      // Going from 1.0 to 1.5 tells a marker at 1.5 now, and the next step, which starts from 1.5,
      // does not repeat it. Markers are told in track and list order, not sorted by time.
      if (marker.time > from && marker.time <= time_) onSignal_.Invoke(marker);
      if (!self || graph_.get() != graph) return;
    }
  }
}

void PlayableDirector::OnUpdate() {
  if (state_ != PlayState::Playing || !graph_ || timeUpdateMode == DirectorUpdateMode::Manual) return;
  // DSPClock runs on the unscaled time too.
  const double delta = timeUpdateMode == DirectorUpdateMode::GameTime ? Time::DeltaTime() : Time::UnscaledDeltaTime();
  const double from = time_;
  const double duration = Duration();
  time_ += delta * rootSpeed_;
  if (time_ < 0) time_ = 0;
  if (time_ >= duration) {
    switch (extrapolationMode) {
      // The state stays Playing, but later updates start and end at the duration, so the end's
      // signals are not told again.
      case DirectorWrapMode::Hold: time_ = duration; break;
      case DirectorWrapMode::Loop:
        if (duration > 0) {
          // The signals up to the end pass first, then the new loop starts from its beginning.
          const double wrapped = std::fmod(time_, duration);
          time_ = duration;
          const Graph* graph = graph_.get();
          Apply(from);
          if (graph_.get() != graph) return;
          time_ = wrapped;
          Apply(-1e-9);
          return;
        }
        // A timeline without length stays at 0, as fmod by 0 would give no number.
        time_ = 0;
        break;
      case DirectorWrapMode::None:
        time_ = duration;
        Apply(from);
        // A listener may have paused or stopped the play during Apply; then it is not stopped
        // again here.
        if (state_ == PlayState::Playing) Stop();
        return;
    }
  }
  Apply(from);
}

void PlayableDirector::OnEnable() {
  if (playOnAwake && asset_ && state_ != PlayState::Playing) Play();
}

void PlayableDirector::OnDisable() { Stop(); }

// Puts the objects back without telling the Stopped listeners.
void PlayableDirector::OnDestroy() { TearDownGraph(); }

// Reads and writes in the same order. The asset comes before the bindings because their indices
// count its outputs: with outputs 0 and 2 bound, the stored lists are 0, 2 and their two targets.
void PlayableDirector::Describe(Fields& f) {
  f.Field("playableAsset", asset_);
  f.Enum("timeUpdateMode", timeUpdateMode, {"DSPClock", "GameTime", "UnscaledGameTime", "Manual"});
  f.Enum("extrapolationMode", extrapolationMode, {"Hold", "Loop", "None"});
  f.Field("playOnAwake", playOnAwake);
  f.Field("initialTime", initialTime);
  // Bindings by output index, so that a stored director names its tracks without pointers.
  std::vector<int32_t> outputs;
  std::vector<Ref<Object>> targets;
  if (!f.IsReading() && asset_) {
    const std::vector<PlayableBinding> list = asset_->Outputs();
    for (size_t i = 0; i < list.size(); ++i) {
      if (Object* target = GetGenericBinding(list[i].sourceObject)) {
        outputs.push_back(static_cast<int32_t>(i));
        targets.emplace_back(target);
      }
    }
  }
  f.Field("bindingOutputs", outputs);
  f.Field("bindingTargets", targets);
  if (!f.IsReading()) return;
  // Cleared before the checks, so a failed read leaves no bindings from before.
  bindings_.clear();
  if (outputs.size() != targets.size()) return f.Fail("binding outputs and targets differ in number");
  if (!asset_) return;
  const std::vector<PlayableBinding> list = asset_->Outputs();
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i] < 0 || static_cast<size_t>(outputs[i]) >= list.size()) return f.Fail("a binding names no output");
    SetGenericBinding(list[outputs[i]].sourceObject, targets[i].Get());
  }
}

}  // namespace Engine
