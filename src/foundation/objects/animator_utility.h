#pragma once

#include <string_view>

namespace Engine {
class Animator;
class ScriptModule;
}  // namespace Engine

namespace Quorvel {

/// Drives an animator by parameter and state names for the scripts, calling it only for what exists. Parameters of
/// animators that play an override controller are checked against a set kept per base controller. Main thread only.
class AnimatorUtility {
 public:
  /// The base controllers at which checking stops, so that the cache cannot grow without end.
  static constexpr int kMaxCachedControllers = 300;

  static bool HasState(Engine::Animator* animator, int layer, int stateId);
  static void CrossFadeInFixedTime(Engine::Animator* animator, std::string_view stateName, float seconds);
  static float GetFloat(Engine::Animator* animator, std::string_view name);
  static void SetFloat(Engine::Animator* animator, std::string_view name, float value);
  static bool GetBool(Engine::Animator* animator, std::string_view name);
  static void SetBool(Engine::Animator* animator, std::string_view name, bool value);
  static int GetInteger(Engine::Animator* animator, std::string_view name);
  static void SetInteger(Engine::Animator* animator, std::string_view name, int value);
  static void SetTrigger(Engine::Animator* animator, std::string_view name);
  static void ResetTrigger(Engine::Animator* animator, std::string_view name);
  static void Play(Engine::Animator* animator, std::string_view stateName, int layer, int normalizedTime);
  /// Weights the layer whose index is the hash of `stateName`, when some layer has that state.
  static void SetLayerWeight(Engine::Animator* animator, std::string_view stateName, float value);

  static int GetStringId(std::string_view name);
  static bool IsExistsState(const Engine::Animator& animator, int stateId);
  /// How many base controllers have a parameter set, for tests.
  static int CachedControllerCount();
};

void BindAnimatorUtility(Engine::ScriptModule& globals);

}  // namespace Quorvel
