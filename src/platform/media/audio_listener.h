#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Engine {

/// Where sounds are heard from. Of several, the one enabled last hears; with none, the main camera does.
class AudioListener : public Component {
  ENGINE_OBJECT(AudioListener, Component);

 public:
  /// Where the sounds of this frame are heard from and which way it faces: the listener's place, else the main
  /// camera's, else the world's origin looking along z.
  struct Ear {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
  };
  static Ear Current();

 private:
  void OnEnable() override;
  void OnDisable() override;
};

/// How loud each side hears a sound, as factors of its volume.
struct StereoGain {
  float left = 1;
  float right = 1;
};

/// A sound at `position` as `ear` hears it. A blend of 0 is flat, at full volume on both sides; 1 is fully placed:
/// quieter with distance beyond a metre (the inverse of the distance, which stops falling at 500 metres) and panned
/// toward the side it lies on, so that one straight to the right is silent on the left. Between, the two are mixed.
StereoGain Spatialize(const AudioListener::Ear& ear, Vector3 position, float blend);

}  // namespace Engine
