#pragma once

#include "platform/animation/animator.h"
#include "ui/controls/rgui_selectable.h"
#include "ui/controls/values/rgui_toggle_group.h"

namespace Engine {
class Toggle;
}

namespace Quorvel {

class RGUIGraphic;

struct ToggleItem {
  bool interactable = true;
  bool isOn = false;
  LinkId graphic = kNoLink;
  LinkId group = kNoLink;
  bool isToggleActiveEnabled = true;
  std::vector<LinkId> actives;
  bool isToggleAnimatorEnabled = true;
  std::vector<LinkId> deactives;
  LinkId animator = kNoLink;
  std::string_view animStateName;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// Gives a classic toggle, or a kind of it, the record's state, check mark and group. The classic toggle has no node
  /// lists and no animator: those stay with the entity one.
  void ApplyTo(Toggle& toggle, ClassicNode& node) const;
};

/// A check box, tab or radio button. While it is on, a linked image shows and one list of nodes is active; while it is
/// off, the other list is.
class RGUIToggle : public RGUISelectable, public ToggleLogic {
  ENGINE_OBJECT(RGUIToggle, RGUISelectable);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  RGUIToggleGroup* Group() const { return Cast<RGUIToggleGroup>(group_.Owner()); }

  void Release() override;
  void ReadInPool(int index) override { Read(Record<ToggleItem>(index)); }
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override { LeaveGroup(); }

  EventKinds HandledEvents() const override { return kClickableEvents; }
  void OnPointerClick(PointerEvent& event) override;
  void OnSubmit(BaseEvent&) override { InternalToggle(); }

 protected:
  /// The item must last until `Release`.
  void Read(const ToggleItem& item);
  /// Rows of a subclass, after the group's node.
  virtual void ExtraNodeRows(InspectorRows&) const {}

 private:
  bool IsToggleLive() const override { return IsActiveAndEnabled(); }
  void OnStateSet() override;
  void InternalToggle();
  void UpdateEffect();

  const ToggleItem* item_ = nullptr;
  Ref<RGUIGraphic> graphic_;
  std::vector<Ref<RGUINode>> actives_;
  std::vector<Ref<RGUINode>> deactives_;
  Ref<Animator> toggleAnimator_;
};

}  // namespace Quorvel
