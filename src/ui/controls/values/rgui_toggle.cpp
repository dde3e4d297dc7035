#include "ui/controls/values/rgui_toggle.h"

#include "entity/components/inspector_rows.h"
#include "platform/objects/scene_object.h"
#include "ui/controls/classic_controls.h"
#include "ui/controls/values/node_lists.h"
#include "ui/graphics/images/rgui_image.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/image.h"

namespace Quorvel {

void ToggleItem::Describe(RecordFields& f) {
  f.Field("interactable", interactable);
  f.Field("isOn", isOn);
  f.Link("graphic", graphic);
  f.Link("group", group);
  f.Field("isToggleActiveEnabled", isToggleActiveEnabled);
  f.Links("actives", actives);
  f.Field("isToggleAnimatorEnabled", isToggleAnimatorEnabled);
  f.Links("deactives", deactives);
  f.Link("animator", animator);
  f.StringId("animStateName", animStateName);
}

void ToggleItem::ToClassic(ClassicNode& node) const { ApplyTo(AddClassicControl<Toggle>(node, interactable), node); }

void ToggleItem::ApplyTo(Toggle& toggle, ClassicNode& node) const {
  toggle.SetIsOn(isOn);
  node.WithLinked<Image>(graphic, [&toggle](Image& image) { toggle.SetCheckMark(&image); });
  node.WithLinked<ToggleGroup>(group, [&toggle](ToggleGroup& linked) { toggle.SetToggleGroup(&linked); });
}

void RGUIToggle::Release() {
  ResetToggle();
  item_ = nullptr;
  graphic_ = nullptr;
  actives_.clear();
  deactives_.clear();
  toggleAnimator_ = nullptr;
  Super::Release();
}

void RGUIToggle::Read(const ToggleItem& item) {
  item_ = &item;
  interactable = item.interactable;
  isOn_ = item.isOn;
}

void RGUIToggle::OnLinkInNodeTree() {
  if (!item_) return;
  graphic_ = Linked<RGUIImage>(item_->graphic, ComType::Image);
  group_ = Linked<RGUIToggleGroup>(item_->group, ComType::ToggleGroup);
  if (const RGUINode* linked = Linked(item_->animator)) {
    if (SceneObject* object = linked->GetGameObject()) toggleAnimator_ = object->GetComponent<Animator>();
  }
  actives_ = node->GetLinkEntityNodes(item_->actives);
  deactives_ = node->GetLinkEntityNodes(item_->deactives);
}

void RGUIToggle::OnEnableInNodeTree() {
  JoinGroup();
  UpdateEffect();
}

void RGUIToggle::OnPointerClick(PointerEvent& event) {
  if (event.button == MouseButton::Left) InternalToggle();
}

void RGUIToggle::InternalToggle() {
  if (MayReact()) SetIsOn(!isOn_);
}

void RGUIToggle::OnStateSet() {
  if (item_ && item_->isToggleAnimatorEnabled && toggleAnimator_ && toggleAnimator_->IsActiveAndEnabled()) {
    toggleAnimator_->SetBool(item_->animStateName, isOn_);
  }
  UpdateEffect();
}

void RGUIToggle::UpdateEffect() {
  if (graphic_) graphic_->SetIsForceRenderingOff(!isOn_, ForceRenderingOffType::Toggle);
  // The lists are resolved whatever the flag says, so that the debugger shows them.
  if (!item_ || !item_->isToggleActiveEnabled) return;
  SetAllActive(actives_, isOn_);
  SetAllActive(deactives_, !isOn_);
}

void RGUIToggle::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("interactable", interactable);
  rows.Toggle("isOn", GetIsOn());
  const RGUIGraphic* graphic = graphic_.Get();
  rows.Node("graphicNode", graphic ? graphic->GetNode() : nullptr);
  const RGUIToggleGroup* group = Group();
  rows.Node("groupNode", group ? group->GetNode() : nullptr);
  ExtraNodeRows(rows);
  rows.Object("animator", toggleAnimator_.Get());
  rows.Text("stateName", item_ ? item_->animStateName : std::string_view{});
  // A node that has left its entity shows as null; nothing here is read through it.
  rows.Int("activeNodes", static_cast<int>(actives_.size()));
  for (const Ref<RGUINode>& active : actives_) rows.Node("", active.Get());
  rows.Int("deactiveNodes", static_cast<int>(deactives_.size()));
  for (const Ref<RGUINode>& deactive : deactives_) rows.Node("", deactive.Get());
}

}  // namespace Quorvel
