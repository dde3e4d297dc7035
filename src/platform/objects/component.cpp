/*
 * Moves a component through its hooks by comparing stored flags with the present state. SetEnabled
 * and TearDown go through Settle, so creating, enabling and disabling are decided in one place.
 */
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

namespace Engine {

const std::string& Component::Name() const { return object_ ? object_->Name() : Object::Name(); }

void Component::SetName(std::string_view name) { object_->SetName(name); }

void Component::SetEnabled(bool enabled) {
  if (std::exchange(enabled_, enabled) != enabled && object_) Settle();
}

void Component::Settle() {
  if (!created_ && object_->ActiveInHierarchy() && !IsDestroyed()) {
    // Set before the hook, so that a Settle caused by OnCreate itself does not create twice.
    created_ = true;
    Guarded([this] { OnCreate(); });
  }
  const bool running = IsActiveAndEnabled();
  const bool changed = std::exchange(running_, running) != running;
  OnSettled(object_->ActiveInHierarchy() && !IsDestroyed());
  if (changed) Guarded([&] { running ? OnEnable() : OnDisable(); });
}

void Component::OnNewLife() {
  if (object_) object_->components_.Relist(*this);
}

void Component::TearDown() {
  if (!object_) return;
  Settle();
  if (created_) Guarded([this] { OnDestroy(); });
  // The transform keeps its place at the head of the list.
  if (this != object_->transform_) object_->components_.Remove(*this);
  SceneObject::AdvanceHierarchyEpoch();
}

}  // namespace Engine
