/*
 * Builds a test character when its scene starts without a "GameRoot" object, then moves it by keys
 * and taps. OnCreate runs InitActor, which fills player, animator and moveable, and then
 * InitShadowProjector, which needs that player. Each frame OnUpdate turns held keys into
 * OnJoystickUpdate calls, while taps arrive through OnSimpleTap; both end in MoveTo and status 1,
 * and the move callback sets status 0 again. If no template can be loaded, moveable stays null and
 * the input handlers do nothing. The flight panel works on curFlyHeight, which TweenFlyHeight
 * passes on to moveable.
 */
#include "profiling/devtools/scene_driver.h"

#include <charconv>
#include <cmath>

#include "classic/actors/actor_render.h"
#include "classic/actors/moveable_object.h"
#include "classic/cameras/camera_follow.h"
#include "classic/scene/scene_optimize.h"
#include "foundation/tables/game_layers.h"
#include "platform/animation/animator.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/graphics/scene/camera.h"
#include "platform/gui/gui.h"
#include "platform/input/devices/input.h"
#include "platform/input/events/gestures.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/physics/physics.h"
#include "platform/tween/tweens.h"
#include "profiling/devtools/editor_resources.h"
#include "scenes/shadows/shadow_projector.h"

namespace Quorvel {
namespace {

using Engine::Gestures;
using Engine::GestureType;
using Engine::Gui;
using Engine::Input;
using Engine::KeyCode;

constexpr float kStepLength = 8;
constexpr float kTurnSpeed = 10;

/// The start-up root sits on the first scene's object of that name.
bool IsInGame() { return SceneObject::Find("GameRoot") != nullptr; }

// Drops the height without rescaling: a unit direction pitched down by 60 degrees comes out with
// length 0.5. OnJoystickUpdate makes up for that by normalising.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

/// A copy of the template that the editor's resources hold, or null when they hold none.
SceneObject* InstantiateLoaded(std::string_view bundleName, std::string_view assetName) {
  SceneObject* original = EditorResourceMgr::LoadGameObject(bundleName, assetName);
  return original ? Engine::Instantiate(*original) : nullptr;
}

}  // namespace

void SceneDriver::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("actorAsset", actorAsset);
  f.Field("minFlyOffset", minFlyOffset);
  f.Field("maxFlyHeight", maxFlyHeight);
  f.Field("moveSpeed", moveSpeed);
}

void SceneDriver::OnCreate() {
  // The return matters as much as the Destroy: without it the driver would still create its
  // character and register gestures inside the running game.
  if (IsInGame()) {
    Engine::Destroy(&GetObject());
    return;
  }
  InitActor();
  InitShadowProjector();
  if (player) SceneOptimizeMgr::SetCenterPoint(&player->GetTransform());
}

void SceneDriver::OnDestroy() {
  // The handlers capture a bare `this`, so they must be gone before the driver is. InitActor
  // registers them with the driver as owner, which is what RemoveOwner matches.
  for (const GestureType type : {GestureType::Swipe, GestureType::Pinch, GestureType::SimpleTap}) {
    Gestures::On(type).RemoveOwner(this);
  }
}

std::string SceneDriver::GetAnimatorOCPath(std::string_view asset, std::string_view single) {
  std::string_view number = asset;
  if (const size_t at = number.find(".prefab"); at != std::string_view::npos) number = number.substr(0, at);
  // from_chars leaves the value untouched when the name does not start with a number, so such an
  // asset yields "0_ Controller". With "10001.prefab" and "2", the number is 10001, the integer
  // division gives 10, and the path is "TestController/Role/10_ Controller2".
  int value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return "TestController/Role/" + std::to_string(value / 1000) + "_ Controller" + std::string(single);
}

