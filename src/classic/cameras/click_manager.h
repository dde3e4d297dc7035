#pragma once

#include "platform/math/rect.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/physics/physics.h"
#include "platform/script/script_function.h"

namespace Engine {
class Camera;
class RectTransform;
struct Gesture;
}  // namespace Engine

namespace Quorvel {

class Clickable;

/// A thing in the scene that can be tapped, through the colliders of its Clickable parts.
class ClickableObject final : public Behaviour {
  ENGINE_OBJECT(ClickableObject, Behaviour);

 public:
  /// Switches the part's colliders to this object's state, then lists it.
  void AddClickable(Clickable& part);
  void RemoveClickable(Clickable& part);

  bool IsClickable() const { return clickable_; }
  /// The one switch for the colliders of all its parts, those that come later too.
  void SetClickable(bool enabled);
  /// Replaces the one before.
  void SetClickListener(std::function<void()> listener) { clickListener_ = std::move(listener); }
  void TriggerClick() const;

 private:
  std::vector<Ref<Clickable>> clickables_;
  std::function<void()> clickListener_;
  bool clickable_ = true;
};

/// A part of a clickable object: the colliders on its own object.
class Clickable final : public Behaviour {
  ENGINE_OBJECT(Clickable, Behaviour);

 public:
  ClickableObject* Owner() const { return owner.Get(); }
  void SetOwner(ClickableObject* newOwner) { owner = newOwner; }
  /// Switches the colliders that were on its object when it was made.
  void SetClickable(bool enabled);

  void Describe(Fields& f) override;

  Ref<ClickableObject> owner;

 private:
  void OnCreate() override;
  void OnDestroy() override;

  std::vector<Ref<Collider>> colliders_;
};

/// Sits on the scene camera's object and turns taps into clicks, as the entity click manager does, except in a
/// reserved rectangle of the screen.
class ClickManager final : public Behaviour {
  ENGINE_OBJECT(ClickManager, Behaviour);

 public:
  using ClickGroundEvent = Listeners<const RaycastHit&>;

  /// The manager made last, until it is destroyed.
  static ClickManager* Instance() { return instance_.Get(); }

  ClickGroundEvent& ClickGround() { return clickGroundEvent_; }
  /// The script functions among the ground listeners, in the order added, which ListenClickGround hands back
  /// combined.
  std::vector<ScriptFunction> scriptClickGround;
  /// Taps inside the rectangle's offsets from its anchors, taken as screen pixels, are left alone.
  void SetResearveArea(const RectTransform& area);

  void HandleOnTap(Vector2 screenPosition);

 private:
  void OnCreate() override;
  void OnDestroy() override;

  static inline Ref<ClickManager> instance_;

  Ref<Camera> lookCamera_;
  Rect reserveRect_;
  ClickGroundEvent clickGroundEvent_;
  ListenerId tapListener_ = 0;
};

}  // namespace Quorvel
