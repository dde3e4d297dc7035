/*
 * Chooses the place sounds are heard from and works out how loud each side hears one. Listeners
 * join a shared list when enabled and leave it when disabled; Current reads the end of that list,
 * and Spatialize turns the ear it returns into two gains.
 */
#include "platform/media/audio_listener.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/scene/camera.h"
#include "platform/math/scalar.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

constexpr float kMinDistance = 1;
constexpr float kMaxDistance = 500;

// In the order of enabling, without owning them. OnDisable must take a listener out, or Current
// would follow a dangling pointer.
std::vector<AudioListener*> enabled;

AudioListener::Ear EarOf(const Transform& transform) { return {transform.Position(), transform.Rotation()}; }

}  // namespace

AudioListener::Ear AudioListener::Current() {
  if (!enabled.empty()) return EarOf(enabled.back()->GetTransform());
  if (const Camera* camera = Camera::Main()) return EarOf(camera->GetTransform());
  return {};
}

void AudioListener::OnEnable() { enabled.push_back(this); }

void AudioListener::OnDisable() { std::erase(enabled, this); }

StereoGain Spatialize(const AudioListener::Ear& ear, Vector3 position, float blend) {
  blend = Math::Clamp01(blend);
  if (blend <= 0) return {};
  // Undoing the ear's rotation puts the sound in the ear's own space, where x points to its right.
  const Vector3 offset = Inverse(ear.rotation) * (position - ear.position);
  const float distance = Length(offset);
  // The lower bound keeps a sound within one metre at full volume and avoids a division by zero.
  const float attenuation = kMinDistance / std::clamp(distance, kMinDistance, kMaxDistance);
  // Left of -1 to right of 1; a sound at the ear itself, or straight ahead, is in the middle.
  const float pan = distance > kShortestLength ? Math::Clamp(offset.x / distance, -1.0f, 1.0f) : 0;
  // Only the far side is turned down. Two metres straight to the right gives an attenuation of 0.5
  // and a pan of 1, so left is 0 and right 0.5; a blend of 0.5 then returns 0.5 and 0.75.
  const float placedLeft = attenuation * std::min(1.0f, 1 - pan);
  const float placedRight = attenuation * std::min(1.0f, 1 + pan);
  return {1 - blend + blend * placedLeft, 1 - blend + blend * placedRight};
}

}  // namespace Engine