void SceneDriver::InitActor() {
  // The follow camera's rig; it is found again above the main camera once the player stands.
  InstantiateLoaded("uis/view/scene_load_prefab", "CameraFollow.prefab");
  player = InstantiateLoaded(actorAsset.BundleName(), actorAsset.AssetName());
  if (!player) return;  // without the editor's resources there is nothing to drive
  if (auto* render = player->GetComponent<ActorRender>()) render->SetIsCastShadow(true);
  animator = player->GetComponent<Engine::Animator>();
  moveable = player->GetOrAddComponent<MoveableObject>();
  moveable->SetPosition(GetTransform().Position());
  curFlyHeight = moveable->Height(GameLayers::Walkable(), {});
  // The mover sits on the player's object and may call back after the driver is gone, so the
  // callback holds a Ref and tests it instead of capturing `this`.
  moveable->SetMoveCallback([driver = Ref<SceneDriver>(this)](int) {
    if (driver) driver->SetStatus(0);
  });
  const std::string path = GetAnimatorOCPath(actorAsset.AssetName(), "2");
  auto* controller = Engine::Resources::Load<Engine::RuntimeAnimatorController>(path);
  // A missing controller leaves the template's own.
  if (animator && controller) animator->SetRuntimeController(controller);
  Engine::Camera* main = Engine::Camera::Main();
  // The rig is looked for on the main camera's object and its parents. The target has to be set
  // before SyncImmediate, which would otherwise have no player to line up with. Without a rig,
  // cameraFollow stays null and swipes and pinches have no effect.
  if (auto* follow = main ? main->GetObject().GetComponentInParent<CameraFollow>() : nullptr) {
    follow->SetTarget(&player->GetTransform());
    follow->SyncImmediate();
    cameraFollow = follow;
  }
  // The classic scene streams its models around the player; its meshes come with the scene here.
  SceneOptimizeMgr::SetCenterPoint(&moveable->GetTransform());
  SceneOptimizeMgr::StartLoadEngineMeshs("", [](bool) {});
  Gestures::On(GestureType::Swipe).Add([this](const Engine::Gesture& gesture) { OnSwipe(gesture); }, this);
  Gestures::On(GestureType::Pinch).Add([this](const Engine::Gesture& gesture) { OnPinch(gesture); }, this);
  Gestures::On(GestureType::SimpleTap).Add([this](const Engine::Gesture& gesture) { OnSimpleTap(gesture); }, this);
}

void SceneDriver::InitShadowProjector() {
  SceneObject* object = InstantiateLoaded("misc/projector_prefab", "HardShadowProjector.prefab");
  auto* projector = object ? object->GetComponent<ShadowProjector>() : nullptr;
  if (!projector) return;
  shadowProjector = projector;
  projector->SetTarget(player ? &player->GetTransform() : nullptr);
}

void SceneDriver::SetStatus(int status) {
  if (animator) animator->SetInteger("status", status);
}

void SceneDriver::OnUpdate() {
  // Null when InitActor found no template, in which case there is nobody to move or to centre the
  // scene on.
  if (!moveable) return;
  if (shadowProjector) shadowProjector->UpdateForward();
  SceneOptimizeMgr::SetCenterPoint(&moveable->GetTransform());
  // Several keys held give several walks in one frame; the last one wins.
  if (Input::GetKey(KeyCode::W)) OnJoystickUpdate(0, 1);
  if (Input::GetKey(KeyCode::S)) OnJoystickUpdate(0, -1);
  if (Input::GetKey(KeyCode::A)) OnJoystickUpdate(-1, 0);
  if (Input::GetKey(KeyCode::D)) OnJoystickUpdate(1, 0);
}

// Here fy runs along the camera's view and fx across it: (0, 1) gives yaw 0, (1, 0) gives 90
// degrees and (0, -1) gives 180. Without a main camera, world +z counts as forward. The result's x
// and y are world x and z.
Vector2 SceneDriver::ActuallyMoveDir(float fx, float fy) {
  if (fx == 0 && fy == 0) return {0, 0};
  Engine::Camera* camera = Engine::Camera::Main();
  const Vector3 forward = camera ? Flat(camera->GetTransform().Forward()) : Vector3{0, 0, 1};
  // The turn from straight ahead to (fx, 0, fy) is a yaw alone: a horizontal direction has no pitch or roll.
  const float yaw = std::atan2(fx, fy) * Math::kRadToDeg;
  const Vector3 turned = Quaternion::AngleAxis(yaw, Vector3::Up()) * forward;
  return {turned.x, turned.z};
}

