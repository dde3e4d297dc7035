/*
 * Seats riders on mounts, hangs objects on moving targets, copies attach effects and probes what
 * Lua can reach, checking positions, animator values and component lists. The mounting tests build
 * a rider and mounts from plain objects, call AddMount or AddFightMount, and run a frame before
 * they read positions or gait, since the following happens during frames. Animators share one
 * controller, built on first use, but keep their own parameter values. The rider's animator is
 * held in a fixture field that each new rider overwrites, so it belongs to the rider made last.
 */
#include "classic/actors/actor_attachment.h"

#include "classic/actors/actor_render.h"
#include "classic/actors/change_skin.h"
#include "classic/actors/trail_renderer_controller.h"
#include "classic/cameras/camera_follow.h"
#include "classic/classic_bindings.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/object_template.h"
#include "platform/objects/scene_object.h"
#include "scene_components/cameras/cut_scenes/cg_controller.h"
#include "tests/support/script_test.h"

namespace Quorvel {
namespace {

using Engine::AnimatorController;
using Engine::AnimatorControllerParameterType;

/// Riders and mounts on plain objects. Every animator has the riding parameters and four layers.
class ClassicAttachmentTest : public ScriptTest {
 protected:
  // The script tests use names such as Game.AttachSkin and FightSceneObj, which have to be bound
  // before any Lua runs.
  ClassicAttachmentTest() { BindClassicGameplay(globals); }

  Animator* Animate(SceneObject& object) {
    // Built once per test and reused by later animators, riders and mounts alike.
    if (!controller) {
      controller = New<AnimatorController>();
      using Type = AnimatorControllerParameterType;
      controller->parameters = {
          {"status", Type::Int}, {"speed", Type::Float}, {"mount", Type::Bool}, {"MountDown", Type::Trigger}};
      // The order is part of the setup: the dismount tests address the layers by index, where 1 is
      // "Upper", 2 is "Ride" and 3 is "Fight".
      for (const char* name : {"Base", "Upper", "Ride", "Fight"}) controller->layers.push_back({.name = name});
      for (auto& layer : controller->layers) layer.states = {{.name = "Idle"}};
    }
    auto* animator = object.AddComponent<Animator>();
    animator->SetRuntimeController(controller.Get());
    return animator;
  }

  static SceneObject& Child(SceneObject& parent, std::string_view name, Vector3 at) {
    auto* child = New<SceneObject>(name);
    child->GetTransform().SetParent(&parent.GetTransform(), false);
    // The offset is local, so it moves with the parent: a seat at (0, 3, 0) under a mount at (10,
    // 0, 0) lies at (10, 3, 0).
    child->GetTransform().SetLocalPosition(at);
    return *child;
  }

  /// A rider at the origin with `points` attach points, point i at height i.
  ActorAttachment& Rider(int points) {
    auto* rider = New<SceneObject>("rider");
    // Remembered for the tests that set or read the rider's parameters; Mount discards its own
    // animator, so making a mount does not disturb this.
    riderAnimator = Animate(*rider);
    auto* attachment = rider->AddComponent<ActorAttachment>();
    for (int i = 0; i < points; ++i) {
      // The place in the list is the index by which a point is chosen, so P8 exists from nine
      // points on.
      attachment->attachPoints.emplace_back(&Child(*rider, fmt::format("P{}", i), {0, float(i), 0}).GetTransform());
    }
    return *attachment;
  }

  /// A mount at `at`; with a seat, its actor render names the node "Seat", 3 above it.
  SceneObject& Mount(Vector3 at, bool withSeat) {
    auto* mount = New<SceneObject>("mount");
    mount->GetTransform().SetPosition(at);
    Animate(*mount);
    auto* render = mount->AddComponent<ActorRender>();
    // The mount finds its seat through this array. Left empty, no name can be found, and the
    // mount's own transform serves as the seat.
    if (withSeat) render->nodeArray.emplace_back(&Child(*mount, "Seat", {0, 3, 0}));
    return *mount;
  }

