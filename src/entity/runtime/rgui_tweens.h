#pragma once

#include "platform/objects/object.h"

namespace Engine {
class Component;
class ScriptModule;
class Tween;
}  // namespace Engine

namespace Quorvel {

class RGUICom;

/// Ties tweens to nodes. A bound tween runs on while its node is inactive, and is killed without completing once the
/// node is released or reused. The tweens of each kind of widget are in widgets/, shared with the classic widgets.
class RGUITweens {
 public:
  /// Makes new tweens recyclable, and has those that scripts start on a component bound to its node.
  static void Initialize();

  /// Both give the tween back. One on an object without a node stays unbound.
  static Tween& SetRGUIInfo(Tween& tween, const RGUICom* com);
  static Tween& SetRGUIInfo(Tween& tween, const Component* component);

  // These act on the tweens whose target or id is the component's scene object, and answer how many those were.
  static int DOKill(const RGUICom& com, bool complete = false);
  static int DOPlayForward(const RGUICom& com);
  static int DOPlayBackwards(const RGUICom& com);
};

/// Adds the last three to every entity component.
void BindComTweens(ScriptModule& globals);

}  // namespace Quorvel