void SceneDriver::OnJoystickUpdate(float fx, float fy) {
  if (isFlyUp || isFlyDown || !moveable || !player) return;
  Vector2 d = ActuallyMoveDir(fx, fy);
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Normalising keeps the step at kStepLength whatever the camera's pitch. A camera looking
  // straight down has no horizontal part, and the threshold then gives a zero direction instead of
  // a division by zero.
  d = length > 0.00001f ? Vector2{d.x / length, d.y / length} : Vector2{0, 0};
  const Vector3 position = player->GetTransform().Position();
  const Vector3 target = position + Vector3{d.x, 0, d.y} * kStepLength;
  moveable->RotateTo(target, kTurnSpeed);
  // A height of minus infinity refuses the step. The turn was already ordered above, so the
  // character still faces the way that was pressed.
  if (moveable->Height(GameLayers::Walkable(), target) == -Math::kInfinity) return;
  moveable->MoveTo(target, moveSpeed);
  SetStatus(1);
}

void SceneDriver::OnSimpleTap(const Engine::Gesture& gesture) {
  // isFly alone is enough to block taps, whereas OnJoystickUpdate stops only for isFlyUp and
  // isFlyDown, so the keys keep working in flight.
  if (isFly || isFlyDown || isFlyUp || !moveable) return;
  Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return;
  const std::vector<Engine::RaycastHit> hits = Engine::Physics::RaycastAll(
      camera->ScreenPointToRay(gesture.position), Math::kInfinity, Engine::Physics::LayerBit(GameLayers::Walkable()));
  if (hits.empty()) return;
  // The first in the order the physics gives them, not the nearest.
  const Vector3 point = hits.front().point;
  moveable->RotateTo(point, kTurnSpeed);
  moveable->MoveTo(point, moveSpeed);
  SetStatus(1);
}

void SceneDriver::OnSwipe(const Engine::Gesture& gesture) {
  if (CameraFollow* follow = cameraFollow.Get()) follow->Swipe(gesture.swipeVector.x, gesture.swipeVector.y);
}

void SceneDriver::OnPinch(const Engine::Gesture& gesture) {
  if (CameraFollow* follow = cameraFollow.Get()) follow->Pinch(gesture.deltaPinch);
}

void SceneDriver::TweenFlyHeight(float to, bool logSteps) {
  // The tween can run on after the driver is destroyed, hence the Ref. Each step writes
  // curFlyHeight back, so a new tween started midway begins at the height reached so far and not
  // at the old goal.
  Engine::Tweens::FromTo(curFlyHeight, to, 0.2f, [driver = Ref<SceneDriver>(this), logSteps](float value) {
    if (!driver) return;
    if (logSteps) Log::Error("====={}", value);
    driver->curFlyHeight = value;
    if (driver->moveable) driver->moveable->SetFlyHeight(value);
  });
}

void SceneDriver::DrawFly() {
  const Vector2 screen = Gui::ScreenSize();
  Gui::Box({0, screen.y - 100, 100, 100}, "", Gui::Skin().box);
  Gui::BeginArea({0, screen.y - 100, 100, 100});
  Gui::Label("飞行切换：");
  if (Gui::Button("关闭此面板")) GetObject().SetActive(false);
  Gui::Button("飞行");
  Gui::Button("降落");
  Gui::EndArea();
  // This return may only come after EndArea, because each BeginArea needs its matching end in the
  // same pass.
  if (!isFly || isFlyUp) return;
  Gui::Box({screen.x - 100, screen.y - 100, 100, 100}, "", Gui::Skin().box);
  Gui::BeginArea({screen.x - 100, screen.y - 100, 100, 100});
  Gui::Label("飞行高度：");
  // The button stands left of && so that it is drawn even when the height limit forbids the climb;
  // with the operands swapped it would vanish at the limit. The next button follows the same
  // order.
  if (Gui::Button("上升") && curFlyHeight + 1 < maxFlyHeight) TweenFlyHeight(curFlyHeight + 2, true);
  if (Gui::Button("下降") && moveable && curFlyHeight - 1 > moveable->Height(GameLayers::Walkable(), {}) + minFlyOffset)
    TweenFlyHeight(curFlyHeight - 2, false);
  Gui::EndArea();
}

void SceneDriver::UpdateFlyHeight(float) {
  if (moveable) moveable->SetFlyHeight(curFlyHeight);
}

void SceneDriver::RemoveWing() {
  if (wing) Engine::Destroy(wing.Get());
  // Clearing the reference keeps a second call from destroying the same object again.
  wing = nullptr;
  if (animator) animator->SetLayerWeight(1, 0);
}

}  // namespace Quorvel
