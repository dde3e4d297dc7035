#pragma once

#include "platform/objects/behaviour.h"

namespace Quorvel {

class ShadowProjector;

/// On a model in a window that brings its own projected shadow: points the model's shadow projector along a light
/// placed in the model, so that the shadow falls the model's way rather than the scene's. Without a projector or a
/// light below it, it does nothing.
class UI3DShadow final : public Behaviour {
  ENGINE_OBJECT(UI3DShadow, Behaviour);

 public:
  /// What the projector follows.
  void SetTarget(Transform* target);
  ShadowProjector* GetShadowProjector() const;

 private:
  void OnCreate() override;

  Ref<ShadowProjector> shadowProjector_;
};

}  // namespace Quorvel
