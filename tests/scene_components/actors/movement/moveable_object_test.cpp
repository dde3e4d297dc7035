/*
 * An entity walks, swims and turns over box colliders, with frames run by hand. Slab places a box
 * with its top at the given height, and the mover takes its own height from the ground or water it
 * finds there. Callbacks report 1 for an arrival, 0 for a stop, and a bool for water. Several
 * tests change the mover from inside such a callback, because one step can walk, change the water
 * state and turn, and a later part must respect what an earlier callback did.
 */
#include "entity/runtime/rgui_game_objects.h"
#include "platform/objects/loop/time.h"
#include "platform/physics/physics.h"
#include "scene_components/actors/movement/rgui_moveable_object.h"
#include "tests/scene_components/scene_test.h"

namespace Quorvel {
namespace {

class Moveable : public SceneTest {
 protected:
  Moveable()
      : node(Entity("walker", {0, 5, 0}, R"("MoveableObject": {})")),
        mover(ComAt<RGUIMoveableObject>(node, "", ComType::MoveableObject)) {
    RunFrames();
  }

  Vector3 Position() const { return node.GetGameObject()->GetTransform().Position(); }

  // Must stay above mover, whose initializer uses it.
  RGUINode& node;
  RGUIMoveableObject& mover;
};

TEST_F(Moveable, WalksOntoTheGroundAndArrivesOnce) {
  Slab(0, GameLayers::Walkable());
  Slab(1, GameLayers::Walkable(), {0, 0, 40}).SetSize({8, 1, 8});  // a step up around (0, 1, 40)
  globals.Constant("walker", &mover);
  ASSERT_TRUE(RunLua(R"(
    heard = ""
    walker:SetMoveCallback(function(result) heard = heard .. result .. " " end)
    walker:SetOffset(Engine.Vector3(0, 0.25, 0))
    walker:MoveTo(3, 7, 40, 2))"));
  EXPECT_NEAR(Position().y, 0.25f, 1e-4f) << "the offset puts it on the ground at once";
  RunFrames(26);  // 2 units a second, 0.02 seconds a frame: 26 frames cover 1.04 of some 40.1 units
  EXPECT_TRUE(mover.IsMoving());
  // 1500 frames at 0.04 units each allow 60 units, well over the 40.1 of the walk, so the loop
  // ends even if the mover never arrives.
  for (int i = 0; i < 1500 && mover.IsMoving(); ++i) RunFrames();
  EXPECT_EQ(Position().x, 3);
  EXPECT_EQ(Position().z, 40);
  EXPECT_NEAR(Position().y, 1.25f, 1e-5f) << "the target, snapped, plus the offset";
  EXPECT_TRUE(RunLua("assert(heard == '1 ', heard)"));

  // Stopping tells 0; a zero speed never arrives.
  mover.MoveTo({0, 0, 0}, 0);
  RunFrames(5);
  EXPECT_TRUE(mover.IsMoving());
  mover.StopMove();
  EXPECT_TRUE(RunLua("assert(heard == '1 0 ', heard)"));

  ASSERT_TRUE(RunLua(R"(
    walker:SetEnterWaterCallBack(function(inWater) heard = tostring(inWater) end)
    assert(heard == "false", heard))"));
}

TEST_F(Moveable, SwimsWhereTheWaterIsDeepAndSaysSoOnce) {
  Slab(0, GameLayers::Walkable());
  BoxCollider& water = Slab(1.5f, GameLayers::Water());
  std::string heard;
  mover.SetEnterWaterCallBack([&](bool in) { heard += in ? "in " : "out "; });
  EXPECT_EQ(heard, "out ") << "told the present state at once";
  // Water counts as deep by comparison with this height. A surface 1.5 above the floor is deep and
  // carries the entity at y = 1.5; at 0.8 it is shallow and the entity stands on the floor at 0.
  mover.SetWaterHeight(1);
  mover.SetCheckWater(true);
  EXPECT_NEAR(Position().y, 1.5f, 1e-5f);
  EXPECT_TRUE(mover.IsInWater());
  water.GetTransform().SetPosition({0, 0.3f, 0});  // surface at 0.8: shallow
  // The collider was moved through its transform, and the height queries in SetPosition must see
  // its new place without a frame in between.
  Physics::SyncTransforms();
  mover.SetPosition(Position());
  EXPECT_NEAR(Position().y, 0, 1e-5f);
  mover.SetPosition(Position());
  EXPECT_EQ(heard, "out in out ");
}

TEST_F(Moveable, OffsetsAndPlacesAsTheScriptsExpect) {
  Slab(2, GameLayers::Walkable());
  // An offset is added to the current position at once, so two equal calls move x from 0 to 1 and
  // then to 2, while y comes down from 5 to the slab at 2.
  mover.SetOffset({1, 0, 0});
  mover.SetOffset({1, 0, 0});
  EXPECT_EQ(Position(), (Vector3{2, 2, 0})) << "each call snaps where the last one left it";
  mover.SetPosition({});
  EXPECT_EQ(Position(), (Vector3{1, 2, 0})) << "the zero point asks for the height under the entity itself";

  // No ground below: keep the point's height, or the entity's own.
  mover.SetOffset({});
  mover.SetPosition({500, 7, 0});
  EXPECT_EQ(Position(), (Vector3{500, 7, 0}));
  mover.SetIsKeepGroundH(true);
  mover.SetPosition({600, 9, 0});
  // With the flag set, the entity's own height of 7 wins over the point's 9, since no slab reaches
  // x = 600.
  EXPECT_EQ(Position(), (Vector3{600, 7, 0}));
  EXPECT_EQ(mover.Height(-1, {}), -Math::kInfinity) << "a layer the table lacks hits nothing";
  EXPECT_NEAR(mover.Height(GameLayers::Walkable() + 32, {1, 0, 1}), 2, 1e-4f) << "the layer number, modulo 32";

  // Walking free ends on the target's x and z at the entity's own height, without the offset.
  mover.isWalkFree = true;
  // This lifts the entity from 7 to 12. The walk then covers one unit at 0.2 a frame and keeps the
  // 12; adding the offset again on arrival would give 17.
  mover.SetOffset({0, 5, 0});
  mover.MoveTo({601, 0, 0}, 10);
  RunFrames(10);
  EXPECT_EQ(Position(), (Vector3{601, 12, 0}));
}

TEST_F(Moveable, TurnsLevelTowardATarget) {
  std::string heard;
  mover.SetRotateCallback([&](int result) { heard += std::to_string(result) + " "; });
  // The entity's own position and the point right above it have no horizontal part, so neither
  // call starts a turn or reports one.
  for (const Vector3 nowhere : {Position(), Position() + Vector3{0, 10, 0}}) mover.RotateTo(nowhere, 5);
  EXPECT_FALSE(mover.IsRotating()) << "no direction to face";
  mover.RotateTo(Position() + Vector3{10, 30, 0}, 5);
  for (int i = 0; i < 400 && mover.IsRotating(); ++i) RunFrames();
  EXPECT_EQ(heard, "1 ");
  EXPECT_TRUE(Near(node.GetGameObject()->GetTransform().Rotation(), Quaternion::LookRotation({1, 0, 0})));
}

TEST_F(Moveable, ATurnThatACallbackStopsWithinAStepDoesNotArriveToo) {
  Slab(0, GameLayers::Walkable());
  Slab(1.5f, GameLayers::Water(), {0, 0, 52});  // deep water from z = 2 on
  Physics::SyncTransforms();
  mover.SetCheckWater(true);
  std::string heard;
  mover.SetRotateCallback([&](int result) { heard += "turn " + std::to_string(result) + " "; });
  mover.SetMoveCallback([&](int result) { heard += "walk " + std::to_string(result) + " "; });
  mover.SetEnterWaterCallBack([&](bool in) {
    // Registering the callback reports the present state, which is false here; that report is
    // dropped to keep it out of the expected text.
    if (!in) return;
    heard += "in ";
    mover.StopRotate();
  });
  mover.RotateTo(Position() + Vector3{10, 0, 0}, 50);  // the whole way in one frame
  // At 1000 units a second a frame covers 20, so the walk ends at z = 3, in the water, within one
  // frame. The water callback stops the turn, which reports 0, and the walk reports its arrival
  // last. The turn would also have finished in this frame, but must not add a 1.
  mover.MoveTo({0, 0, 3}, 1000);
  RunFrames();
  EXPECT_EQ(heard, "in turn 0 walk 1 ");
  EXPECT_NEAR(Position().y, 1.5f, 1e-5f);
}

TEST_F(Moveable, AnArrivalCallbackMayEndTheEntityOrSendItOn) {
  Slab(0, GameLayers::Walkable());
  int arrivals = 0;
  mover.SetMoveCallback([&](int) {
    // At 2 units a frame each walk of one unit takes one frame. The first arrival starts the
    // second walk from inside the callback, and the second destroys the entity, so mover and node
    // are not touched again. The frames that follow would expose an update still reaching for it.
    if (++arrivals == 1) {
      mover.MoveTo({0, 0, 2}, 100);  // straight on
    } else {
      RGUIGameObjects::DestroyImmediate(node.GetGameObject());
    }
  });
  mover.MoveTo({0, 0, 1}, 100);
  RunFrames(3);
  EXPECT_EQ(arrivals, 2);
  RunFrames(2);
}

}  // namespace
}  // namespace Quorvel
