#pragma once

#include <vector>

#include "entity/components/rgui_com.h"
#include "platform/physics/collider.h"

namespace Quorvel {

class RGUIClickable;

/// A thing in the scene that can be tapped, through the colliders of the nodes that name it as their owner.
class RGUIClickableObject : public RGUICom {
  ENGINE_OBJECT(RGUIClickableObject, RGUICom);

 public:
  void AddClickable(RGUIClickable& clickable);
  void RemoveClickable(RGUIClickable& clickable);

  bool IsClickable() const { return clickable_; }
  /// The one switch for the colliders of all its clickables, those that come later too.
  void SetClickable(bool enabled);
  /// Replaces the one before.
  void SetClickListener(std::function<void()> listener) { clickListener_ = std::move(listener); }
  void TriggerClick() const;

  void Release() override;

 private:
  std::vector<Ref<RGUIClickable>> clickables_;
  std::function<void()> clickListener_;
  bool clickable_ = true;
};

struct ClickableItem {
  LinkId owner = kNoLink;

  void Describe(RecordFields& f) { f.Link<uint16_t>("owner", owner); }
  /// The classic clickables live above this layer, which fills it in.
  static inline void (*toClassic)(const ClickableItem& item, ClassicNode& node) = nullptr;
  void ToClassic(ClassicNode& node) const {
    if (toClassic) toClassic(*this, node);
  }
};

/// Marks its node as a part of a clickable object.
class RGUIClickable : public RGUICom {
  ENGINE_OBJECT(RGUIClickable, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  RGUIClickableObject* GetOwner() const { return owner_.Get(); }
  /// Switches the colliders that were on its object when it woke.
  void SetClickable(bool enabled);

  void Release() override;
  void ReadInPool(int index) override { owenerLinkId_ = Record<ClickableItem>(index).owner; }
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnDestroyInNodeTree() override;

 private:
  LinkId owenerLinkId_ = kNoLink;
  Ref<RGUIClickableObject> owner_;
  std::vector<Ref<Collider>> colliders_;
};

}  // namespace Quorvel
