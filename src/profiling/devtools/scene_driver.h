#pragma once

#include <string>
#include <string_view>

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "velmora/core/asset_id.h"

namespace Engine {
class Animator;
struct Gesture;
}  // namespace Engine

namespace Quorvel {

class CameraFollow;
class MoveableObject;
class ShadowProjector;

/// Walks a test character through a scene opened on its own, without the game's start-up root: the character, its
/// walking controller and its shadow come from the editor's resources, the keys W, A, S and D walk it relative to
/// the main camera, and a tap on walkable ground sends it there. Entered from the running game, it removes itself.
/// Main thread only.
class SceneDriver final : public Behaviour {
  ENGINE_OBJECT(SceneDriver, Behaviour);

 public:
  void Describe(Fields& f) override;

  void InitActor();
  void InitShadowProjector();
  SceneObject* Player() const { return player.Get(); }
  void SetPlayer(SceneObject* value) { player = value; }
  /// "TestController/Role/" + the asset's number divided by 1000 + "_ Controller" + `single`.
  static std::string GetAnimatorOCPath(std::string_view asset, std::string_view single);
  /// Walks eight units in the camera-relative direction (fx, fy).
  void OnJoystickUpdate(float fx, float fy);
  /// The direction (fx, fy) turned into the main camera's horizontal frame; (fx, fy) = forward, right.
  static Vector2 ActuallyMoveDir(float fx, float fy);
  void OnSimpleTap(const Engine::Gesture& gesture);
  /// A swipe turns the follow camera, a pinch zooms it; nothing without one.
  void OnSwipe(const Engine::Gesture& gesture);
  void OnPinch(const Engine::Gesture& gesture);
  /// The flight test panel, for the immediate-mode pass.
  void DrawFly();
  void UpdateFlyHeight(float unused);
  void RemoveWing();

  Velmora::AssetID actorAsset{"actors/role/10001_prefab", "10001.prefab"};
  /// The follow camera above the main camera, or none.
  Ref<CameraFollow> cameraFollow;
  float minFlyOffset = 2;
  float maxFlyHeight = 120;
  Ref<SceneObject> player;
  Ref<Engine::Animator> animator;
  Ref<MoveableObject> moveable;
  Vector3 lastMousePosition;
  float moveSpeed = 5;
  float curFlyHeight = 0;
  bool isFly = false;
  bool isFlyUp = false;
  bool isFlyDown = false;
  Ref<SceneObject> wing;
  Ref<ShadowProjector> shadowProjector;

 private:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void SetStatus(int status);
  void TweenFlyHeight(float to, bool logSteps);
};

}  // namespace Quorvel
