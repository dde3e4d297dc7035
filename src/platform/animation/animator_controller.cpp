/*
 * Loads and stores animator controllers, checks them on reading, and lays clip replacements over
 * them. Each Describe serves both reading and writing, with the extra checks and clean-up done on
 * reading. Both kinds of controller answer through the virtual Definition and Resolve; an override
 * controller stands on a base, which may be another one, and asks it before applying its own
 * entries. Animators notice changes by comparing OverrideVersion, so code that alters the
 * overrides has to raise version_.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <array>

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/stored_types.h"

namespace Engine {
namespace {

// Entry i is the remainder for the byte value i, worked out from its lowest bit up. For 128, seven
// shifts leave 1 and the eighth gives 0xEDB88320.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}();

// Stores each behaviour as its type name and a record of its own fields. The name has to come
// first, since on reading it decides which object is made to describe the rest.
void DescribeBehaviours(Fields& f, std::vector<StateMachineBehaviour*>& behaviours) {
  if (f.IsReading()) {
    for (StateMachineBehaviour* behaviour : behaviours) DestroyImmediate(behaviour);
  }
  f.Array("behaviours", behaviours, [&f](StateMachineBehaviour*& behaviour) {
    f.Record({}, [&] {
      std::string typeName = behaviour ? std::string(behaviour->GetType().name) : std::string();
      f.Field("type", typeName);
      if (f.IsReading()) {
        const Type* type = StoredTypes::Find(typeName);
        // A name that is unknown, or whose type does not derive from StateMachineBehaviour, makes
        // nothing, so the cast below never meets a foreign object.
        Object* made = type && type->IsA(StateMachineBehaviour::kType) ? type->create() : nullptr;
        behaviour = static_cast<StateMachineBehaviour*>(made);
        if (!behaviour) f.Fail(fmt::format("there is no state behaviour named \"{}\"", typeName));
      }
      if (behaviour) f.Record("fields", [&] { behaviour->Describe(f); });
    });
  });
  // Failed entries leave nulls, which go here because later loops call through these pointers
  // without a null test.
  if (f.IsReading()) std::erase(behaviours, nullptr);
}

}  // namespace

int32_t AnimatorNameHash(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : name) crc = kCrcTable[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
  return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
}

void AnimatorControllerParameter::Describe(Fields& f) {
  f.Field("name", name);
  // A name's index in the list is its enum value, with empty strings for the unused numbers:
  // Trigger has index 9.
  f.Enum("type", type, {"", "Float", "", "Int", "Bool", "", "", "", "", "Trigger"});
  f.Field("defaultFloat", defaultFloat);
  f.Field("defaultInt", defaultInt);
  f.Field("defaultBool", defaultBool);
}

void AnimatorCondition::Describe(Fields& f) {
  f.Enum("mode", mode, {"", "If", "IfNot", "Greater", "Less", "", "Equals", "NotEqual"});
  f.Field("parameter", parameter);
  f.Field("threshold", threshold);
}

void AnimatorStateTransition::Describe(Fields& f) {
  f.Field("destination", destination);
  f.Field("hasExitTime", hasExitTime);
  f.Field("exitTime", exitTime);
  f.Field("duration", duration);
  f.Field("hasFixedDuration", hasFixedDuration);
  f.Field("offset", offset);
  f.Field("conditions", conditions);
  // Written as a negation so that NaN is refused too.
  if (f.IsReading() && !(duration >= 0)) f.Fail("a transition's duration is below zero");
}

void AnimatorState::Describe(Fields& f) {
  f.Field("name", name);
  f.Field("tag", tag);
  f.Field("motion", motion);
  f.Field("speed", speed);
  f.Field("transitions", transitions);
  DescribeBehaviours(f, behaviours);
}

void AnimatorControllerLayer::Describe(Fields& f) {
  f.Field("name", name);
  f.Field("defaultWeight", defaultWeight);
  f.Enum("blendingMode", blendingMode, {"Override", "Additive"});
  f.Field("defaultState", defaultState);
  f.Field("states", states);
  f.Field("anyStateTransitions", anyStateTransitions);
}

std::vector<AnimationClip*> RuntimeAnimatorController::AnimationClips() const {
  std::vector<AnimationClip*> clips;
  const AnimatorController* definition = Definition();
  if (!definition) return clips;
  for (const AnimatorControllerLayer& layer : definition->layers) {
    for (const AnimatorState& state : layer.states) {
      // Overrides can bring two states to one clip, so duplicates are looked for after resolving.
      AnimationClip* clip = Resolve(state.motion.Get());
      if (clip && std::ranges::find(clips, clip) == clips.end()) clips.push_back(clip);
    }
  }
  return clips;
}

int64_t AnimatorController::ByteSize() const {
  int64_t size = sizeof(*this) + static_cast<int64_t>(parameters.size() * sizeof(AnimatorControllerParameter));
  for (const AnimatorControllerLayer& layer : layers) {
    size += static_cast<int64_t>(sizeof(layer) + layer.states.size() * sizeof(AnimatorState));
  }
  return size;
}

void AnimatorController::Describe(Fields& f) {
  f.Field("parameters", parameters);
  f.Field("layers", layers);
  if (!f.IsReading()) return;
  // Names are what transitions and scripts find states by, so they are checked here once.
  for (const AnimatorControllerLayer& layer : layers) {
    const auto has = [&](std::string_view name) {
      return std::ranges::any_of(layer.states, [&](const AnimatorState& state) { return state.name == name; });
    };
    if (!layer.defaultState.empty() && !has(layer.defaultState)) {
      f.Fail(fmt::format("layer \"{}\" has no state \"{}\"", layer.name, layer.defaultState));
    }
    for (const AnimatorState& state : layer.states) {
      for (const AnimatorStateTransition& transition : state.transitions) {
        if (!has(transition.destination)) {
          f.Fail(fmt::format("state \"{}\" leads to \"{}\", which layer \"{}\" lacks", state.name,
                             transition.destination, layer.name));
        }
      }
    }
    for (const AnimatorStateTransition& transition : layer.anyStateTransitions) {
      if (!has(transition.destination)) {
        f.Fail(fmt::format("layer \"{}\" has no state \"{}\"", layer.name, transition.destination));
      }
    }
  }
}

void AnimatorController::OnDestroy() {
  for (AnimatorControllerLayer& layer : layers) {
    for (AnimatorState& state : layer.states) {
      // The list is emptied before its behaviours are destroyed, so no stale pointer stays in the
      // state.
      for (StateMachineBehaviour* behaviour : std::exchange(state.behaviours, {})) DestroyImmediate(behaviour);
    }
  }
}

void AnimatorOverrideController::SetBase(RuntimeAnimatorController* base) {
  // A controller that would end up overriding itself would make every lookup run forever.
  for (RuntimeAnimatorController* below = base; below;) {
    // If A stands on B, B.SetBase(A) walks from A to B and throws here, before any member has
    // changed.
    if (below == this) throw std::invalid_argument("an override controller cannot stand on itself");
    auto* over = Cast<AnimatorOverrideController>(below);
    below = over ? over->Base() : nullptr;
  }
  base_ = base;
  const std::vector<AnimationClip*> clips = base ? base->AnimationClips() : std::vector<AnimationClip*>();
  // Overrides are keyed by the clips that the base plays, after its own replacements. Others are
  // dropped, and with a null base that is all of them.
  std::erase_if(overrides_,
                [&](const Override& each) { return std::ranges::find(clips, each.first.Get()) == clips.end(); });
  ++version_;
}

AnimationClip* AnimatorOverrideController::Get(AnimationClip* original) const {
  for (const auto& [from, to] : overrides_) {
    if (from == original) return to.Get();
  }
  return nullptr;
}

AnimationClip* AnimatorOverrideController::Get(std::string_view originalName) const {
  for (const auto& [from, to] : overrides_) {
    if (from && from->Name() == originalName) return to.Get();
  }
  return nullptr;
}

void AnimatorOverrideController::Set(AnimationClip* original, AnimationClip* replacement) {
  if (!original) return;
  const auto place = std::ranges::find(overrides_, Ref<AnimationClip>(original), &Override::first);
  // Setting what is already there leaves the version alone and spares animators a needless
  // ResolveClips.
  if (place != overrides_.end() && place->second == replacement) return;
  if (place == overrides_.end()) {
    if (!replacement) return;
    overrides_.push_back({original, replacement});
  } else if (replacement) {
    place->second = replacement;
  } else {
    overrides_.erase(place);
  }
  ++version_;
}

void AnimatorOverrideController::Set(std::string_view originalName, AnimationClip* replacement) {
  if (!base_) return;
  // Replaces every clip of that name. AnimationClips returns a separate list, so Set may change
  // the overrides meanwhile.
  for (AnimationClip* clip : base_->AnimationClips()) {
    if (clip->Name() == originalName) Set(clip, replacement);
  }
}

std::vector<AnimatorOverrideController::Override> AnimatorOverrideController::GetOverrides() const {
  std::vector<Override> all;
  if (!base_) return all;
  for (AnimationClip* clip : base_->AnimationClips()) all.push_back({clip, Get(clip)});
  return all;
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<Override>& overrides) {
  // Goes through Set, so a null replacement takes an override away.
  for (const auto& [from, to] : overrides) Set(from.Get(), to.Get());
}

int AnimatorOverrideController::OverridesCount() const {
  return base_ ? static_cast<int>(base_->AnimationClips().size()) : 0;
}

const AnimatorController* AnimatorOverrideController::Definition() const {
  return base_ ? base_->Definition() : nullptr;
}

AnimationClip* AnimatorOverrideController::Resolve(AnimationClip* clip) const {
  // If the base turns Walk into Run and this controller turns Run into Sprint, Walk plays as
  // Sprint; an entry here for Walk would not be met.
  if (base_) clip = base_->Resolve(clip);
  AnimationClip* replacement = Get(clip);
  return replacement ? replacement : clip;
}

uint32_t AnimatorOverrideController::OverrideVersion() const {
  // Takes in the base's number, so that a change further down shows here too: version 3 over a
  // base at 2 gives 3 + 2 * 7919 = 15841. It may wrap round, as Step only asks whether it differs.
  return version_ + (base_ ? base_->OverrideVersion() * 7919u : 0u);
}

void AnimatorOverrideController::Describe(Fields& f) {
  f.Field("controller", base_);
  f.Array("clips", overrides_, [&f](Override& each) {
    f.Record({}, [&] {
      f.Field("original", each.first);
      f.Field("override", each.second);
    });
  });
  // Reading fills the overrides without going through Set, so the version is raised here.
  if (f.IsReading()) ++version_;
}

}  // namespace Engine
