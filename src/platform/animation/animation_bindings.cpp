/*
 * Registers the animation classes with the script module "Engine", so that scripts can drive both
 * the controller-based Animator and the clip-list Animation. Members whose C++ signature suits a
 * script are bound directly; lambdas stand in where a call has overloads, where arguments may be
 * left out, or where a result needs converting or checking. BindAnimation is the one entry point,
 * and it passes the same module to both helpers.
 */
#include "platform/animation/animation_bindings.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"

namespace Engine {
namespace {

using Text = std::string_view;

// A parameter or state is named by its text or by the number that Animator.StringToHash gave.
void BindAnimator(ScriptModule& m) {
  // These two lists give names without values, so their order has to follow the enumerators. The
  // parameter types below are paired with their values instead, and their order is free.
  m.Enum<AnimatorCullingMode>("AnimatorCullingMode", {"AlwaysAnimate", "CullUpdateTransforms", "CullCompletely"});
  m.Enum<AnimatorUpdateMode>("AnimatorUpdateMode", {"Normal", "AnimatePhysics", "UnscaledTime"});
  m.Enum<AnimatorControllerParameterType>("AnimatorControllerParameterType",
                                          {{"Float", AnimatorControllerParameterType::Float},
                                           {"Int", AnimatorControllerParameterType::Int},
                                           {"Bool", AnimatorControllerParameterType::Bool},
                                           {"Trigger", AnimatorControllerParameterType::Trigger}});
  m.Class<AnimatorStateInfo>("AnimatorStateInfo")
      .Field("fullPathHash", &AnimatorStateInfo::fullPathHash)
      .Field("shortNameHash", &AnimatorStateInfo::shortNameHash)
      .Field("length", &AnimatorStateInfo::length)
      .Field("speed", &AnimatorStateInfo::speed)
      .Field("normalizedTime", &AnimatorStateInfo::normalizedTime)
      .Field("loop", &AnimatorStateInfo::loop)
      .Method("IsName", &AnimatorStateInfo::IsName)
      .Method("IsTag", &AnimatorStateInfo::IsTag);
  // The hash has a getter only: it is computed by NameHash, while name and type are plain fields.
  m.Class<AnimatorControllerParameter>("AnimatorControllerParameter")
      .Field("name", &AnimatorControllerParameter::name)
      .Field("type", &AnimatorControllerParameter::type)
      .Property("nameHash", &AnimatorControllerParameter::NameHash);
  // Length and looping are asked of the clip through getters without setters; frameRate is bound
  // as the field itself.
  m.Class<AnimationClip>("AnimationClip")
      .Property("length", &AnimationClip::Length)
      .Field("frameRate", &AnimationClip::frameRate)
      .Property("isLooping", &AnimationClip::IsLooping);
  m.Class<RuntimeAnimatorController>("RuntimeAnimatorController")
      .Property("animationClips", &RuntimeAnimatorController::AnimationClips);
  m.Class<AnimatorController>("AnimatorController");
  // Scripts can construct this one, from the controller whose clips it overrides. Get and Set each
  // come in two forms, which find the override by the original clip's name or by the original clip
  // itself.
  m.Class<AnimatorOverrideController>("AnimatorOverrideController")
      .Constructor([](RuntimeAnimatorController* base) { return New<AnimatorOverrideController>(base); })
      .Property("runtimeAnimatorController", &AnimatorOverrideController::Base, &AnimatorOverrideController::SetBase)
      .Property("overridesCount", &AnimatorOverrideController::OverridesCount)
      .Method(
          "Get", [](AnimatorOverrideController& c, Text name) { return c.Get(name); },
          [](AnimatorOverrideController& c, AnimationClip* clip) { return c.Get(clip); })
      .Method(
          "Set", [](AnimatorOverrideController& c, Text name, AnimationClip* clip) { c.Set(name, clip); },
          [](AnimatorOverrideController& c, AnimationClip* original, AnimationClip* clip) { c.Set(original, clip); });
  m.Class<Avatar>("Avatar").Property("isValid", &Avatar::IsValid).Field("isHuman", &Avatar::isHuman);

  // StringToHash needs no animator to call it, so a script can hash a name once and pass the
  // number from then on. Most calls that take a name have a form for each; in every such pair the
  // number comes first and the text second.
  m.Class<Animator>("Animator")
      .Function("StringToHash", &Animator::StringToHash)
      .Property("runtimeAnimatorController", &Animator::RuntimeController, &Animator::SetRuntimeController)
      .Property("avatar", &Animator::GetAvatar, &Animator::SetAvatar)
      .Property("isInitialized", &Animator::IsInitialized)
      .Property("layerCount", &Animator::LayerCount)
      .Property("parameterCount", [](const Animator& a) { return static_cast<int>(a.Parameters().size()); })
      .Field("speed", &Animator::speed)
      .Field("cullingMode", &Animator::cullingMode)
      .Field("updateMode", &Animator::updateMode)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Method("GetParameter",
              [](const Animator& a, int index) {
                // The span only views the animator's parameters. The lambda's deduced return type
                // makes the result a copy, so changing it in a script leaves the animator as it
                // was.
                const std::span<const AnimatorControllerParameter> all = a.Parameters();
                // Indexing a span isn't checked, so the range is tested here. std::ssize is
                // signed, which keeps the comparison with an int straightforward: with 3
                // parameters, 0 to 2 pass, while -1 and 3 throw.
                if (index < 0 || index >= std::ssize(all)) throw std::out_of_range("no parameter of that index");
                return all[index];
              })
      .Method(
          "GetFloat", [](const Animator& a, int hash) { return a.GetFloat(hash); },
          [](const Animator& a, Text name) { return a.GetFloat(name); })
      .Method(
          "SetFloat", [](Animator& a, int hash, float value) { a.SetFloat(hash, value); },
          [](Animator& a, Text name, float value) { a.SetFloat(name, value); })
      .Method(
          "GetInteger", [](const Animator& a, int hash) { return a.GetInteger(hash); },
          [](const Animator& a, Text name) { return a.GetInteger(name); })
      .Method(
          "SetInteger", [](Animator& a, int hash, int value) { a.SetInteger(hash, value); },
          [](Animator& a, Text name, int value) { a.SetInteger(name, value); })
      .Method(
          "GetBool", [](const Animator& a, int hash) { return a.GetBool(hash); },
          [](const Animator& a, Text name) { return a.GetBool(name); })
      .Method(
          "SetBool", [](Animator& a, int hash, bool value) { a.SetBool(hash, value); },
          [](Animator& a, Text name, bool value) { a.SetBool(name, value); })
      .Method(
          "SetTrigger", [](Animator& a, int hash) { a.SetTrigger(hash); },
          [](Animator& a, Text name) { a.SetTrigger(name); })
      .Method(
          "ResetTrigger", [](Animator& a, int hash) { a.ResetTrigger(hash); },
          [](Animator& a, Text name) { a.ResetTrigger(name); })
      .Method("GetLayerWeight", &Animator::GetLayerWeight)
      .Method("SetLayerWeight", &Animator::SetLayerWeight)
      .Method("GetLayerName", [](const Animator& a, int layer) { return std::string(a.LayerName(layer)); })
      .Method("GetLayerIndex", &Animator::GetLayerIndex)
      .Method("GetCurrentAnimatorStateInfo", &Animator::GetCurrentAnimatorStateInfo)
      .Method("GetNextAnimatorStateInfo", &Animator::GetNextAnimatorStateInfo)
      .Method("IsInTransition", &Animator::IsInTransition)
      .Method("HasState", &Animator::HasState)
      .Method(
          "Play",
          [](Animator& a, int hash, std::optional<int> layer, std::optional<float> time) {
            a.Play(hash, layer.value_or(-1), time.value_or(Animator::kKeepTime));
          },
          [](Animator& a, Text name, std::optional<int> layer, std::optional<float> time) {
            // Play takes text itself, so the name goes through unhashed, unlike in the two
            // cross-fades.
            a.Play(name, layer.value_or(-1), time.value_or(Animator::kKeepTime));
          })
      .Method(
          "CrossFade",
          [](Animator& a, int hash, float duration, std::optional<int> layer, std::optional<float> time) {
            a.CrossFade(hash, duration, layer.value_or(-1), time.value_or(Animator::kKeepTime));
          },
          [](Animator& a, Text name, float duration, std::optional<int> layer, std::optional<float> time) {
            // The name is hashed first, so both forms end in the same call by number.
            a.CrossFade(Animator::StringToHash(name), duration, layer.value_or(-1), time.value_or(Animator::kKeepTime));
          })
      .Method(
          "CrossFadeInFixedTime",
          [](Animator& a, int hash, float seconds, std::optional<int> layer, std::optional<float> time) {
            // Takes the length of the fade in seconds; layer and time default as in CrossFade.
            a.CrossFadeInFixedTime(hash, seconds, layer.value_or(-1), time.value_or(Animator::kKeepTime));
          },
          [](Animator& a, Text name, float seconds, std::optional<int> layer, std::optional<float> time) {
            a.CrossFadeInFixedTime(Animator::StringToHash(name), seconds, layer.value_or(-1),
                                   time.value_or(Animator::kKeepTime));
          })
      .Method("Rebind", &Animator::Rebind)
      .Method("Update", &Animator::Update);
}

// Covers the clip-list side and the skinned renderer. AddClip and RemoveClip take the
// AnimationClip class that BindAnimator registers.
void BindClipList(ScriptModule& m) {
  // Speed, time, weight and enabled are the very fields that Step and Sample work with, so a value
  // written to them counts from the next step or sample. The fade's rate and target are private to
  // the state and stay out of reach; scripts start a fade through CrossFade. Setting
  // normalizedTime writes time: 0.5 on a clip of 4 seconds makes it 2.
  m.Class<AnimationState>("AnimationState")
      .Field("name", &AnimationState::name)
      .Field("speed", &AnimationState::speed)
      .Field("time", &AnimationState::time)
      .Field("weight", &AnimationState::weight)
      .Field("enabled", &AnimationState::enabled)
      .Property("length", &AnimationState::Length)
      .Property("normalizedTime", &AnimationState::NormalizedTime, &AnimationState::SetNormalizedTime);
  // isPlaying, the property, asks whether any state is enabled, while the method IsPlaying asks
  // about one name. Play and Stop take an optional name: without it, Play starts the component's
  // own clip and Stop ends every state. The 0.3 for CrossFade repeats the default in the class
  // declaration, which the lambda can't pick up when it passes the argument on, so the two have to
  // be kept equal.
  m.Class<Animation>("Animation")
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Property("isPlaying", [](const Animation& a) { return a.IsPlaying(); })
      .Method("AddClip", &Animation::AddClip)
      .Method(
          "RemoveClip", [](Animation& a, Text name) { a.RemoveClip(name); },
          [](Animation& a, AnimationClip* clip) { a.RemoveClip(clip); })
      .Method("GetClipCount", &Animation::GetClipCount)
      .Method("GetState", &Animation::GetState)
      .Method("Play", [](Animation& a, std::optional<std::string> name) { return name ? a.Play(*name) : a.Play(); })
      .Method("CrossFade",
              [](Animation& a, Text name, std::optional<float> fade) { return a.CrossFade(name, fade.value_or(0.3f)); })
      .Method("Stop", [](Animation& a, std::optional<std::string> name) { name ? a.Stop(*name) : a.Stop(); })
      .Method("IsPlaying", [](const Animation& a, Text name) { return a.IsPlaying(name); })
      .Method("Sample", &Animation::Sample);
  m.Class<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone)
      .Method("BakeMesh", &SkinnedMeshRenderer::BakeMesh);
}

}  // namespace

// Everything lands in the "Engine" module inside the given globals, not in the globals themselves.
void BindAnimation(ScriptModule& globals) {
  ScriptModule m = globals.Module("Engine");
  BindAnimator(m);
  BindClipList(m);
}

}  // namespace Engine
