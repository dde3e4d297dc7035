/*
 * Sends attachments and projectile hits to a dispatcher component and checks what arrives in Lua
 * after whole frames have run. The fixture's Lua handlers append one word per call to a table, and
 * reading that table also empties it, so each reading shows just what came since the one before.
 * Projectiles ask for and give back their hit effects through static hooks, which the tests
 * replace with lambdas that answer immediately and note the ids. Those hooks outlive a test, so
 * the fixture has to clear them when it ends.
 */
#include "velmora/core/event_dispatcher.h"

#include "platform/objects/scene_object.h"
#include "tests/support/script_test.h"
#include "velmora/core/pooled_objects.h"
#include "velmora/effects/effect_bindings.h"
#include "velmora/effects/effect_control.h"
#include "velmora/effects/projectiles.h"

namespace Velmora {
namespace {

class EventDispatcherTest : public ScriptTest {
 protected:
  // The default member initialisers below run before this body, so the dispatcher is already a
  // component in the scene when Instance() is compared with it.
  EventDispatcherTest() {
    BindEffectControls(globals);
    EXPECT_EQ(EventDispatcher::Instance(), &dispatcher);
    // Hear(kind) makes a handler that records its kind and the length of the list it got: one
    // disabled attachment reads "off1". No function is set for enabled attachments, which the
    // first test relies on.
    EXPECT_TRUE(RunLua(R"(
      heard = {}
      function TakeHeard() local text = table.concat(heard, " "); heard = {}; return text end
      local function Hear(kind) return function(list) heard[#heard + 1] = kind .. #list end end
      dispatcher = EventDispatcher.Instance
      dispatcher.DisableGameObjAttachFunc = Hear("off")
      dispatcher.DestroyGameObjAttachFunc = Hear("gone"))"));
  }
  // The lambdas capture the fixture or locals of a test by reference. Left in the static hooks,
  // they would be called in a later test with those objects gone.
  ~EventDispatcherTest() override {
    PooledObjects::createAttachEffect = nullptr;
    PooledObjects::release = nullptr;
    ProjectileSingle::hasStartupRoot = nullptr;
  }

  /// A projectile with a hit effect, launched at a target two units away; the object service answers at once.
  ProjectileSingle& Shoot(SceneObject& hitObject) {
    // The arrival callback runs before the id is returned, so a projectile gets its effect while
    // its request is still under way. Ids count up from 1, so a lastId of 0 means that nothing was
    // ever asked for.
    PooledObjects::createAttachEffect = [&hitObject, this](std::string_view, std::string_view, Transform*,
                                                           PooledObjects::Arrived arrived) {
      arrived(++lastId, &hitObject);
      return lastId;
    };
    PooledObjects::release = [this](int id, bool delayed) { released.push_back({id, delayed}); };
    auto* object = New<SceneObject>("Shot");
    object->AddComponent<EffectControl>();
    auto& shot = *object->AddComponent<ProjectileSingle>();
    shot.speed = 100;
    shot.bundleName = "effects/hit";
    shot.assetName = "burst.prefab";
    target.GetTransform().SetPosition({2, 0, 0});
    // The 3 is the layer, which a hit hands on to the Lua handler as its last argument.
    shot.Play({1, 1, 1}, &target.GetTransform(), 3, nullptr, [] {});
    return shot;
  }

  SceneObject& target = *New<SceneObject>("Target");
  int lastId = 0;
  // Each entry is the released id and whether its release was asked to be delayed.
  std::vector<std::pair<int, bool>> released;
  std::string Heard() { return script.GetFunction("TakeHeard").Call<std::string>(); }
  // Every call makes a new object, so repeated calls put distinct attachments into a batch.
  Component& Attachment() { return *New<SceneObject>("Attachment")->AddComponent<Behaviour>(); }

  EventDispatcher& dispatcher = *New<SceneObject>("GameRoot")->AddComponent<EventDispatcher>();
};

TEST_F(EventDispatcherTest, BatchesComeOnceAFrameDisabledFirstAndWaitForTheirFunction) {
  for (int i = 0; i < 3; ++i) dispatcher.OnGameObjAttachEnable(Attachment());
  dispatcher.OnGameObjAttachDisable(Attachment());
  dispatcher.OnGameObjAttachDestroyed(Attachment());
  // The second frame adds no words: a batch that has been delivered is emptied and not sent again.
  RunFrames(2);
  EXPECT_EQ(Heard(), "off1 gone1") << "the enables wait: no function";

  // This is the fourth enable. With the three still waiting from above it makes one list of 4 once
  // the function is set.
  dispatcher.OnGameObjAttachEnable(Attachment());
  RunFrames();
  ASSERT_TRUE(RunLua("dispatcher.EnableGameObjAttachFunc = function(list) heard[#heard + 1] = 'on' .. #list end"));
  RunFrames();
  EXPECT_EQ(Heard(), "on4") << "those of every frame, together";
}

TEST_F(EventDispatcherTest, AFailedDeliveryKeepsItsBatchAndStopsTheFrame) {
  // The handler records the call before it raises, so the failed try and the second one each leave
  // an "off1".
  ASSERT_TRUE(RunLua(R"(
    fail = true
    dispatcher.DisableGameObjAttachFunc = function(list)
      heard[#heard + 1] = "off" .. #list
      if fail then fail = false; error("not now") end
    end)"));
  AllowLog("not now");
  dispatcher.OnGameObjAttachDisable(Attachment());
  dispatcher.OnGameObjAttachDestroyed(Attachment());
  // The destroyed attachment has a working handler, yet "gone1" is missing after this frame,
  // because the error ends the deliveries of the frame. Both batches go out in the next one.
  RunFrames();
  EXPECT_EQ(Heard(), "off1");
  RunFrames();
  EXPECT_EQ(Heard(), "off1 gone1") << "tried again";
}

TEST_F(EventDispatcherTest, AProjectileHitGoesToTheScriptsThroughTheDispatcher) {
  ASSERT_TRUE(RunLua(R"(
    dispatcher.ProjectileSingleEffectFunc = function(effect, position, rotation, withRotation, scale, layer)
      heard[#heard + 1] = string.format("hit %s %d %s %d", effect.gameObject.name, position.x, tostring(withRotation), layer)
    end)"));
  SceneObject& hitObject = *New<SceneObject>("Burst");
  std::vector<std::string> asked;
  // Takes the place of a real pool: it notes what was asked for and delivers the object under the
  // fixed id 7, which the release at the end must name.
  PooledObjects::createAttachEffect = [&](std::string_view bundle, std::string_view asset, Transform*,
                                          PooledObjects::Arrived arrived) {
    asked.push_back(std::string(bundle) + "/" + std::string(asset));
    arrived(7, &hitObject);
    return 7;
  };
  // Hides the fixture's member of the same name and keeps the ids alone; the target further down
  // is a local one too.
  std::vector<int> released;
  PooledObjects::release = [&](int id, bool) { released.push_back(id); };

  auto* object = New<SceneObject>("Shot");
  object->AddComponent<EffectControl>();
  auto& shot = *object->AddComponent<ProjectileSingle>();
  shot.speed = 100;
  shot.bundleName = "effects/hit";
  shot.assetName = "burst.prefab";
  SceneObject& target = *New<SceneObject>("Target");
  target.GetTransform().SetPosition({2, 0, 0});
  bool done = false;
  shot.Play(
      {1, 1, 1}, &target.GetTransform(), 3, [] {}, [&] { done = true; });
  RunFrames(2);
  EXPECT_TRUE(done);
  EXPECT_EQ(asked, std::vector<std::string>{"effects/hit/burst.prefab"});
  // The effect belongs to the projectile's own object, "Shot"; the 2 is the x of the target it hit
  // and the 3 is the layer given to Play.
  EXPECT_EQ(Heard(), "hit Shot 2 true 3");

  // The dispatcher goes first, so the release checked below has to work without one.
  DestroyImmediate(&dispatcher);
  EXPECT_EQ(EventDispatcher::Instance(), nullptr);
  DestroyImmediate(object);
  EXPECT_EQ(released, std::vector<int>{7}) << "the hit effect goes with its projectile";
}

// A new hit effect lets the one before go at once; only the projectile's own end lets it go late.
TEST_F(EventDispatcherTest, AHitEffectMakesWayAtOnceForTheNext) {
  SceneObject& hitObject = *New<SceneObject>("Burst");
  ProjectileSingle& shot = Shoot(hitObject);
  RunFrames(2);
  // The hit at the end of the flight took id 1. This call takes id 2, and 1 is released without
  // delay.
  shot.ShowHitEff();
  EXPECT_EQ(released, (std::vector<std::pair<int, bool>>{{1, false}}));
  // Disabling the projectile ends it, so the effect it still holds, 2, is released with the delay
  // flag set.
  shot.SetEnabled(false);
  EXPECT_EQ(released, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
}

// Without a dispatcher a projectile keeps its own effect, unless it flies in a running game.
TEST_F(EventDispatcherTest, WithoutADispatcherTheOwnEffectIsLetGoOnlyInARunningGame) {
  DestroyImmediate(&dispatcher);
  SceneObject& hitObject = *New<SceneObject>("Burst");
  for (const bool hasRoot : {false, true}) {
    // The flag is captured by value, since the static hook outlives this pass of the loop.
    ProjectileSingle::hasStartupRoot = [hasRoot] { return hasRoot; };
    ProjectileSingle& shot = Shoot(hitObject);
    RunFrames(2);
    EXPECT_EQ(shot.Effect() != nullptr, !hasRoot) << hasRoot;
    EXPECT_EQ(lastId, 0) << "no hit effect without a dispatcher";
    DestroyImmediate(&shot.GetObject());
  }
}

}  // namespace
}  // namespace Velmora
