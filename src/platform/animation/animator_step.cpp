// How an animator moves on in a frame: requests, clocks, events, transitions, then the pose.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/animator_run.h"
#include "platform/animation/prefetch_list.h"

namespace Engine {
namespace {

using Layer = Animator::Run::Layer;
using State = Animator::Run::State;

// Seconds turned into a share of the state's length: half a second at speed 2 in a clip of 4
// seconds adds 0.25. A negative speed turns the clock back.
float Advance(const State& state, float deltaTime) { return deltaTime * state.definition->speed / StateLength(state); }

}  // namespace

// Returns true only when the animator is culled completely. The run is built or refreshed first,
// because layers and pose hang on it; the pose comes last, from where all the layers then stand.
// Without a controller only the overlays are posed.
bool Animator::Step(float deltaTime) {
  RuntimeAnimatorController* controller = controller_.Get();
  if (!controller) {
    if (overlays_.empty()) return false;
    if (!overlayPose_) overlayPose_ = std::make_unique<AnimatedPose>(GetTransform());
    PoseOverlays(*overlayPose_);
    overlayPose_->Apply(true);
    return false;
  }
  if (!run_ || run_->definition != controller->Definition()) Build();
  if (!run_) return false;
  if (run_->overrideVersion != controller->OverrideVersion()) ResolveClips();

  // Out of sight without complete culling, clocks, events and behaviours still run and just the
  // pose is left out.
  const bool isSeen = cullingMode == AnimatorCullingMode::AlwaysAnimate || run_->pose->IsAnyRendererVisible();
  if (!isSeen && cullingMode == AnimatorCullingMode::CullCompletely) return true;
  // Held for the rest of the step, whose behaviours and listeners may disable or destroy this animator. Nothing
  // before calls out, so a culled animator is spared the hold, which in a process with threads is an atomic count.
  const std::shared_ptr<Run> run = run_;

  const Ref<Animator> self(this);
  for (int layer = 0; layer < static_cast<int>(run->layers.size()); ++layer) {
    // The animator's speed scales fades as well, whereas a state's own speed scales just its
    // clock.
    StepLayer(layer, deltaTime * speed, false);
    if (!self || run_ != run) return false;
  }
  if (isSeen) Pose();
  return false;
}

void Animator::PrefetchSelf() const {
  __builtin_prefetch(this);   // Its handle, for the step's own Ref.
  __builtin_prefetch(&run_);  // With the controller, the clocks and the culling.
}

// Follows run_, the layers and the pose to find the addresses, so it reads those itself. Without a
// run only the handle's slot is listed.
void Animator::NoteNextReads(PrefetchList& list) const {
  list.Clear();
  list.Note(&Detail::slots[GetHandle().index], sizeof(Detail::Slot));  // What the step's own Ref reads.
  const Run* run = run_.get();
  if (!run) return;
  list.Note(run, sizeof(Run));
  list.Note(run->layers.data(), run->layers.size() * sizeof(Run::Layer));
  for (const Run::Layer& layer : run->layers) list.Note(layer.states.data(), layer.states.size() * sizeof(Run::State));
  list.Note(run->pose.get(), sizeof(AnimatedPose));
  run->pose->NoteReads(list);
}

void Animator::Update(float deltaTime) { Step(deltaTime); }

// Samples each layer's current state in full, then the incoming one over it by the fade's share.
// Clocks are normalised, so 1.25 in a clip of 2 seconds is passed on as 2.5 seconds.
void Animator::Pose() {
  Run& run = *run_;
  AnimatedPose& pose = *run.pose;
  for (size_t i = 0; i < run.layers.size(); ++i) {
    const Layer& layer = run.layers[i];
    const float weight = i == 0 ? 1.f : layer.weight;
    if (weight <= 0 || layer.current < 0) continue;
    pose.BeginLayer(layer.definition->blendingMode == AnimatorLayerBlendingMode::Additive);
    const State& current = layer.states[layer.current];
    if (current.clip >= 0) pose.Sample(current.clip, layer.currentTime * StateLength(current), 1);
    if (layer.next >= 0) {
      const State& next = layer.states[layer.next];
      // A fade of no length counts as finished, which also avoids dividing by zero.
      const float share = layer.fadeDuration > 0 ? std::min(layer.fadeElapsed / layer.fadeDuration, 1.f) : 1.f;
      if (next.clip >= 0) pose.Sample(next.clip, layer.nextTime * StateLength(next), share);
    }
    pose.EndLayer(weight);
  }
  PoseOverlays(pose);
  pose.Apply();
}

void Animator::PoseOverlays(AnimatedPose& pose) {
  for (const Overlay& overlay : overlays_) {
    float total = 0;
    bool began = false;
    for (const OverlayClip& each : overlay.clips) {
      AnimationClip* clip = each.clip.Get();
      if (!clip || each.weight <= 0) continue;
      // The first clip that can play opens the layer, so an overlay with none neither begins nor
      // ends one.
      if (!std::exchange(began, true)) pose.BeginLayer(false);
      // Weights of 0.5, 0.25 and 0.25 give shares of 1, a third and a quarter.
      total += each.weight;
      // The first is taken whole, and each later one by its share of what has been summed so far.
      pose.Sample(pose.Bind(*clip), each.seconds, total > 0 ? each.weight / total : 0);
    }
    if (began) pose.EndLayer(std::min(total, 1.f));
  }
}

// The time given to the behaviours depends on whether the state is l.next, so the caller has to
// set the index and its clock first. The local run keeps the state alive if a behaviour replaces
// run_.
void Animator::Enter(int layer, int state) {
  const std::shared_ptr<Run> run = run_;
  const Layer& l = run->layers[layer];
  const State& s = l.states[state];
  const AnimatorStateInfo info = InfoOf(s, state == l.next ? l.nextTime : l.currentTime);
  for (StateMachineBehaviour* behaviour : s.behaviours) {
    if (run_ != run) return;
    if (!behaviour->IsDestroyed()) Guarded([&] { behaviour->OnStateEnter(*this, info, layer); });
  }
}

void Animator::Exit(int layer, int state) {
  const std::shared_ptr<Run> run = run_;
  const Layer& l = run->layers[layer];
  const State& s = l.states[state];
  const AnimatorStateInfo info = InfoOf(s, state == l.next ? l.nextTime : l.currentTime);
  for (StateMachineBehaviour* behaviour : s.behaviours) {
    if (run_ != run) return;
    if (!behaviour->IsDestroyed()) Guarded([&] { behaviour->OnStateExit(*this, info, layer); });
  }
}

// Fires events later than the old time and no later than the new one, so an event on the border of
// two steps fires once. Standing still or running backwards fires none.
void Animator::FireEvents(int layer, int state, float from, float to) {
  const std::shared_ptr<Run> run = run_;
  const State& s = run->layers[layer].states[state];
  const AnimationClip* clip = s.motion.Get();
  if (!clip || clip->Events().empty() || onEvent_.Empty() || !(to > from)) return;
  const float length = clip->Length();
  if (!(length > 0)) return;
  const AnimatorStateInfo info = InfoOf(s, to);
  // Seconds into the state; a clip that loops meets its events again in every loop, at most a few per step.
  const float start = from * length;
  const float end = to * length;
  // In a looping clip of 2 seconds, a step from 0.9 to 1.1 spans 1.8 to 2.2 seconds, loops 0 and
  // 1, so an event at 0.1 fires at 2.1. No more than five loops are gone through.
  const float firstLoop = clip->IsLooping() ? std::floor(start / length) : 0;
  const float lastLoop = clip->IsLooping() ? std::min(std::floor(end / length), firstLoop + 4) : 0;
  for (float loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const AnimationEvent& event : clip->Events()) {
      const float at = loop * length + event.time;
      // An event at time 0 would fail the strict comparison when the state starts at 0, hence the
      // extra case.
      const bool isPassed = (at > start || (from == 0 && at == 0)) && at <= end;
      if (!isPassed) continue;
      onEvent_.InvokeGuarded(event, info);
      if (run_ != run) return;
    }
  }
}

