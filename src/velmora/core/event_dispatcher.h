#pragma once

#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/script/script_function.h"

namespace Velmora {

/// Hands engine events to the scripts' functions: the enabling, disabling and destroying of object attachments in
/// batches once a frame (the disabled before the enabled), and at once a projectile's hit effect and an interface click
/// effect. A batch waits while its function is unset, and also after a failed call, which is tried again next frame.
class EventDispatcher : public Behaviour {
  ENGINE_OBJECT(EventDispatcher, Behaviour);

 public:
  static EventDispatcher* Instance() { return instance_.Get(); }

  void OnGameObjAttachEnable(Component& attachment) { enabledGameObjAttach_.push_back(&attachment); }
  void OnGameObjAttachDisable(Component& attachment) { disabledGameObjAttach_.push_back(&attachment); }
  /// By the attachment's instance id: the object itself is about to go.
  void OnGameObjAttachDestroyed(const Object& attachment) {
    destroyedGameObjAttach_.push_back(attachment.InstanceId());
  }
  void OnProjectileSingleEffect(Component* hitEffect, bool hitEffectWithRotation, int layer, Vector3 position,
                                Quaternion rotation, Vector3 sourceScale);
  void OnUIMouseClickEffect(SceneObject* effectInstance, const std::vector<SceneObject*>& effects, Component* canvas,
                            Transform* mouseClickTransform);

  ScriptFunction EnableGameObjAttachFunc;
  ScriptFunction DisableGameObjAttachFunc;
  ScriptFunction DestroyGameObjAttachFunc;
  ScriptFunction ProjectileSingleEffectFunc;
  ScriptFunction UIMouseClickEffectFunc;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  static inline Ref<EventDispatcher> instance_;

  std::vector<Ref<Component>> enabledGameObjAttach_;
  std::vector<Ref<Component>> disabledGameObjAttach_;
  std::vector<int32_t> destroyedGameObjAttach_;
};

}  // namespace Velmora
