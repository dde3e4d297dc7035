/*
 * Lets callers drive an animator by name: a name becomes a hash through stringIds, and the
 * animator is called only if a check lets the hash through. The parameter methods share Allowed,
 * which consults a set of parameter hashes cached per base controller, or skips the check where
 * that cache does not apply. The state methods ask the animator itself. Both caches fill on first
 * use and are shared by all animators; only the controller cache is ever cleaned.
 */
#include "foundation/objects/animator_utility.h"

#include <unordered_map>
#include <unordered_set>

#include "foundation/time/srp_time.h"
#include "platform/animation/animator.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

constexpr float kCleaningInterval = 5;

// std::less<> allows a search by string_view without building a std::string. Entries are not
// removed, so the map grows with the number of distinct names.
std::map<std::string, int, std::less<>> stringIds;
/// Keyed by the base controller; a destroyed one reads as null but keeps its key until the cleaning.
std::unordered_map<Ref<RuntimeAnimatorController>, std::unordered_set<int>> parametersByController;
float lastCleanTime = 0;

/// The base controller of an override controller, while the cache still takes new ones.
bool TryGetAnimatorSharedController(const Animator& animator, RuntimeAnimatorController*& base) {
  base = nullptr;
  auto* over = Cast<AnimatorOverrideController>(animator.RuntimeController());
  // False does not mean that the parameter is absent, but that the cache has no say; Allowed then
  // lets the hash through.
  if (!over) return false;
  base = over->Base();
  if (!base) return false;
  const float now = SRPTime::GetFrameTime();
  // Cleaning waits until the cache is full and the interval has passed, so the usual call pays for
  // no scan.
  if (now - lastCleanTime > kCleaningInterval &&
      parametersByController.size() >= AnimatorUtility::kMaxCachedControllers) {
    // Set even if nothing gets erased, so a cache full of live controllers is scanned once per
    // interval and not on each call.
    lastCleanTime = now;
    std::erase_if(parametersByController, [](const auto& entry) { return !entry.first; });
  }
  // A full cache answers false for controllers it already holds, too. With 300 entries of which 20
  // are destroyed, checks are skipped until a cleaning leaves 280, and then resume.
  return parametersByController.size() < AnimatorUtility::kMaxCachedControllers;
}

bool IsExistsParameter(const Animator& animator, RuntimeAnimatorController* base, int id) {
  if (!base) return false;
  // The set is filled from the first animator seen with this base and then serves all others that
  // share it. Later changes to the parameters are not picked up while the entry lives.
  const auto [entry, isNew] = parametersByController.try_emplace(base);
  // Asking isNew rather than whether the set is empty keeps a controller without parameters from
  // being read again each time.
  if (isNew) {
    for (const AnimatorControllerParameter& parameter : animator.Parameters())
      entry->second.insert(parameter.NameHash());
  }
  return entry->second.contains(id);
}

/// The parameter's hash when the animator may be asked about it.
std::optional<int> Allowed(const Animator* animator, std::string_view name) {
  if (!animator) return std::nullopt;
  const int id = AnimatorUtility::GetStringId(name);
  RuntimeAnimatorController* base = nullptr;
  // Passes the hash unchecked in three cases: no override controller, no base behind it, or a full
  // cache.
  if (!TryGetAnimatorSharedController(*animator, base)) return id;
  return IsExistsParameter(*animator, base, id) ? std::optional<int>(id) : std::nullopt;
}

}  // namespace

// The hash is computed once per name and then reused for parameters and states alike.
int AnimatorUtility::GetStringId(std::string_view name) {
  const auto found = stringIds.find(name);
  if (found != stringIds.end()) return found->second;
  return stringIds.emplace(std::string(name), Animator::StringToHash(name)).first->second;
}

bool AnimatorUtility::IsExistsState(const Animator& animator, int stateId) { return animator.HasState(-1, stateId); }

bool AnimatorUtility::HasState(Animator* animator, int layer, int stateId) {
  // Layer -1 is let through, as IsExistsState uses it as well. With 3 layers, -1 to 2 reach the
  // animator, while -2 and 3 give false.
  if (!animator || layer < -1 || layer >= animator->LayerCount()) return false;
  return animator->HasState(layer, stateId);
}

