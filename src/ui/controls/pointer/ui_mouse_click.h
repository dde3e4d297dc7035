#pragma once

#include <utility>
#include <vector>

#include "platform/objects/behaviour.h"
#include "velmora/core/signal.h"

namespace Engine {
class Canvas;
}

namespace Quorvel {

/// The classic twin of the entity click effect: on a canvas, each press over the interface shows the next of three
/// pooled effects at the pointer, replacing the one before; an effect goes back to its pool when its animator raises
/// "exit".
class UIMouseClick : public Behaviour {
  ENGINE_OBJECT(UIMouseClick, Behaviour);

 public:
  void ShowClickEffect();
  /// The completion of the effect's creation.
  void OnCreateEffectComplete(int goItemId, SceneObject* effect);
  SceneObject* EffectObject() const { return effectObj_.Get(); }

  Vector3 normal_scale = Vector3::One();

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void ReleaseEffect(SceneObject* effect);

  Ref<Canvas> canvas_;
  size_t index_ = 0;
  Ref<SceneObject> effectObj_;
  /// The waits for each shown effect's end, one per effect: two presses may both complete before either effect ends.
  /// Effects are pooled, so a wait must not outlive its showing.
  std::vector<std::pair<Ref<SceneObject>, Velmora::SignalHandle>> exitListeners_;
};

}  // namespace Quorvel