  Ref<AnimatorController> controller;
  Animator* riderAnimator = nullptr;
};

// Each pair of cases sits on either side of a limit. Riding uses the point at index 8, so eight
// points fall back to the rider and nine give P8; fighting uses index 5, so five fall back and six
// give P5.
TEST_F(ClassicAttachmentTest, TheRiderPointIsTheMountsPointOnlyWhenTheActorHasIt) {
  struct Case {
    const char* why;
    int points;
    bool fight;
    const char* riderPoint;
  };
  for (const auto& [why, points, fight, riderPoint] :
       {Case{"eight points", 8, false, "rider"}, Case{"nine points", 9, false, "P8"},
        Case{"five points, fighting", 5, true, "rider"}, Case{"six points, fighting", 6, true, "P5"}}) {
    ActorAttachment& rider = Rider(points);
    SceneObject& mount = Mount({10, 0, 0}, true);
    fight ? rider.AddFightMount(&mount, false, "Seat") : rider.AddMount(&mount, false, "Seat");
    EXPECT_EQ(rider.seat.mountAttach->Name(), riderPoint) << why;
    EXPECT_EQ(rider.seat.mountPoint->Name(), "Seat") << why;
    RunFrames();
    const Vector3 seat{10, 3, 0};
    // What lands on the seat differs: a fighting rider is placed there by its own transform even
    // when P5 was found, while an ordinary rider has its attach point brought to the seat.
    EXPECT_EQ(fight ? rider.GetTransform().Position() : rider.seat.mountAttach->Position(), seat) << why;
    Destroy(&rider.GetObject());
    Destroy(&mount);
  }
}

TEST_F(ClassicAttachmentTest, AMountWithoutTheNamedNodeSeatsTheRiderOnItselfNeverOnAnEarlierMountsNode) {
  ActorAttachment& rider = Rider(9);
  SceneObject& first = Mount({10, 0, 0}, true);
  SceneObject& bare = Mount({-10, 0, 0}, false);
  SceneObject& other = Mount({0, 0, 10}, true);

  // The first mount leaves a found "Seat" behind. The next one has none, which would show if the
  // earlier node were kept.
  rider.AddMount(&first, false, "Seat");
  rider.AddMount(&bare, false, "Seat");
  EXPECT_EQ(rider.seat.mountPoint.Get(), &bare.GetTransform());
  RunFrames();
  // Checked on P8, the point that is brought to the seat: the bare mount's origin stands in for
  // the seat, without the height of 3.
  EXPECT_EQ(rider.seat.mountAttach->Position(), Vector3(-10, 0, 0));

  rider.AddMount(&other, false, "Seat");
  EXPECT_EQ(rider.seat.mountPoint->Name(), "Seat");
  EXPECT_EQ(rider.seat.mountPoint->Parent(), &other.GetTransform());
  // The mount does have a node, but under another name, so a failed search falls back to the mount
  // and not to whatever node there is.
  rider.AddMount(&first, false, "Saddle");
  EXPECT_EQ(rider.seat.mountPoint.Get(), &first.GetTransform()) << "no node of that name";
}

TEST_F(ClassicAttachmentTest, ADrivingRiderHandsItsGaitToTheMountAndAPartnerDoesNot) {
  // Each round makes a new mount whose parameters start at zero, so a zero after the frame means
  // that the partner passed nothing on.
  for (bool partner : {false, true}) {
    ActorAttachment& rider = Rider(9);
    SceneObject& mount = Mount({}, true);
    rider.AddMount(&mount, partner, "Seat");
    EXPECT_TRUE(riderAnimator->GetBool("mount"));
    // Written to the rider's animator alone; during the next frame a driving rider copies both
    // values to its mount.
    riderAnimator->SetInteger("status", 2);
    riderAnimator->SetFloat("speed", 4);
    RunFrames();
    Animator& gait = *mount.GetComponent<Animator>();
    EXPECT_EQ(gait.GetInteger("status"), partner ? 0 : 2) << partner;
    EXPECT_EQ(gait.GetFloat("speed"), partner ? 0 : 4) << partner;
    Destroy(&rider.GetObject());
  }
}

TEST_F(ClassicAttachmentTest, DismountingPutsTheRiderBackAndWeighsTheRidingLayersOut) {
  for (bool trigger : {true, false}) {
    ActorAttachment& rider = Rider(9);
    SceneObject& mount = Mount({5, 0, 0}, true);
    RunFrames();
    // Decides whether leaving the mount also raises the MountDown trigger. The position, the
    // "mount" flag and the layer weights are expected to be the same either way.
    rider.SetMountUpTriggerEnable(trigger);
    rider.AddMount(&mount, false, "Seat");
    RunFrames();
    // No frame runs between this call and the checks, so position, parameters and weights must be
    // set inside the call itself.
    rider.RemoveMount();
    EXPECT_FALSE(rider.HasMount());
    EXPECT_EQ(rider.GetTransform().LocalPosition(), Vector3{});
    EXPECT_FALSE(riderAnimator->GetBool("mount"));
    EXPECT_EQ(riderAnimator->GetBool("MountDown"), trigger);
    EXPECT_EQ(riderAnimator->GetLayerWeight(2), 0);
    EXPECT_EQ(riderAnimator->GetLayerWeight(3), 0);
    EXPECT_EQ(riderAnimator->GetLayerWeight(1), 1);
    Destroy(&rider.GetObject());
  }
}

// A mount that is gone is no mount: the next one is taken without dismounting from it first.
TEST_F(ClassicAttachmentTest, AGoneMountIsNotDismountedWhenTheNextIsTaken) {
  ActorAttachment& rider = Rider(9);
  SceneObject& first = Mount({5, 0, 0}, true);
  SceneObject& next = Mount({-5, 0, 0}, true);
  RunFrames();
  rider.AddMount(&first, false, "Seat");
  RunFrames();
  Destroy(&first);
  // A frame passes after the mount's end, so the rider holds a reference to something gone by the
  // time the next mount is taken.
  RunFrames();
  // Raised by hand because dismounting sets both weights to 0: if the switch went through a
  // dismount, they would not still be 1 below.
  riderAnimator->SetLayerWeight(2, 1);
  riderAnimator->SetLayerWeight(3, 1);
  rider.AddMount(&next, false, "Seat");
  EXPECT_FALSE(riderAnimator->GetBool("MountDown"));
  EXPECT_EQ(riderAnimator->GetLayerWeight(2), 1);
  EXPECT_EQ(riderAnimator->GetLayerWeight(3), 1);
  EXPECT_TRUE(riderAnimator->GetBool("mount"));
  EXPECT_EQ(rider.GetMount(), &next);
}

TEST_F(ClassicAttachmentTest, AJumpMovesTowardTheSeatForOneFrame) {
  ActorAttachment& rider = Rider(9);
  SceneObject& mount = Mount({}, true);
  rider.AddMount(&mount, false, "Seat");
  // The jump's two ends are set by hand, after AddMount and with no frame in between, so the
  // expected numbers do not depend on the seat.
  rider.targetPos = {10, 10, 0};
  rider.lastPos = {0, 1, 0};
  rider.GetTransform().SetLocalPosition({});
  // At this speed one ordinary frame covers the whole way to the target, height included, and the
  // jump state is back at 0 afterwards.
  rider.JumpUp(3);
  RunFrames();
  EXPECT_EQ(rider.GetTransform().LocalPosition(), Vector3(10, 10, 0));
  EXPECT_EQ(rider.jumpState, 0);

  rider.GetTransform().SetLocalPosition({});
  rider.JumpUp(1);
  // A quarter second at speed 1 covers 0.25 of the way: x goes from 0 to 10 * 0.25 = 2.5, while y
  // stays at the 1 of lastPos and does not rise towards 10.
  RunFrames(1, 0.25f);
  EXPECT_EQ(rider.GetTransform().LocalPosition(), Vector3(2.5f, 1, 0)) << "a quarter of the way, at the height it left";
  rider.RemoveMount();
  // With the mount gone, a jump of 0 puts the rider back at its local origin within the call; no
  // frame is needed.
  rider.JumpUp(0);
  EXPECT_EQ(rider.GetTransform().LocalPosition(), Vector3{});
}

TEST_F(ClassicAttachmentTest, AnAttachPointOutsideTheListIsTheActorItselfAlsoFromAScript) {
  // Two points make 0 and 1 the valid indices, counted from zero even in Lua. The script tries -1,
  // the first index past the end and numbers far outside, and expects the rider's own transform
  // for each.
  ActorAttachment& rider = Rider(2);
  globals.Constant("rider", &rider);
  EXPECT_TRUE(RunLua(R"(
    assert(rider:GetAttachPoint(1).gameObject.name == "P1")
    for _, i in ipairs({-1, 2, 3, -100000}) do assert(rider:GetAttachPoint(i).gameObject.name == "rider", i) end)"));
}

// Members that the components have for the engine's own use stay out of the scripts' reach; those offered remain.
TEST_F(ClassicAttachmentTest, ScriptsSeeOnlyTheMembersOffered) {
  SceneObject& actor = *New<SceneObject>("actor");
  globals.Constant("render", actor.AddComponent<ActorRender>())
      .Constant("skin", actor.AddComponent<ChangeSkin>())
      .Constant("cut", actor.AddComponent<CGController>())
      .Constant("follow", actor.AddComponent<CameraFollow>())
      .Constant("rider", &Rider(0));
  // Both lists are read by plain indexing, where an unoffered member gives nil and raises no
  // error. The member's name is the assert message, so a failure tells which entry broke. A member
  // newly offered to scripts must leave the hidden list.
  EXPECT_TRUE(RunLua(R"(
    local offered = {
      {rider, "GetMount"}, {rider, "Prof"}, {render, "SetIsGray"}, {render, "FindNode"}, {Game.AttachSkin, "AttachMesh"},
      {FightSceneObj, "SetOffset"}, {FightSceneObj, "MoveTo"}, {follow, "Swipe"}, {follow, "ZoomSmoothing"},
      {CameraFollow, "Bind"}, {cut, "Play"}, {cut, "frameOperaList"}, {skin, "ChangeBody"},
    }
    for _, m in ipairs(offered) do assert(m[1][m[2]] ~= nil, m[2]) end
    local hidden = {
      {rider, "HasMount"}, {rider, "JumpUp"}, {render, "GetAllAttachEffects"}, {render, "TryGetBonesNameList"},
      {render, "GetGameObject"}, {render, "materialAttach"}, {render, "meshAttach"},
      {render, "SetForceRenderingOffInAnim"}, {render, "GetBoundExtents"}, {render, "actorAnimController"},
      {render, "materialQuality"}, {Game.AttachSkin, "ClearMeshes"}, {Game.AttachSkin, "SetRootBone"},
      {Game.AttachSkin, "ResetRootBone"}, {Game.AttachSkin, "ResetBoneDict"}, {Game.AttachSkin, "AttachPrefab"},
      {Game.AttachSkin, "AttachRootBone"}, {skin, "skinBone"}, {FightSceneObj, "FixToGround"},
      {FightSceneObj, "SetSpeed"}, {FightSceneObj, "SetRotationOffset"}, {FightSceneObj, "SetRotationX"},
      {FightSceneObj, "GetIsRotating"}, {cut, "frameOperaCount"}, {follow, "StopCameraUpdate"},
      {follow, "AudioListener"}, {follow, "ClampRotationAndDistance"},
    }
    for _, m in ipairs(hidden) do assert(m[1][m[2]] == nil, m[2]) end
    assert(ActorFadeout == nil and LockRotation == nil and (Velmora == nil or Velmora.LookTarget == nil)))"));
}

TEST_F(ClassicAttachmentTest, AnAttachEffectKeepsItsEffectObjectInACopy) {
  SceneObject& holder = *New<SceneObject>("holder");
  SceneObject& spark = *New<SceneObject>("spark");
  spark.GetTransform().SetParent(&holder.GetTransform());
  auto& attach = *holder.AddComponent<ActorAttachEffect>();
  EXPECT_FALSE(attach.effect);
  attach.effect = &spark;
  // A reference to an object inside the copied tree has to point into the copy. Were it carried
  // over unchanged, the copy would drive the spark of the original holder.
  SceneObject& copy = *Instantiate(holder, nullptr);
  const Transform* copied = copy.GetTransform().Find("spark");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copy.GetComponent<ActorAttachEffect>()->effect.Get(), &copied->GetObject());
}

TEST_F(ClassicAttachmentTest, AnAttachedObjectFollowsAtItsOffsetScaledWithItsTarget) {
  auto* hand = New<SceneObject>("hand");
  hand->GetTransform().SetLocalScale({2, 2, 2});
  hand->GetTransform().SetPosition({1, 0, 0});
  hand->GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
  auto* sword = New<SceneObject>("sword")->AddComponent<AttachObject>();
  // Entries are looked up by their first number. Two carry 1, and the first of them wins: the
  // offset is (0, 1, 0), not (0, 5, 0).
  sword->follow.physiqueConfig = {
      {1, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}}, {1, {0, 5, 0}, {}, {}}, {2, {0, 0, 3}, {0, 90, 0}, {2, 2, 2}}};
  sword->SetTransform(1);
  sword->SetAttached(&hand->GetTransform());
  RunFrames();
  const Vector3 at = sword->GetTransform().Position();
  // The offset of 1 is doubled by the hand's scale, and the quarter turn points it to -x, so x = 1
  // - 2 = -1 and y stays 0.
  EXPECT_NEAR(at.x, -1, 1e-5f) << "2 units along the hand's up, which points to -x";
  EXPECT_NEAR(at.y, 0, 1e-5f);

  // An unknown number leaves the placement in use as it was; CheckHasProf below is how a caller
  // can ask beforehand.
  sword->SetTransform(7);
  EXPECT_EQ(sword->follow.localPosition, Vector3(0, 1, 0)) << "no placement for 7";
  EXPECT_TRUE(sword->CheckHasProf(2));
  EXPECT_FALSE(sword->CheckHasProf(7));
  sword->CleanAttached();
  // Moved far off after the release, so an object that still followed would land near 50.
  hand->GetTransform().SetPosition({50, 0, 0});
  RunFrames();
  EXPECT_NEAR(sword->GetTransform().Position().x, -1, 1e-5f) << "stays where it was put";
}

TEST_F(ClassicAttachmentTest, AnAttachedObjectWithTrailsListsThemInATrailController) {
  auto* plain = New<SceneObject>("plain")->AddComponent<AttachObject>();
  EXPECT_FALSE(plain->GetObject().GetComponent<TrailRendererController>()) << "no trail, no controller";

  auto* cape = New<SceneObject>("cape");
  // Kept inactive while it is put together, so that the trail is in place before the object comes
  // to life and looks for trails among its children.
  cape->SetActive(false);
  Child(*cape, "hem", {0, -1, 0}).AddComponent<TrailRenderer>();
  cape->AddComponent<AttachObject>();
  cape->SetActive(true);
  auto* controller = cape->GetComponent<TrailRendererController>();
  ASSERT_TRUE(controller);
  // The size is asserted before the entry is read, as the next lines index the list.
  ASSERT_EQ(controller->trailRendererList.size(), 1u);
  EXPECT_EQ(controller->trailRendererList[0].renderer->GetObject().Name(), "hem");
  // The trail's starting position is recorded with it: the cape stands at the origin, so the hem's
  // offset is also its position.
  EXPECT_EQ(controller->trailRendererList[0].lastPosition, Vector3(0, -1, 0));
}

}  // namespace
}  // namespace Quorvel
