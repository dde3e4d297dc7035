/*
 * Joins colliders on several nodes into one object that is switched and tapped as a whole. Each
 * part finds its owner when linked, gathers its colliders on awaking and then registers; the owner
 * passes its state on at registration and at each later change. Linking has to come before
 * awaking, or the part has no owner to register with.
 */
#include "ui/controls/pointer/rgui_clickable.h"
#include "entity/components/inspector_rows.h"

namespace Quorvel {

void RGUIClickableObject::AddClickable(RGUIClickable& clickable) {
  // A part that awakes after SetClickable(false) has its colliders switched off right here.
  clickable.SetClickable(clickable_);
  clickables_.push_back(&clickable);
}
void RGUIClickableObject::RemoveClickable(RGUIClickable& clickable) { std::erase(clickables_, &clickable); }

void RGUIClickableObject::SetClickable(bool enabled) {
  // Stored before the loop, so that a part registering during it takes the new state from
  // AddClickable, although the copy does not hold it.
  clickable_ = enabled;
  // A copy, since switching a collider off may run trigger hooks.
  for (const Ref<RGUIClickable>& clickable : std::vector(clickables_)) {
    if (clickable) clickable->SetClickable(enabled);
  }
}

void RGUIClickableObject::TriggerClick() const {
  // A copy, since the listener may replace itself.
  if (const auto listener = clickListener_) listener();
}

void RGUIClickableObject::Release() {
  clickables_.clear();
  clickListener_ = nullptr;
  clickable_ = true;
}

void RGUIClickable::Release() {
  owenerLinkId_ = kNoLink;
  owner_ = nullptr;
  colliders_.clear();
}

void RGUIClickable::SetClickable(bool enabled) {
  for (const Ref<Collider>& collider : colliders_) {
    if (collider) collider->SetEnabled(enabled);
  }
}

void RGUIClickable::OnLinkInNodeTree() {
  owner_ = Linked<RGUIClickableObject>(owenerLinkId_, ComType::ClickableObject);
}

void RGUIClickable::OnAwakeInNodeTree() {
  colliders_.clear();
  for (Component* component : GetGameObject()->Components()) {
    if (auto* collider = Cast<Collider>(component)) colliders_.emplace_back(collider);
  }
  // Comes after the gathering, because AddClickable switches the gathered colliders at once.
  if (owner_) owner_->AddClickable(*this);
}

void RGUIClickable::OnDestroyInNodeTree() {
  if (owner_) owner_->RemoveClickable(*this);
}

void RGUIClickable::GetInspectorInfo(InspectorRows& rows) const {
  const RGUIClickableObject* owner = GetOwner();
  const RGUINode* ownerNode = owner ? owner->GetNode() : nullptr;
  rows.Object("Owner", ownerNode ? ownerNode->transform.Get() : nullptr);
}

}  // namespace Quorvel
