#pragma once

#include "entity/components/rgui_com.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/physics/physics.h"
#include "platform/script/script_function.h"

namespace Engine {
class Camera;
}

namespace Quorvel {

/// Turns a tap on the screen into a click: the ray through the tapped point goes first to the clickable objects, and
/// when none takes it, to the walkable ground, whose nearest hit the ground listeners hear.
class RGUIClickManager final : public RGUICom {
  ENGINE_OBJECT(RGUIClickManager, RGUICom);

 public:
  using ClickGroundEvent = Listeners<const RaycastHit&>;

  /// The manager that last woke, until it is destroyed; null when there is none.
  static RGUIClickManager* Instance() { return instance_.Get(); }

  void OnAwakeInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void Release() override;

  ClickGroundEvent& ClickGround() { return clickGroundEvent_; }
  /// The script functions among the ground listeners, in the order added, which ListenClickGround hands back
  /// combined.
  std::vector<ScriptFunction> scriptClickGround;

  /// A tap by finger `finger` at a point of the screen.
  void HandleOnTap(int finger, Vector2 screenPosition);

 private:
  void Leave();

  static inline Ref<RGUIClickManager> instance_;

  Ref<Camera> lookCamera_;
  ClickGroundEvent clickGroundEvent_;
  ListenerId tapListener_ = 0;
};

}  // namespace Quorvel
