#pragma once

#include "platform/objects/object.h"

namespace Engine {

class Notices;
class SceneObject;
class Transform;

/// A part of a scene object. Its hooks run inside the call that causes them; an exception in one is logged and ends
/// only that hook. The components of a template get none.
class Component : public Object {
  ENGINE_OBJECT(Component, Object);

 public:
  SceneObject& GetObject() const { return *object_; }
  Transform& GetTransform() const;

  /// The scene object's name.
  const std::string& Name() const override;
  void SetName(std::string_view name) override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

 protected:
  /// Once, when the object is first active with this component on it, enabled or not. Stored fields are set by then.
  /// OnDestroy is called only if this was.
  virtual void OnCreate() {}
  /// For a constructor: the component forgoes OnCreate, and gets the other hooks even if it has never been active.
  void CountAsCreated() { created_ = true; }
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  // Reaching one of these defaults shows that the class has no use for the hook: the hierarchy's notices leave
  // this component out from then on, and spare themselves gathering it.

  /// The object or one of its ancestors has a new parent. Parents hear it first, and inactive objects hear it too.
  virtual void OnParentChanged() { deafTo_ |= DeafBit(&Component::OnParentChanged); }
  /// A direct child came, left or changed places.
  virtual void OnChildrenChanged() { deafTo_ |= DeafBit(&Component::OnChildrenChanged); }
  /// The object's rectangle really changed, by its own fields or by stretching with its parent.
  virtual void OnRectSizeChanged() { deafTo_ |= DeafBit(&Component::OnRectSizeChanged); }

 public:
  /// The canvas layer sends these two through SceneObject::Broadcast. Their defaults, too, leave the component out of
  /// the notices of the hook from then on.
  virtual void OnCanvasHierarchyChanged() { deafTo_ |= DeafBit(&Component::OnCanvasHierarchyChanged); }
  virtual void OnCanvasGroupChanged() { deafTo_ |= DeafBit(&Component::OnCanvasGroupChanged); }

 private:
  friend class Behaviour;
  friend class Notices;
  friend class RectTransform;
  friend class SceneObject;
  friend class Transform;

  /// Calls whichever of OnCreate, OnEnable and OnDisable are due.
  void Settle();
  /// Tells the object's list the handle of the life this has just started.
  void OnNewLife() override;
  void TearDown() override;
  /// Where Behaviour joins and leaves the frame.
  virtual void OnSettled(bool /*objectActive*/) {}

  /// The bit of `deafTo_` that stands for one of the hierarchy's or the canvas's hooks; 0 for any other hook.
  static uint8_t DeafBit(void (Component::*hook)()) {
    if (hook == &Component::OnParentChanged) return 1;
    if (hook == &Component::OnChildrenChanged) return 2;
    if (hook == &Component::OnRectSizeChanged) return 4;
    if (hook == &Component::OnCanvasHierarchyChanged) return 8;
    return hook == &Component::OnCanvasGroupChanged ? 16 : 0;
  }
  /// Whether the class has shown that it ignores `hook`.
  bool IsDeafTo(uint8_t bit) const { return (deafTo_ & bit) != 0; }

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;  ///< Between OnEnable and OnDisable.
  uint8_t deafTo_ = 0;    ///< The DeafBit of each hook whose default this component has reached.
};

}  // namespace Engine
