#include "ui/controls/pointer/rgui_clickable.h"
#include "entity/components/inspector_rows.h"

namespace Quorvel {

void RGUIClickableObject::AddClickable(RGUIClickable& clickable) { clickables_.push_back(&clickable); }
void RGUIClickableObject::RemoveClickable(RGUIClickable& clickable) { std::erase(clickables_, &clickable); }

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
}

void RGUIClickable::OnLinkInNodeTree() {
  owner_ = Linked<RGUIClickableObject>(owenerLinkId_, ComType::ClickableObject);
}

void RGUIClickable::OnAwakeInNodeTree() {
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
