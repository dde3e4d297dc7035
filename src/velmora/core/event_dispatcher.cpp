#include "velmora/core/event_dispatcher.h"

#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

namespace Velmora {
namespace {

constexpr size_t kBatchRoom = 256;

/// The live attachments of a batch; those destroyed since are left out.
std::vector<Component*> Live(const std::vector<Ref<Component>>& batch) {
  std::vector<Component*> live;
  live.reserve(batch.size());
  for (const Ref<Component>& attachment : batch) {
    if (attachment) live.push_back(attachment.Get());
  }
  return live;
}

/// False when the call failed, which ends this frame's deliveries; the batch then stays for the next frame. What the
/// call itself adds waits for the next delivery.
template <class Batch>
bool Deliver(const ScriptFunction& function, Batch& batch, const auto& argument) {
  if (batch.empty() || !function) return true;
  const auto delivered = static_cast<std::ptrdiff_t>(batch.size());
  if (const Result<> called = function.TryCall(argument); !called) {
    Log::Error("[EventDispatcher] {}", called.Error());
    return false;
  }
  batch.erase(batch.begin(), batch.begin() + std::min(delivered, std::ssize(batch)));
  return true;
}

}  // namespace

void EventDispatcher::OnCreate() {
  instance_ = this;
  enabledGameObjAttach_.reserve(kBatchRoom);
  disabledGameObjAttach_.reserve(kBatchRoom);
  destroyedGameObjAttach_.reserve(kBatchRoom);
}

// Whichever dispatcher goes, there is none afterwards.
void EventDispatcher::OnDestroy() { instance_ = nullptr; }

void EventDispatcher::OnUpdate() {
  const Ref<EventDispatcher> self = this;
  if (!Deliver(DisableGameObjAttachFunc, disabledGameObjAttach_, Live(disabledGameObjAttach_)) || !self) return;
  if (!Deliver(EnableGameObjAttachFunc, enabledGameObjAttach_, Live(enabledGameObjAttach_)) || !self) return;
  Deliver(DestroyGameObjAttachFunc, destroyedGameObjAttach_, destroyedGameObjAttach_);
}

void EventDispatcher::OnProjectileSingleEffect(Component* hitEffect, bool hitEffectWithRotation, int layer,
                                               Vector3 position, Quaternion rotation, Vector3 sourceScale) {
  if (!ProjectileSingleEffectFunc) return;
  ProjectileSingleEffectFunc(hitEffect, position, rotation, hitEffectWithRotation, sourceScale, layer);
}

void EventDispatcher::OnUIMouseClickEffect(SceneObject* effectInstance, const std::vector<SceneObject*>& effects,
                                           Component* canvas, Transform* mouseClickTransform) {
  if (!UIMouseClickEffectFunc) return;
  UIMouseClickEffectFunc(effectInstance, effects, canvas, mouseClickTransform);
}

}  // namespace Velmora