// Changes nothing; triggers are spent in Take. A transition with neither conditions nor an exit
// time is never taken.
bool Animator::Holds(const AnimatorStateTransition& transition, int layer, float from, float to) {
  if (transition.conditions.empty() && !transition.hasExitTime) return false;
  if (transition.hasExitTime) {
    const Layer& l = run_->layers[layer];
    const float exit = transition.exitTime;
    const bool loops = l.states[l.current].motion && l.states[l.current].motion->IsLooping();
    // Below 1 in a loop, the exit time comes round again in every loop; otherwise it stays met once reached.
    const bool isMet = exit < 1 && loops ? std::floor(to - exit) > std::floor(from - exit) : to >= exit;
    // With an exit time of 0.75 in a looping clip, a step from 1.7 to 1.8 meets it, as floor(1.05)
    // exceeds floor(0.95), but one from 1.8 to 1.9 does not. Conditions that fail at that moment
    // have to wait for the next loop.
    if (!isMet) return false;
  }
  for (const AnimatorCondition& condition : transition.conditions) {
    const Run::Parameter* parameter = run_->Find(AnimatorNameHash(condition.parameter));
    if (!parameter) return false;
    const float value = parameter->value;
    bool holds = false;
    switch (condition.mode) {
      case AnimatorConditionMode::If: holds = value != 0; break;
      case AnimatorConditionMode::IfNot: holds = value == 0; break;
      case AnimatorConditionMode::Greater: holds = value > condition.threshold; break;
      case AnimatorConditionMode::Less: holds = value < condition.threshold; break;
      case AnimatorConditionMode::Equals: holds = value == condition.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = value != condition.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Only files a request, which the next StepLayer call carries out. Needs a current state, on which
// a relative fade is measured.
void Animator::Take(const AnimatorStateTransition& transition, int layer) {
  Layer& l = run_->layers[layer];
  // Each trigger that the transition asked for is spent on it.
  for (const AnimatorCondition& condition : transition.conditions) {
    Run::Parameter* parameter = run_->Find(AnimatorNameHash(condition.parameter));
    if (parameter && parameter->type == AnimatorControllerParameterType::Trigger) parameter->value = 0;
  }
  for (size_t i = 0; i < l.states.size(); ++i) {
    if (l.states[i].definition->name != transition.destination) continue;
    l.pending = static_cast<int>(i);
    l.pendingTime = transition.offset;
    // A share of 0.25 in a clip of 4 seconds at speed 2 makes 0.25 * 4 / 2 = 0.5 seconds. The
    // lower bound keeps speed 0 from dividing by zero.
    l.pendingFade = transition.hasFixedDuration ? transition.duration
                                                : transition.duration * StateLength(l.states[l.current]) /
                                                      std::max(std::abs(l.states[l.current].definition->speed), 1e-6f);
    return;
  }
}

// Carries out a pending request, moves the clocks, fires events, updates behaviours, then either
// ends a fade or looks for a transition. Calls out may replace run_, so isGone is asked before
// going on after them; l stays valid because the local run holds the layers.
void Animator::StepLayer(int layer, float deltaTime, bool isFollowUp) {
  const std::shared_ptr<Run> run = run_;
  const auto isGone = [&] { return run_ != run; };
  Layer* l = &run->layers[layer];

  if (l->pending >= 0) {
    const int target = std::exchange(l->pending, -1);
    float time = l->pendingTime;
    const float fade = l->pendingFade;
    const bool keeps = time == kKeepTime;
    // A request without a time takes over the current clock only if it names the current state and
    // no fade is under way.
    if (keeps) time = target == l->current && l->next < 0 ? l->currentTime : 0;
    if (fade <= 0 || l->current < 0) {
      if (l->next >= 0) Exit(layer, std::exchange(l->next, -1));
      if (isGone()) return;
      // Asking for the current state with neither time nor fade ends a fade in progress, but does
      // not restart the state.
      if (target != l->current || !keeps) {
        if (l->current >= 0) Exit(layer, l->current);
        if (isGone()) return;
        l->current = target;
        l->currentTime = time;
        Enter(layer, target);
        if (isGone()) return;
      }
    } else {
      // A new fade drops the state that was coming in and starts again from the current one.
      if (l->next >= 0) Exit(layer, l->next);
      if (isGone()) return;
      l->next = target;
      l->nextTime = time;
      l->fadeElapsed = 0;
      l->fadeDuration = fade;
      Enter(layer, target);
      if (isGone()) return;
    }
    l->pendingTime = 0;
    l->pendingFade = 0;
    deltaTime = 0;  // A state that starts in this step shows its first frame.
  }
  if (l->current < 0) return;

  // Kept from before the clock moves, for the events and again for the exit times below.
  const float from = l->currentTime;
  l->currentTime += Advance(l->states[l->current], deltaTime);
  FireEvents(layer, l->current, from, l->currentTime);
  if (isGone()) return;
  float nextFrom = l->nextTime;
  if (l->next >= 0) {
    l->nextTime += Advance(l->states[l->next], deltaTime);
    // The absolute value lets a fade finish when the animator runs backwards.
    l->fadeElapsed += std::abs(deltaTime);
    FireEvents(layer, l->next, nextFrom, l->nextTime);
    if (isGone()) return;
  }

  for (const int state : {l->current, l->next}) {
    if (state < 0) continue;
    const AnimatorStateInfo info = InfoOf(l->states[state], state == l->current ? l->currentTime : l->nextTime);
    for (StateMachineBehaviour* behaviour : l->states[state].behaviours) {
      if (!behaviour->IsDestroyed()) Guarded([&] { behaviour->OnStateUpdate(*this, info, layer); });
      if (isGone()) return;
    }
  }

  if (l->next >= 0) {
    // No transition is tested during a fade, so only a request can interrupt one.
    if (l->fadeElapsed < l->fadeDuration) return;
    const int done = l->current;
    l->current = std::exchange(l->next, -1);
    // The incoming state keeps its clock and plays on without a jump.
    l->currentTime = l->nextTime;
    Exit(layer, done);
    return;
  }

  const AnimatorControllerLayer& definition = *l->definition;
  const AnimatorState& state = *l->states[l->current].definition;
  const auto tryTake = [&](const AnimatorStateTransition& transition, bool isFromAny) {
    // From any state, but not into the same state again and again.
    if (isFromAny && transition.destination == state.name) return false;
    if (!Holds(transition, layer, from, l->currentTime)) return false;
    Take(transition, layer);
    return true;
  };
  // Transitions from any state go before the state's own, and the first that holds wins. One found
  // in the follow-up call stays pending until the next step.
  bool taken = false;
  for (size_t i = 0; !taken && i < definition.anyStateTransitions.size(); ++i) {
    taken = tryTake(definition.anyStateTransitions[i], true);
  }
  for (size_t i = 0; !taken && i < state.transitions.size(); ++i) taken = tryTake(state.transitions[i], false);
  // The transition starts at once, so that state info in this frame already shows it; only once, so that
  // transitions whose conditions all hold cannot chase each other round within one step.
  if (taken && !isFollowUp) StepLayer(layer, 0, true);
}

}  // namespace Engine
