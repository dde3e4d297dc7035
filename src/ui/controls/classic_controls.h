#pragma once

#include "entity/data/classic_node.h"
#include "widgets/controls/selectable.h"

namespace Quorvel {

/// The classic twin of an entity control, which like it shows no pointer states.
template <class Control>
Control& AddClassicControl(ClassicNode& node, bool interactable) {
  Control& control = node.Add<Control>();
  control.SetTransition(Selectable::Transition::None);
  control.SetInteractable(interactable);
  return control;
}

/// Points a classic component's reference at the linked object's T.
template <class T>
void LinkClassic(ClassicNode& node, LinkId link, Ref<T>& reference) {
  node.WithLinked<T>(link, [&reference](T& linked) { reference = &linked; });
}

}  // namespace Quorvel
