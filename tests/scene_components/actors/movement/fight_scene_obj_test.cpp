/*
 * A fight-scene entity is moved and turned through its component, from Lua and from C++, while
 * frames are run by hand. Moves and turns report through callbacks: 1 on arrival, 0 when a move is
 * stopped. The tests pin down where a move ends, how many frames it takes, and what happens when a
 * callback destroys the entity in the middle of a step. The last test looks at component lookup by
 * type, on the node and on the object itself.
 */
#include "scene_components/actors/movement/rgui_fight_scene_obj.h"

#include <cmath>
#include <string>

#include "entity/runtime/rgui_game_objects.h"
#include "entity/script_rgui.h"
#include "platform/objects/behaviour.h"
#include "tests/scene_components/scene_test.h"

namespace Quorvel {
namespace {

class FightSceneEntity : public SceneTest {
 protected:
  FightSceneEntity()
      : node(Entity("fighter", {0, 0, 0}, R"("FightSceneObj": {})")),
        obj(ComAt<RGUIFightSceneObj>(node, "", ComType::FightSceneObj)) {
    RunFrames();
    globals.Constant("fighter", &obj);
  }

  Vector3 Position() const { return node.GetGameObject()->GetTransform().Position(); }

  // Declared before obj, because obj's initializer looks the component up on this node.
  RGUINode& node;
  RGUIFightSceneObj& obj;
};

TEST_F(FightSceneEntity, AMoveTakesOneFixedStepEachFrameWhateverTheFrameTime) {
  ASSERT_TRUE(RunLua(R"(
    heard = ""
    fighter:SetMoveCallback(function(code) heard = heard .. code .. " " end)
    fighter:SetFixY(2)
    fighter:SetOffset(Engine.Vector3(0, 0.5, 0))
    fighter:SetPosition(0, 7, 0)
    assert(fighter:FixToGround(Engine.Vector3(1, 9, 3)).y == 2)
    fighter:MoveTo(10, 0, 0, 5))"));
  // SetPosition's height of 7 is ignored: y is the fixed 2 plus the offset's 0.5.
  EXPECT_EQ(Position(), (Vector3{0, 2.5f, 0}));
  for (const float frameSeconds : {1.f / 50, 1.f / 25}) {
    int frames = 0;
    // The cap of 500 frames turns a move that never ends into a failed count instead of a hang.
    while (obj.IsMoving() && frames < 500) {
      RunFrames(1, frameSeconds);
      ++frames;
    }
    EXPECT_NEAR(frames, 100, 1) << "10 units at 5 a second, in steps of 0.02 s, at " << 1 / frameSeconds
                                << " frames a second";
    // The first round walks out to x = 10, the second, at 25 frames a second, back to 0. Both take
    // about 100 frames, so the second lasts 4 seconds of frame time instead of 2.
    EXPECT_EQ(Position(), (Vector3{frameSeconds < 0.03f ? 10.f : 0.f, 2.5f, 0}));
    obj.MoveTo({0, 0, 0}, 5);
  }
  // The loop's last MoveTo is still pending, as no frame has run since. Stopping it adds the final
  // 0 to the two arrivals.
  obj.StopMove();
  EXPECT_TRUE(RunLua("assert(heard == '1 1 0 ', heard)"));
}

TEST_F(FightSceneEntity, AMoveToWhereItStandsArrivesWithoutNotANumber) {
  obj.SetFixY(1);
  obj.SetOffset({0, 0.5f, 0});
  obj.SetPosition({3, 0, 4});
  // Distance and speed are both zero, and 0 / 0 would put a NaN into the duration and from there
  // into the position.
  obj.MoveTo({3, 0, 4}, 0);
  EXPECT_EQ(obj.Motion().curveAllTime, 0);
  RunFrames();
  EXPECT_EQ(Position(), (Vector3{3, 1, 4})) << "the target on the floor, without the offset";
  EXPECT_FALSE(obj.IsMoving());
}

TEST_F(FightSceneEntity, TurnsSmoothlyAndCallbacksMayEndTheEntity) {
  std::string heard;
  obj.SetRotateCallback([&](int code) { heard += std::to_string(code) + " "; });
  obj.RotateTo({0, -3, 0}, 1, true);
  EXPECT_EQ(heard, "") << "straight below: nothing";
  obj.RotateTo({-1, 0, 0}, 10, false);
  RunFrames(2);
  EXPECT_TRUE(obj.IsRotating());
  EXPECT_GT(node.GetGameObject()->GetTransform().EulerAngles().y, 1);
  EXPECT_TRUE(RunUntil([&] { return !obj.IsRotating(); }));
  // Facing -x is a yaw of -90 degrees, which reads back as 270.
  EXPECT_NEAR(node.GetGameObject()->GetTransform().EulerAngles().y, 270, 1e-3f);
  EXPECT_EQ(heard, "1 ");

  // Ending the entity from the move's arrival: the turn arriving in the same step is not told.
  const Ref<RGUIFightSceneObj> self = &obj;
  obj.SetMoveCallback([&](int) { RGUIGameObjects::DestroyImmediate(node.GetGameObject()); });
  obj.RotateTo({0, 0, 1}, 1000, false);
  // A move of no length arrives on the next frame, and the turn is fast enough to finish in that
  // frame too. The move is handled first, so its callback destroys the entity before the turn
  // could report. After this, obj and node must not be used.
  obj.MoveTo(Position(), 1);
  RunFrames();
  EXPECT_EQ(heard, "1 ");
  RunFrames();
  EXPECT_FALSE(self);
}

// An engine component that no entity kind serves, as the small fight scene's are.
class KindlessPart final : public Engine::Behaviour {
  ENGINE_OBJECT(KindlessPart, Behaviour);
};

// Scripts ask for an entity component by the name of the classic class in its place, which lies above this layer.
class FightSceneObj final : public Engine::Behaviour {
  ENGINE_OBJECT(FightSceneObj, Behaviour);
};

TEST_F(FightSceneEntity, ScriptsAddAndFindComponentsThatNoKindServesOnTheObjectItself) {
  SceneObject& go = *node.GetGameObject();
  // The first call creates the component; the two lookups after it must return that same object
  // and not a second one.
  Object* added = ScriptRGUI::GetOrAddComponent(go, KindlessPart::kType);
  ASSERT_TRUE(added) << "before, the node was asked and answered nothing";
  EXPECT_EQ(ScriptRGUI::GetOrAddComponent(go, KindlessPart::kType), added);
  EXPECT_EQ(ScriptRGUI::GetComponent(go, KindlessPart::kType), added);
  EXPECT_EQ(ScriptRGUI::GetComponent(go, FightSceneObj::kType), &obj) << "kinds still come from the node";
  EXPECT_EQ(ScriptRGUI::GetComponent(go, RGUIFightSceneObj::kType), nullptr) << "its own class names none";

  // Carrying what its group does not, the object cannot stand in for others of the group: it is not pooled.
  const Ref<SceneObject> held = &go;
  RGUIGameObjects::Destroy(&go);
  RunFrames(5);
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace Quorvel
