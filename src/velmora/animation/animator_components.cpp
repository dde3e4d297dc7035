/*
 * Carries parameter values into animators: a group applies its stored ones at start, and a
 * snapshot brings back those an animator had before a disable. If the animator is not yet
 * initialised, the group leaves the work to a routine that looks again every frame.
 * PreserveAnimatorOnDisable finds its animator in OnStart, fills its snapshot in OnDisable and
 * empties it in OnEnable; without an animator both do nothing.
 */
#include "velmora/animation/animator_components.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"

namespace Velmora {
namespace {

/// Waits for the animator to take its controller, and then hands it the values.
Routine SetWhenInitialized(Ref<AnimatorParameterGroup> group) {
  while (group && group->animator && !group->animator->IsInitialized()) co_await NextFrame{};
  // The loop also ends when the group or its animator goes away, so the group is tested again
  // here; SetParameters tests the animator itself.
  if (group) group->SetParameters();
}

}  // namespace

void AnimatorParameterGroup::Parameter::Describe(Fields& f) {
  f.Field("Name", Name);
  f.Field("ID", ID);
  f.Field("ParameterType", ParameterType);
  f.Field("BooleanValue", BooleanValue);
  f.Field("IntegerValue", IntegerValue);
  f.Field("FloatValue", FloatValue);
}

void AnimatorParameterGroup::SetParameters() {
  Animator* target = animator.Get();
  if (!target) return;
  for (const Parameter& parameter : parameters) {
    switch (static_cast<AnimatorControllerParameterType>(parameter.ParameterType)) {
      case AnimatorControllerParameterType::Float: target->SetFloat(parameter.ID, parameter.FloatValue); break;
      case AnimatorControllerParameterType::Int: target->SetInteger(parameter.ID, parameter.IntegerValue); break;
      case AnimatorControllerParameterType::Bool: target->SetBool(parameter.ID, parameter.BooleanValue); break;
      case AnimatorControllerParameterType::Trigger:
        // A trigger has no value of its own, so BooleanValue serves as the choice: true sets it,
        // false resets it.
        parameter.BooleanValue ? target->SetTrigger(parameter.ID) : target->ResetTrigger(parameter.ID);
        break;
      default: break;
    }
  }
}

void AnimatorParameterGroup::Describe(Fields& f) {
  f.Field("animator", animator);
  f.Field("activeOnInitialize", activeOnInitialize);
  f.Field("parameters", parameters);
}

void AnimatorParameterGroup::OnStart() {
  if (!activeOnInitialize || !animator) return;
  if (animator->IsInitialized()) return SetParameters();
  StartRoutine(SetWhenInitialized(this));
}

void PreserveAnimatorOnDisable::OnStart() { animator = GetObject().GetComponent<Animator>(); }

void AnimatorSnapshot::Save(const Animator& animator) {
  if (!animator.RuntimeController()) return;
  for (const AnimatorControllerParameter& parameter : animator.Parameters()) {
    AnimParam kept{parameter.type, parameter.NameHash(), std::monostate()};
    switch (parameter.type) {
      case AnimatorControllerParameterType::Float: kept.Data = animator.GetFloat(kept.NameHash); break;
      case AnimatorControllerParameterType::Int: kept.Data = animator.GetInteger(kept.NameHash); break;
      case AnimatorControllerParameterType::Bool: kept.Data = animator.GetBool(kept.NameHash); break;
      // The entry keeps its std::monostate, so Restore finds no value in it and leaves the trigger
      // alone.
      case AnimatorControllerParameterType::Trigger: break;
    }
    parameters.push_back(kept);
  }
  for (int layer = 0; layer < animator.LayerCount(); ++layer) {
    // The position in the list is the layer number, so the list must hold a single save when
    // Restore runs. With two layers, a second save on top would put the state of layer 0 at index
    // 2.
    layerState.push_back(animator.GetCurrentAnimatorStateInfo(layer).shortNameHash);
  }
}

void AnimatorSnapshot::Restore(Animator& animator) {
  // Taking the list out leaves it empty for the next Save, and a second Restore in a row does
  // nothing.
  for (const AnimParam& kept : std::exchange(parameters, {})) {
    if (const auto* value = std::get_if<float>(&kept.Data)) animator.SetFloat(kept.NameHash, *value);
    if (const auto* value = std::get_if<int32_t>(&kept.Data)) animator.SetInteger(kept.NameHash, *value);
    if (const auto* value = std::get_if<bool>(&kept.Data)) animator.SetBool(kept.NameHash, *value);
  }
  const std::vector<int32_t> states = std::exchange(layerState, {});
  // Only the hash of the state was kept, so the time reached within it is not brought back.
  for (size_t layer = 0; layer < states.size(); ++layer) animator.Play(states[layer], static_cast<int>(layer));
}

void PreserveAnimatorOnDisable::OnDisable() {
  if (Animator* target = animator.Get()) saved.Save(*target);
}

void PreserveAnimatorOnDisable::OnEnable() {
  if (Animator* target = animator.Get()) saved.Restore(*target);
}

}  // namespace Velmora
