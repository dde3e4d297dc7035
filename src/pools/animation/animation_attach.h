#pragma once

#include "platform/objects/behaviour.h"
#include "pools/animation/clip_list_loading.h"

namespace Quorvel {

/// Fills the clip-list animations of a template's objects with clips downloaded by asset id, keeps the renderers they
/// move hidden until every clip is in, and then starts each on its default clip.
class AnimationAttach : public Behaviour {
  ENGINE_OBJECT(AnimationAttach, Behaviour);

 public:
  /// Plays the clip now when all clips are in, or else first when they are.
  void PlayClip(Animation* animation, std::string_view name) { loading.PlayClip(animation, name); }

  ClipListLoading loading;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnUpdate() override { loading.Update(); }
  void OnDestroy() override;
};

}  // namespace Quorvel
