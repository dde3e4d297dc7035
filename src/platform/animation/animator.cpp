/*
 * Builds the run, an animator's own playing copy of its controller, and answers questions about
 * it. Enabling the animator or giving it a controller leads to Build, which makes parameters,
 * layers, states and behaviour copies from the shared definition; ResolveClips then binds each
 * state's clip to the pose. Parameter setters write into the run and the getters read it, with
 * empty or zero answers while there is none. Play and the cross-fades only leave a pending state
 * on a layer for a step to take up. TearDownRun ends the run and its behaviour copies together,
 * since the states point at those copies.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator_run.h"
#include "platform/assets/fields/binary_fields.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"

namespace Engine {
// Either form matches: state "Run" on layer "Base" answers to both "Run" and "Base.Run".
bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int32_t hash = AnimatorNameHash(name);
  return hash == fullPathHash || hash == shortNameHash;
}

// Defined here, where AnimatedPose is a complete type; the header only declares it, and the
// unique_ptr member needs the whole type.
Animator::Animator() = default;
Animator::~Animator() { TearDownRun(); }

void Animator::SetRuntimeController(RuntimeAnimatorController* controller) {
  // Setting the same controller again does not restart its states. Without a run it goes on, so
  // that a controller set earlier gets another chance to be built.
  if (controller_ == controller && (run_ || !controller)) return;
  controller_ = controller;
  TearDownRun();
  // An inactive animator is left without a run, which makes OnEnable build one later, whatever
  // keepAnimatorStateOnDisable says.
  if (controller && IsActiveAndEnabled()) Build();
}

bool Animator::IsInitialized() const { return run_ && run_->definition && controller_; }

void Animator::TearDownRun() {
  // The member list is emptied before the first copy is destroyed, so code that runs during the
  // destruction finds no dying behaviours in it.
  for (StateMachineBehaviour* behaviour : std::exchange(behaviours_, {})) DestroyImmediate(behaviour);
  run_.reset();
}

void Animator::Build() {
  // The old run goes first, even when there turns out to be no controller or definition; the
  // animator then has no run at all.
  TearDownRun();
  RuntimeAnimatorController* controller = controller_.Get();
  if (!controller || !controller->Definition()) return;
  run_ = std::allocate_shared<Run>(ObjectHeap::Allocator<Run>{});
  Run& run = *run_;
  run.definition = controller->Definition();
  run.overrideVersion = controller->OverrideVersion();
  run.pose = std::make_unique<AnimatedPose>(GetTransform());
  for (const AnimatorControllerParameter& each : run.definition->parameters) {
    // Every type is kept as one float: a bool is 1 or 0, and a trigger starts unset at 0.
    float value = 0;
    switch (each.type) {
      case AnimatorControllerParameterType::Float: value = each.defaultFloat; break;
      case AnimatorControllerParameterType::Int: value = static_cast<float>(each.defaultInt); break;
      case AnimatorControllerParameterType::Bool: value = each.defaultBool ? 1.f : 0.f; break;
      case AnimatorControllerParameterType::Trigger: break;
    }
    run.parameters.push_back({each.NameHash(), each.type, value});
  }
  for (const AnimatorControllerLayer& definition : run.definition->layers) {
    Run::Layer& layer = run.layers.emplace_back();
    // Layers and states point into the definition rather than copy it, so its lists must stay in
    // place for as long as the run lives.
    layer.definition = &definition;
    // The new layer is already counted, so a size of 1 means the first layer: it starts at full
    // weight whatever its default says.
    layer.weight = run.layers.size() == 1 ? 1.f : definition.defaultWeight;
    for (const AnimatorState& state : definition.states) {
      Run::State& made = layer.states.emplace_back();
      made.definition = &state;
      made.fullPathHash = AnimatorNameHash(definition.name + "." + state.name);
      made.shortNameHash = AnimatorNameHash(state.name);
      made.tagHash = AnimatorNameHash(state.tag);
      for (StateMachineBehaviour* prototype : state.behaviours) {
        // A copy of the stored fields: run-time fields of one animator stay its own.
        auto* copy = static_cast<StateMachineBehaviour*>(prototype->GetType().create());
        if (!copy) continue;
        // The copy is made by writing the prototype's fields to memory and reading them back
        // through the same Describe, so a field that Describe leaves out keeps the value the new
        // object was created with.
        ByteWriter out;
        BinaryFieldWriter writer(out);
        prototype->Describe(writer);
        ByteReader in(out.View());
        BinaryFieldReader reader(in);
        copy->Describe(reader);
        made.behaviours.push_back(copy);
        // The state's list says which behaviours belong to it, while this one is what TearDownRun
        // destroys; a copy missing here would outlive the run.
        behaviours_.push_back(copy);
      }
    }
    int first = 0;
    for (size_t i = 0; i < layer.states.size(); ++i) {
      // State 0 stands in when no state has the default name. The search does not stop at a match,
      // so the last of several states with that name wins.
      if (layer.states[i].definition->name == definition.defaultState) first = static_cast<int>(i);
    }
    if (!layer.states.empty()) layer.pending = first;
  }
  // Comes last, as it needs the pose and every layer's states in place.
  ResolveClips();
}

// Needs both a run and a controller. It asks the controller which clip stands for each state's
// motion, and notes the override version that the answers belong to.
void Animator::ResolveClips() {
  Run& run = *run_;
  const RuntimeAnimatorController* controller = controller_.Get();
  run.overrideVersion = controller->OverrideVersion();
  for (Run::Layer& layer : run.layers) {
    for (Run::State& state : layer.states) {
      AnimationClip* clip = controller->Resolve(state.definition->motion.Get());
      state.motion = clip;
      // Clip -1 marks a state without motion, which has nothing bound in the pose.
      state.clip = clip ? run.pose->Bind(*clip) : -1;
    }
  }
}

void Animator::Rebind() {
  if (controller_) Build();
}

std::span<const AnimatorControllerParameter> Animator::Parameters() const {
  if (!run_) return {};
  return run_->definition->parameters;
}

namespace {

const char* TypeName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Int: return "integer";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

namespace {

// The one gate for all parameter setters: gives the parameter only if both hash and type match,
// otherwise null, which the setters take as nothing to do.
Animator::Run::Parameter* Writable(const Animator& animator, Animator::Run* run, int32_t nameHash,
                                   AnimatorControllerParameterType type) {
  Animator::Run::Parameter* parameter = run ? run->Find(nameHash) : nullptr;
  if (parameter && parameter->type == type) return parameter;
  // An animator without a controller is quietly left alone, as scripts set parameters before one arrives.
  if (run) {
    Log::Warning("Animator {}: it has no {} parameter of hash {}", animator.Name(), TypeName(type), nameHash);
  }
  return nullptr;
}

}  // namespace

float Animator::GetFloat(int32_t nameHash) const {
  const Run::Parameter* parameter = run_ ? run_->Find(nameHash) : nullptr;
  // A missing parameter or one of another type reads as 0 without a warning, unlike in the
  // setters.
  return parameter && parameter->type == AnimatorControllerParameterType::Float ? parameter->value : 0;
}

int32_t Animator::GetInteger(int32_t nameHash) const {
  const Run::Parameter* parameter = run_ ? run_->Find(nameHash) : nullptr;
  return parameter && parameter->type == AnimatorControllerParameterType::Int ? static_cast<int32_t>(parameter->value)
                                                                              : 0;
}

bool Animator::GetBool(int32_t nameHash) const {
  const Run::Parameter* parameter = run_ ? run_->Find(nameHash) : nullptr;
  // A trigger can be read as a bool, though SetBool does not write one, since Writable wants the
  // exact type.
  return parameter &&
         (parameter->type == AnimatorControllerParameterType::Bool ||
          parameter->type == AnimatorControllerParameterType::Trigger) &&
         parameter->value != 0;
}

void Animator::SetFloat(int32_t nameHash, float value) {
  if (Run::Parameter* parameter = Writable(*this, run_.get(), nameHash, AnimatorControllerParameterType::Float))
    parameter->value = value;
}

void Animator::SetInteger(int32_t nameHash, int32_t value) {
  if (Run::Parameter* parameter = Writable(*this, run_.get(), nameHash, AnimatorControllerParameterType::Int)) {
    parameter->value = static_cast<float>(value);
  }
}

void Animator::SetBool(int32_t nameHash, bool value) {
  if (Run::Parameter* parameter = Writable(*this, run_.get(), nameHash, AnimatorControllerParameterType::Bool)) {
    parameter->value = value ? 1.f : 0.f;
  }
}

void Animator::SetTrigger(int32_t nameHash) {
  if (Run::Parameter* parameter = Writable(*this, run_.get(), nameHash, AnimatorControllerParameterType::Trigger))
    parameter->value = 1;
}

void Animator::ResetTrigger(int32_t nameHash) {
  if (Run::Parameter* parameter = Writable(*this, run_.get(), nameHash, AnimatorControllerParameterType::Trigger))
    parameter->value = 0;
}

int Animator::LayerCount() const { return run_ ? static_cast<int>(run_->layers.size()) : 0; }

std::string_view Animator::LayerName(int layer) const {
  // The view points at the name in the definition, so it must not be kept beyond the run.
  return layer >= 0 && layer < LayerCount() ? std::string_view(run_->layers[layer].definition->name) : "";
}

int Animator::GetLayerIndex(std::string_view name) const {
  for (int i = 0; i < LayerCount(); ++i) {
    if (run_->layers[i].definition->name == name) return i;
  }
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? run_->layers[layer].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Lasts until the next Build, which puts the default weights back.
  if (layer >= 0 && layer < LayerCount()) run_->layers[layer].weight = std::clamp(weight, 0.f, 1.f);
}

AnimatorStateInfo InfoOf(const Animator::Run::State& state, float normalizedTime) {
  AnimatorStateInfo info;
  info.fullPathHash = state.fullPathHash;
  info.shortNameHash = state.shortNameHash;
  info.tagHash = state.tagHash;
  info.speed = state.definition->speed;
  const float speed = std::abs(info.speed);
  // The sign of the speed does not matter, and a speed of 0 counts as 1 to avoid dividing by zero.
  // A state 2 seconds long gives 1 at speed 2 or -2, and 2 at speed 0.
  info.length = StateLength(state) / (speed > 0 ? speed : 1.f);
  info.normalizedTime = normalizedTime;
  info.loop = state.motion && state.motion->IsLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const Run::Layer& l = run_->layers[layer];
  // No state is current before the first step, so the pending one is shown at time 0, whatever
  // start time was asked for.
  if (l.current < 0) return l.pending >= 0 ? InfoOf(l.states[l.pending], 0) : AnimatorStateInfo{};
  return InfoOf(l.states[l.current], l.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const Run::Layer& l = run_->layers[layer];
  return l.next >= 0 ? InfoOf(l.states[l.next], l.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && run_->layers[layer].next >= 0;
}

namespace {

std::vector<AnimatorClipInfo> ClipInfo(const Animator::Run::Layer& layer, int state, float weight) {
  std::vector<AnimatorClipInfo> infos;
  // Gives at most one entry; a state of -1 or one without a clip leaves the list empty.
  if (state >= 0 && layer.states[state].motion) infos.push_back({layer.states[state].motion, weight});
  return infos;
}

// How far the next state has taken over: 0.1 of a 0.4 second fade gives 0.25, which leaves the
// current state 0.75. A fade without duration counts as complete, and no next state gives 0.
float FadeShare(const Animator::Run::Layer& layer) {
  if (layer.next < 0) return 0;
  return layer.fadeDuration > 0 ? std::min(layer.fadeElapsed / layer.fadeDuration, 1.f) : 1.f;
}

}  // namespace

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const Run::Layer& l = run_->layers[layer];
  if (l.current < 0) return ClipInfo(l, l.pending, 1);
  return ClipInfo(l, l.current, 1 - FadeShare(l));
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const Run::Layer& l = run_->layers[layer];
  return ClipInfo(l, l.next, FadeShare(l));
}

namespace {

// Takes the first state in the layer's order that has this hash as its full path or its short
// name, or -1.
int FindState(const Animator::Run::Layer& layer, int32_t hash) {
  for (size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].fullPathHash == hash || layer.states[i].shortNameHash == hash) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool Animator::HasState(int layer, int32_t stateHash) const {
  if (layer == -1) {
    for (int i = 0; i < LayerCount(); ++i) {
      if (FindState(run_->layers[i], stateHash) >= 0) return true;
    }
    return false;
  }
  // Reached with any layer but -1, so other negative numbers simply give false.
  return layer >= 0 && layer < LayerCount() && FindState(run_->layers[layer], stateHash) >= 0;
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
  // A cross-fade of no duration, so both ways of changing state share one search and one pending
  // slot.
  CrossFadeInFixedTime(stateHash, 0, layer, normalizedTime);
}

void Animator::CrossFade(int32_t stateHash, float normalizedDuration, int layer, float normalizedTime) {
  float seconds = 0;
  const int found = layer >= 0 ? layer : 0;
  if (found < LayerCount()) {
    const Run::Layer& l = run_->layers[found];
    // InfoOf already accounts for the state's speed, so a share of 0.25 of a state that takes 2
    // seconds becomes 0.5 seconds. With no current state there is nothing to fade from and the
    // duration stays 0.
    if (l.current >= 0) seconds = normalizedDuration * InfoOf(l.states[l.current], 0).length;
  }
  CrossFadeInFixedTime(stateHash, seconds, layer, normalizedTime);
}

void Animator::CrossFadeInFixedTime(int32_t stateHash, float seconds, int layer, float normalizedTime) {
  if (!run_) return;
  for (int i = 0; i < LayerCount(); ++i) {
    // Any negative layer means all are searched in order, and the first that has the state ends
    // the search.
    if (layer >= 0 && i != layer) continue;
    Run::Layer& l = run_->layers[i];
    const int state = FindState(l, stateHash);
    if (state < 0) continue;
    // Only the request is noted here. Another one for the same layer before it is taken up
    // replaces this one whole: state, time and fade.
    l.pending = state;
    l.pendingTime = normalizedTime;
    l.pendingFade = std::max(seconds, 0.f);
    return;
  }
  Log::Warning("Animator {}: no state with hash {} on layer {}", Name(), stateHash, layer);
}

std::optional<float> Animator::AnimatedFloat(std::string_view path, std::string_view property) const {
  return run_ ? run_->pose->FloatValue(path, property) : std::nullopt;
}

// Covers the settings alone. Parameter values and playing states belong to the run, which OnEnable
// builds from the controller.
void Animator::Describe(Fields& f) {
  f.Field("controller", controller_);
  f.Field("avatar", avatar_);
  f.Field("speed", speed);
  f.Enum("updateMode", updateMode, {"Normal", "AnimatePhysics", "UnscaledTime"});
  f.Enum("cullingMode", cullingMode, {"AlwaysAnimate", "CullUpdateTransforms", "CullCompletely"});
  f.Field("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
}

void Animator::SetOverlay(const void* owner, std::span<const OverlayClip> clips) {
  // The owner's address is only a key. An owner already listed keeps its place among the overlays
  // when its clips change, and a new one goes to the end.
  auto found = std::ranges::find(overlays_, owner, &Overlay::owner);
  if (found == overlays_.end()) found = overlays_.insert(overlays_.end(), Overlay{owner, {}});
  found->clips.assign(clips.begin(), clips.end());
}

void Animator::ClearOverlay(const void* owner) {
  std::erase_if(overlays_, [owner](const Overlay& o) { return o.owner == owner; });
}

void Animator::OnEnable() {
  // The first enable always builds, as there is no run to keep yet.
  if (!run_ || !keepAnimatorStateOnDisable) Build();
  // Joins the list even when Build made no run, since overlays can play without a controller.
  AnimationSystem::Add(*this);
}

// The states stay readable until the next enable, so that other components can keep them on their own disable.
void Animator::OnDisable() { AnimationSystem::Remove(*this); }

void Animator::OnDestroy() {
  // Leaves the list before the run goes, so that the system no longer steps this animator. If
  // OnDisable has already removed it, its list index is 0 and this does nothing.
  AnimationSystem::Remove(*this);
  TearDownRun();
}

}  // namespace Engine
