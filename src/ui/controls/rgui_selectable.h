#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/controls/logic/control_logic.h"

namespace Quorvel {

/// The base of the interactive entity components. They have no looks for pointer states and no navigation; being
/// interactable only decides whether one reacts.
class RGUISelectable : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUISelectable, RGUICom);

 public:
  void Release() override { interactable = true; }

  virtual bool IsInteractable() const { return interactable; }
  /// Does nothing: an entity control never makes itself the selected object this way.
  virtual void Select() {}

  EventKinds HandledEvents() const override { return kSelectableEvents; }

  bool interactable = true;

 protected:
  bool MayReact() const { return IsActiveAndEnabled() && IsInteractable(); }
  /// The same, for the left button only.
  bool MayReactTo(const PointerEvent& event) const { return event.button == MouseButton::Left && MayReact(); }

  /// For OnLinkInNodeTree: the rectangle of a linked node, or null.
  RectTransform* LinkedRect(LinkId link) const { return Linked(link) ? Linked(link)->rectTransform.Get() : nullptr; }
};

}  // namespace Quorvel