void AnimatorUtility::CrossFadeInFixedTime(Animator* animator, std::string_view stateName, float seconds) {
  const int id = GetStringId(stateName);
  // An unknown state leaves the animator as it is, without an error.
  if (animator && IsExistsState(*animator, id)) animator->CrossFadeInFixedTime(id, seconds);
}

float AnimatorUtility::GetFloat(Animator* animator, std::string_view name) {
  const std::optional<int> id = Allowed(animator, name);
  // 0 also stands for a null animator or a refused parameter, so callers cannot tell these from a
  // real 0.
  return id ? animator->GetFloat(*id) : 0;
}

void AnimatorUtility::SetFloat(Animator* animator, std::string_view name, float value) {
  // A refused parameter drops the write silently; the other setters and the triggers do the same.
  if (const std::optional<int> id = Allowed(animator, name)) animator->SetFloat(*id, value);
}

bool AnimatorUtility::GetBool(Animator* animator, std::string_view name) {
  const std::optional<int> id = Allowed(animator, name);
  // The test of id must come first, since reading an empty optional is undefined.
  return id && animator->GetBool(*id);
}

void AnimatorUtility::SetBool(Animator* animator, std::string_view name, bool value) {
  if (const std::optional<int> id = Allowed(animator, name)) animator->SetBool(*id, value);
}

int AnimatorUtility::GetInteger(Animator* animator, std::string_view name) {
  const std::optional<int> id = Allowed(animator, name);
  return id ? animator->GetInteger(*id) : 0;
}

void AnimatorUtility::SetInteger(Animator* animator, std::string_view name, int value) {
  if (const std::optional<int> id = Allowed(animator, name)) animator->SetInteger(*id, value);
}

void AnimatorUtility::SetTrigger(Animator* animator, std::string_view name) {
  if (const std::optional<int> id = Allowed(animator, name)) animator->SetTrigger(*id);
}

void AnimatorUtility::ResetTrigger(Animator* animator, std::string_view name) {
  if (const std::optional<int> id = Allowed(animator, name)) animator->ResetTrigger(*id);
}

void AnimatorUtility::Play(Animator* animator, std::string_view stateName, int layer, int normalizedTime) {
  const int id = GetStringId(stateName);
  // HasState also covers a null animator and a layer out of range.
  if (HasState(animator, layer, id)) animator->Play(id, layer, static_cast<float>(normalizedTime));
}

void AnimatorUtility::SetLayerWeight(Animator* animator, std::string_view stateName, float value) {
  const int id = GetStringId(stateName);
  if (animator && IsExistsState(*animator, id)) animator->SetLayerWeight(id, value);
}

// Includes destroyed controllers that no cleaning has removed yet.
int AnimatorUtility::CachedControllerCount() { return static_cast<int>(parametersByController.size()); }

void BindAnimatorUtility(ScriptModule& globals) {
  // Scripts call these functions by the quoted names, so renaming a C++ method must leave its
  // string alone.
  globals.Module("AnimatorUtility")
      .Function("HasState", &AnimatorUtility::HasState)
      .Function("CrossFadeInFixedTime", &AnimatorUtility::CrossFadeInFixedTime)
      .Function("GetFloat", &AnimatorUtility::GetFloat)
      .Function("SetFloat", &AnimatorUtility::SetFloat)
      .Function("GetBool", &AnimatorUtility::GetBool)
      .Function("SetBool", &AnimatorUtility::SetBool)
      .Function("GetInteger", &AnimatorUtility::GetInteger)
      .Function("SetInteger", &AnimatorUtility::SetInteger)
      .Function("SetTrigger", &AnimatorUtility::SetTrigger)
      .Function("ResetTrigger", &AnimatorUtility::ResetTrigger)
      .Function("Play", &AnimatorUtility::Play)
      .Function("SetLayerWeight", &AnimatorUtility::SetLayerWeight);
}

}  // namespace Quorvel
