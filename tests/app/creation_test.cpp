/*
 * Drives the pools of scene objects and assets through a running client and checks what they
 * count, keep and give back. A test writes its extra content first and then calls Boot, because
 * Boot packs the game and serves what was written up to then. After that it creates, loads and
 * releases, and reads statistics and reference counts to see who still holds what. Creations,
 * cleanups and expiries happen in frames, so the tests step them with RunFrames(count, seconds per
 * frame) or wait with Await. Where the two modes differ, IsEntityMode() picks the expectation.
 */
#include "classic/actors/actor_anim_controller.h"
#include "classic/actors/actor_render.h"
#include "entity/creation/asset_load_pools.h"
#include "entity/creation/pre_load.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/profile_hooks.h"
#include "loading/tables/string_pool.h"
#include "platform/animation/animation_clip.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"
#include "pools/animation/anim_controller_attach.h"
#include "pools/interface/sprite_pools.h"
#include "pools/interface/texture_pools.h"
#include "pools/materials/material_attach.h"
#include "pools/materials/material_datas.h"
#include "pools/meshes/mesh_pools.h"
#include "pools/templates/prefab_pools.h"
#include "profiling/devtools/editor_resources.h"
#include "render/modules/srp_effect.h"
#include "tests/app/both_modes_test.h"
#include "ui/controls/effects/rgui_grey.h"
#include "ui/graphics/images/rgui_image.h"

namespace Quorvel {
namespace {

using enum LoadPriority;

// Holds the content that the tests share. The box has a position of its own, (1, 2, 3), so that a
// test can tell a restored transform from a leftover one.
class CreationTest : public BothModesTest {
 protected:
  // The constructor runs before the test body, so these files are in place when Boot packs the
  // game, and a test can still add its own in between.
  CreationTest() {
    game.Write("content/uis/shop/box.entity.json",
               R"({"components": {"Transform": {"position": [1, 2, 3]}}, "children": [{"name": "Lid"}]})");
    // The Root child is the place under which the follower test hangs another object.
    game.Write("content/uis/shop/followui.entity.json", R"({"children": [{"name": "Root"}]})");
    game.WritePicture("content/icons/coin.png", 4, 4, Color32::White());
  }

  static int Parked() { return GameObjects::GetStatistics().goCountInPool; }
  static int Alive() { return GameObjects::GetStatistics().goCount; }
  // Reads the texture pool's own count, which is separate from the loads counted by
  // AssetLoadPools: two loads that share one record do not show up here as two.
  static int CoinReferences() { return TexturePools::Instance().pools.GetRefCount("icons", "coin.png"); }
  // Returns the load's id, which the caller needs to release it. The completion may be null.
  static int LoadCoin(AssetLoadPools::Complete complete, LoadPriority priority = Normal) {
    return AssetLoadPools::LoadAsset("icons", "coin.png", Texture::kType, std::move(complete), priority, false, false);
  }
};
INSTANTIATE_FOR_BOTH_MODES(CreationTest);

// A released object is hidden at once, yet it can be handed out again only after its cleanup
// callback has run. It then returns under a new id, with the new parent and its template's
// position.
TEST_P(CreationTest, AParkedObjectComesBackAsNewButOnlyAfterItsCleanup) {
  Boot();
  const Created first = Create("box.prefab");
  first.go->GetTransform().SetLocalPosition({9, 9, 9});
  int cleanups = 0;
  GameObjects::Release(first.id, [&](SceneObject* go) { cleanups += first.go == go; });
  // The id is already released here, so this second release has to be ignored together with its
  // callback. If it counted, the callback would fail the test.
  GameObjects::Release(first.id, [&](SceneObject*) { ADD_FAILURE() << "a second release counted"; });
  EXPECT_FALSE(first.go->ActiveInHierarchy() || GameObjects::IsGoUsing(first.go.Get()));

  // No frame has run since the release, so the first object still awaits its cleanup and this call
  // has to give a different one.
  SceneObject* other = GameObjects::TryGetOrCreate("uis/shop", "box.prefab", true, nullptr);
  EXPECT_NE(first.go, other);
  const Created again = Create("box.prefab", &other->GetTransform());
  EXPECT_EQ(cleanups, 1);
  EXPECT_EQ(again.go, first.go);
  EXPECT_NE(again.id, first.id);
  EXPECT_TRUE(again.go->ActiveInHierarchy());
  EXPECT_EQ(ParentOf(*again.go), other);
  // The object was moved to (9, 9, 9) before its release. Finding (1, 2, 3) shows that reuse puts
  // the template's transform back.
  EXPECT_EQ(again.go->GetTransform().LocalPosition(), Vector3(1, 2, 3));

  GameObjects::Release(first.id);  // The old id means nothing now.
  GameObjects::Release(again.id, nullptr, true);
  // Right after the release the id still reads as complete. One frame later a single object is
  // parked, since `other` is still in use.
  EXPECT_TRUE(GameObjects::IsLoadComplete(again.id));
  RunFrames();
  EXPECT_EQ(Parked(), 1);
}

// The developer's editor holds its own resources; what the client has loaded is not among them.
TEST_P(CreationTest, TheEditorsResourcesGiveNothingOfWhatTheClientHolds) {
  Boot();
  // Shows first that the client does hold the template, for otherwise the null below would prove
  // nothing.
  ASSERT_TRUE(Create("box.prefab").go);
  EXPECT_EQ(EditorResourceMgr::LoadGameObject("uis/shop", "box.prefab"), nullptr);
}

// Releases 101 objects into a pool that keeps 100, then lets enough time pass for the parked ones
// to expire, and follows the template's reference count down to 0.
TEST_P(CreationTest, ThePoolIsBoundedInNumberAndTimeAndGivesTheTemplateBack) {
  Boot();
  // The first box brings the template in, so that the loop can make the other 100 directly,
  // without waiting. The Refs turn false when their object is destroyed, which is how the test
  // sees who was dropped.
  std::vector<Ref<SceneObject>> boxes{Create("box.prefab").go};
  while (boxes.size() < 101) boxes.push_back(GameObjects::TryGetOrCreate("uis/shop", "box.prefab", true, UILayer()));
  const Ref<SceneObject> prefab = GameObjects::TryGetGoPrefab(boxes[0].Get());
  for (const Ref<SceneObject> box : boxes) EXPECT_TRUE(GameObjects::ReleaseInObj(box.Get()));
  // Ten frames of 5 seconds are 50 seconds, too short for parked objects to expire. What is gone
  // by now is the 101st box, the last one released, which found the pool full.
  RunFrames(10, 5);
  EXPECT_EQ(Parked(), 100);
  EXPECT_FALSE(boxes.back());

  // A further 100 frames of 10 seconds, 1000 in all, outlast the parked objects. With the last
  // instance gone the template is given back too. That its object is destroyed as well is checked
  // in entity mode alone.
  RunFrames(100, 10);
  EXPECT_EQ(Alive(), 0);
  EXPECT_FALSE(boxes.front());
  EXPECT_EQ(PrefabPools::Instance().pools.GetRefCount("uis/shop", "box.prefab"), 0);
  EXPECT_FALSE(IsEntityMode() && prefab);
}

// Compares how many creations one frame takes at Normal priority, at Sync, and while the loading
// view is open.
TEST_P(CreationTest, PrioritiesHaveTheirBudgets) {
  Boot();
  // With the template already in, the frame's budget and not a download decides how many of the
  // next creations are made. This box stays in use, so none of them can be served by reusing it.
  Create("box.prefab");
  int made = 0;
  const auto count = [&](int, SceneObject*) { ++made; };
  for (int i = 0; i < 5; ++i) GameObjects::Create("uis/shop", "box.prefab", false, count, Normal, nullptr);
  RunFrames();
  // One frame takes two of the five requests, so 5 - 2 = 3 still wait. In classic mode those two
  // are completed within that frame; in entity mode their completions come later, so `made` is
  // still 0.
  EXPECT_EQ(GameObjects::GetStatistics().waitCreatCount, 3);
  EXPECT_EQ(made, IsEntityMode() ? 0 : 2);

  // Sync creations do not wait for a budget: each of the 30 is complete when its call returns,
  // with no frame run in between and the three Normal ones still in the queue.
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(GameObjects::IsLoadComplete(GameObjects::Create("uis/shop", "box.prefab", false, {}, Sync, nullptr)));
  }

  // With the loading view open one frame may take more: it empties the queue of the three left
  // over, where the frame before took two.
  ASSERT_TRUE(RunLua("WebGLGameEngineEvent.OnOpenLoadingSceneView()"));
  RunFrames();
  EXPECT_EQ(GameObjects::GetStatistics().waitCreatCount, 0);
  ASSERT_TRUE(RunLua("WebGLGameEngineEvent.OnCloseLoadingSceneView()"));
}

// Repeats a creation and releases it after 0, 1, 2 and more frames, so that the release falls into
// every stage from the request up to the completion.
TEST_P(CreationTest, AReleaseAtAnyStageLeavesNothingAndIsNeverCompleted) {
  Boot();
  const int bundle = StringPool::LuaStringToId("uis/shop"), asset = StringPool::LuaStringToId("box.prefab");
  const int childrenBefore = UILayer()->ChildCount();
  int completed = 0;
  // Both ways of creating are tried, the plain one and the one that also waits for the attached
  // assets, as they pass through different stages.
  for (const auto create : {GameObjects::CreateInId, GameObjects::CreateAndAttachInId}) {
    // `before` is set once per way of creating. The loop therefore ends with the first round in
    // which the completion came before the release, and the rounds before it were all released too
    // early to complete.
    for (int frames = 0, before = completed; completed == before; ++frames) {
      // The flag is shared with the callback, which may be kept longer than this round lasts. A
      // completion that arrives after the release finds it true and fails.
      const auto isReleased = std::make_shared<bool>();
      const auto complete = [&completed, isReleased](int, SceneObject*) {
        EXPECT_FALSE(*isReleased);
        ++completed;
      };
      const int id = create(bundle, asset, false, complete, Low, UILayer());
      RunFrames(frames, kSecondsWhileWaiting);
      *isReleased = true;
      GameObjects::Release(id);
      RunFrames(3, kSecondsWhileWaiting);
      // Neither an object nor a pending load may be left over from this round, or it would be
      // counted in the next.
      ASSERT_EQ(Alive() + GameObjects::GetStatistics().waitLoadCount, 0) << "after " << frames << " frames";
    }
  }

  // One completion releases a creation that the same pass has made.
  int second = 0;
  // Runs for the first creation and releases both. The second must then not complete, though it
  // was due as well, so a call with its id is a failure. Setting `completed` to 0 is the signal
  // for the wait below, as the loops above left it at 2.
  const auto releaseBoth = [&](int id, SceneObject*) {
    EXPECT_NE(id, second);
    for (const int each : {id, second}) GameObjects::Release(each);
    completed = 0;
  };
  GameObjects::Create("uis/shop", "box.prefab", false, releaseBoth, High, UILayer());
  second = GameObjects::Create("uis/shop", "box.prefab", false, releaseBoth, High, UILayer());
  // Waits for the completion and for the layer to have as many children as at the start, so both
  // objects have left it before the counts are read.
  ASSERT_TRUE(Await([&] { return completed == 0 && UILayer()->ChildCount() == childrenBefore; }));
  EXPECT_EQ(Alive(), 0);
  EXPECT_EQ(PrefabPools::Instance().pools.GetRefCount("uis/shop", "box.prefab"), 0);
}

// Destroys one object in use and one parked without telling the pool, which must notice both, log
// the matter and go on working.
TEST_P(CreationTest, ObjectsThatOthersDestroyAreForgotten) {
  ExpectLog("GameObject已被业务层非法释放");
  Boot();
  const Created inUse = Create("box.prefab"), parked = Create("box.prefab");
  GameObjects::Release(parked.id);
  // This bypasses GameObjects::Release, so the pool's records still name both objects until the
  // following frames.
  for (const Created& each : {inUse, parked}) RGUIGameObjects::Destroy(each.go.Get());
  RunFrames(3);
  EXPECT_FALSE(GameObjects::IsLoadComplete(inUse.id));
  // A new object has to be made here, as the parked one is gone. It is the one alive, and the
  // parked count shows that no dead entry stayed behind.
  EXPECT_TRUE(Create("box.prefab").go);
  EXPECT_EQ(Alive(), 1);
  EXPECT_EQ(Parked(), 0);
}

// A follower that is released while another object hangs below it may not be handed out, or the
// new user would get the other's object along with it. Once the badge is released too, the
// follower is free again.
TEST_P(CreationTest, AFollowerIsNotReusedWhileItCarriesSomething) {
  Boot();
  const Created follower = Create("followui.prefab");
  const Created badge = Create("box.prefab", follower.go->GetTransform().Find("Root"));
  GameObjects::Release(follower.id);
  RunFrames(2);
  if (IsEntityMode()) {
    // The follower made here stays in use, so the one expected at the end can only be the parked
    // one.
    EXPECT_NE(Create("followui.prefab").go, follower.go);
  }
  GameObjects::Release(badge.id);
  RunFrames(2);
  EXPECT_EQ(Create("followui.prefab").go, follower.go);
}

// A parked object's requester decides whether a newcomer may take it over, and the story string
// records the order of the calls.
TEST_P(CreationTest, ARequesterChoosesAmongParkedObjects) {
  struct Skin : GameObjects::IRequester {
    explicit Skin(char name, std::string& story) : name(name), story(story) {}
    void OnCreate(SceneObject&) override { story += {name, '+'}; }
    void OnGetInPool(IRequester* old) override { story += {name, '<', static_cast<Skin*>(old)->name}; }
    // Is asked of the parked object's requester, with the newcomer as `other`. It accepts the next
    // letter only: x accepts y, while a would accept b and so refuses y.
    bool IsCanGetInObjPool(IRequester* other) override { return static_cast<Skin*>(other)->name == name + 1; }
    void Dispose() override { story += {name, '-'}; }
    char name;
    std::string& story;
  };
  Boot();
  Create("box.prefab");
  std::string story;
  // Sync makes the object within the call, so the story grows in the order of the calls and no
  // frames are needed.
  const auto create = [&](char name) {
    return GameObjects::CreateInIdWithRequester(StringPool::LuaStringToId("uis/shop"),
                                                StringPool::LuaStringToId("box.prefab"), true, nullptr, Sync,
                                                std::make_shared<Skin>(name, story));
  };
  // The braces create both objects before the loop releases the first, so two are parked for y to
  // choose from.
  for (const int id : {create('a'), create('x')}) GameObjects::Release(id);
  create('y');
  // Read as a+, x+, y<x, x-: a and x are created, y takes over x's object, and x's requester is
  // disposed of after that. There is no y+, as nothing was built for y, and no a-, as a keeps its
  // parked object.
  EXPECT_EQ(story, "a+x+y<xx-");
}

// Several loads of one asset share an id and are counted on it. Each needs its own release, and
// the last one frees the asset.
TEST_P(CreationTest, LoadsShareOneRecordUntilTheLastRelease) {
  Boot();
  // Released before any frame has run, the load is cancelled and its completion must stay silent.
  AssetLoadPools::Release(LoadCoin([](int, Object*) { ADD_FAILURE() << "cancelled, yet completed"; }));
  std::string story;
  // The completion loads the same asset again while the record's completions are being run. Being
  // Sync, the inner load completes before LoadCoin returns, and its release takes back just its
  // own count.
  const int id = LoadCoin([&](int, Object*) {
    story += 'a';
    AssetLoadPools::Release(LoadCoin([&](int, Object*) { story += 'n'; }, Sync));
  });
  // A different priority still joins the record, hence the same id. The completions run in the
  // order of asking, with the inner one in the middle: a, n, b.
  EXPECT_EQ(LoadCoin([&](int, Object*) { story += 'b'; }, High), id);
  ASSERT_TRUE(Await([&] { return !story.empty(); }));
  EXPECT_EQ(story, "anb");

  // Two loads are still counted, a and b. After one release the texture is still held; after the
  // second neither the texture nor any asset record is left.
  AssetLoadPools::Release(id);
  EXPECT_EQ(CoinReferences(), 1);
  AssetLoadPools::Release(id);
  EXPECT_EQ(CoinReferences() + AssetLoadPools::AssetCount(), 0);
  // Announced before the call that causes it: a third release finds no record and logs an error.
  ExpectLog("找不到对应的AssetItem");
  AssetLoadPools::Release(id);
  // A released id is not given out again, so an old id cannot hit a newer load.
  EXPECT_GT(LoadCoin(nullptr), id);
}

// A failure must not stick to the asset: the first load completes with null, and the same request
// succeeds once the server behaves.
TEST_P(CreationTest, AFailedLoadIsTriedAgainByTheNextAndAnyTypeGetsAPool) {
  game.Write("content/notes/motd.txt", "hello");
  AllowLog("notes");
  Boot();
  server.Fail("notes", TestServer::Fault::Truncated);
  const auto load = [] {
    // The optional keeps "not completed yet" apart from "completed with null", which is what the
    // failed load gives.
    std::optional<Object*> result;
    const auto complete = [&](int, Object* asset) { result = asset; };
    AssetLoadPools::LoadAsset("notes", "motd.txt", TextAsset::kType, complete, High, true, false);
    EXPECT_TRUE(Await([&] { return result.has_value(); }));
    return Cast<TextAsset>(*result);
  };
  EXPECT_EQ(load(), nullptr);
  server.Behave();
  Time::AdvanceClock(60);  // past the wait that a file sits out after a failed round
  EXPECT_EQ(Ref(load())->text, "hello");
}

// The preload is asked to hold for 10 seconds. After 9 frames of one second the texture is still
// referenced; after 2 more, at 11 seconds, it is released without any call from the test.
TEST_P(CreationTest, APreloadHoldsItsAssetForItsTime) {
  Boot();
  bool isIn = false;
  WebGLPreLoad::LoadAsset(
      "icons", "coin.png", Texture::kType, [&] { isIn = true; }, Steal, 10, true);
  ASSERT_TRUE(Await([&] { return isIn; }));
  RunFrames(9, 1);
  EXPECT_EQ(CoinReferences(), 1);
  RunFrames(2, 1);
  EXPECT_EQ(CoinReferences(), 0);
}

// Scripts get an error for a wrong number of arguments, and the check comes before any effect: the
// object still has its name after the refused call and is destroyed by the correct one.
TEST_P(CreationTest, DestroyTakesExactlyOneArgument) {
  Boot();
  EXPECT_TRUE(RunLua(R"(
    local two = Engine.SceneObject("two")
    local ok, why = pcall(Engine.Object.Destroy, two, 1)
    assert(not ok and why:find("exactly one argument"), why)
    assert(not pcall(Engine.Object.Destroy))
    assert(two.name == "two", "a refused call leaves the object alone")
    Engine.Object.Destroy(two)
    assert(IsNull(two)))"));
}

TEST_P(CreationTest, TypedPoolsLoadInTheirFixedOrder) {
  game.Write("content/shapes/ball.mesh.json", R"({"shape": "Sphere"})");
  game.Write("content/shapes/hop.asset.json", R"({"AnimationClip": {"length": 1, "curves": []}})");
  Boot();
  // Notes the names of loaded assets in the order in which the hook reports them.
  struct Loads : ProfileListener {
    void OnLoadAsset(Text, Text assetName, Object*, int64_t) override { order += std::string(assetName) + " "; }
    std::string order;
  } loads;
  // `loads` lives on this test's stack, so the former listener is kept and put back before the
  // test ends. The wait below is an EXPECT, not an ASSERT, so that a failure cannot skip that
  // step.
  ProfileListener* const profiles = std::exchange(ProfileHooks::listener, &loads);
  // Asked for in the other order, from one bundle: the clips' pool is updated before the meshes'.
  const int mesh = AssetLoadPools::LoadAsset("shapes", "ball.mesh", Mesh::kType, nullptr, Normal, false, false);
  const int clip =
      AssetLoadPools::LoadAsset("shapes", "hop.asset", AnimationClip::kType, nullptr, Normal, false, false);
  // Each name with its space has 10 characters, so 20 means that both loads were reported.
  EXPECT_TRUE(Await([&] { return loads.order.size() >= 20; }));
  ProfileHooks::listener = profiles;
  EXPECT_EQ(loads.order, "hop.asset ball.mesh ");
  AssetLoadPools::Release(mesh);
  AssetLoadPools::Release(clip);
}

using ClassicCreationTest = CreationTest;
// The alias gives the same fixture a second suite name, so that the tests under it run with the
// parameter false alone, which is classic mode.
INSTANTIATE_TEST_SUITE_P(Mode, ClassicCreationTest, testing::Values(false));

// An object or template asked for with its attachments completes only when the mesh and the
// material's texture are in. The prefab names gold.mat, which in turn names coin.png.
TEST_P(ClassicCreationTest, AttachedMeshesAndTexturesAreInBeforeTheCompletion) {
  game.Write("content/shapes/ball.mesh.json", R"({"shape": "Sphere"})");
  game.Write("content/shapes/gold.mat.json",
             R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_MainTex": "coin.png"}})");
  game.Write("content/uis/shop/ball.prefab.json", R"({"components": {"MeshFilter": {}, "MeshRenderer": {},
    "MeshAttach": {"meshs": [{"renderer": ".", "guidStrId": "ball.mesh"}]},
    "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "gold.mat"}],
                       "materials": [{"materialId": "gold.mat"}]}}})");
  Boot();
  const int bundle = StringPool::LuaStringToId("uis/shop"), asset = StringPool::LuaStringToId("ball.prefab");
  int completed = 0;
  // Serves the load and the creation alike. The counts are read inside the completion, since a
  // later look could not tell whether the assets came in time.
  const auto check = [&](int, Object*) {
    ++completed;
    EXPECT_GT(CoinReferences(), 0);
    EXPECT_GT(MeshPools::Instance().pools.GetRefCount("shapes", "ball.mesh"), 0);
  };
  AssetLoadPools::LoadAssetAttachInId(bundle, asset, SceneObject::kType, check, Normal, false, false);
  const int id = GameObjects::CreateAndAttachInId(bundle, asset, false, check, Normal, nullptr);
  ASSERT_TRUE(Await([&] { return completed == 2; }));

  // Twelve seconds after the release nothing holds the texture any more, although the template's
  // own load was not released by the test.
  GameObjects::Release(id);
  RunFrames(12, 1);
  EXPECT_EQ(CoinReferences(), 0);
}

/// Stands in for an actor's animation controller and keeps what it is told.
class ClipPriorities final : public Component, public IAnimControllerAttach {
  ENGINE_OBJECT(ClipPriorities, Component);

 public:
  // Appends, so that back() is the priority told for the latest creation.
  void SetLoadPriority(LoadPriority loadPriority) override { told.push_back(loadPriority); }
  std::vector<LoadPriority> told;
};

// Checks which priority an object taken from the pool passes on to its animation component for
// each priority it was wanted at.
TEST_P(ClassicCreationTest, AnActorsClipsAreToldThePriorityItsObjectWasWantedAt) {
  static_assert(std::is_base_of_v<IAnimControllerAttach, ActorAnimController>);
  Boot();
  const Created first = Create("box.prefab");
  // Added to this one instance and not to the template, so every round has to get the same object
  // back from the pool.
  const Ref<ClipPriorities> clips = first.go->AddComponent<ClipPriorities>();
  int id = first.id;
  struct Case {
    LoadPriority wanted, told;
  };
  // Steal and Normal are told as ActorAnimationClip, SceneActorHigh and High pass unchanged, and
  // Sync becomes RenderSync.
  for (const auto& [wanted, told] : {Case{Steal, ActorAnimationClip}, Case{Normal, ActorAnimationClip},
                                     Case{SceneActorHigh, SceneActorHigh}, Case{High, High}, Case{Sync, RenderSync}}) {
    // Parks the object of the round before, so that the creation below can take it.
    GameObjects::Release(id);
    std::optional<Created> again;
    GameObjects::Create(
        "uis/shop", "box.prefab", true,
        [&](int made, SceneObject* go) {
          again = {made, go};
        },
        wanted, UILayer());
    ASSERT_TRUE(Await([&] { return again.has_value(); }));
    ASSERT_EQ(again->go, first.go) << "taken from the pool";
    ASSERT_TRUE(clips && !clips->told.empty());
    EXPECT_EQ(clips->told.back(), told) << static_cast<int>(wanted);
    id = again->id;
  }
}

TEST_P(CreationTest, APreloadAlsoHoldsWhatTheAttachmentsOfItsTemplateWillAskFor) {
  game.Write("content/cuts/hop.asset.json", R"({"AnimationClip": {"length": 1, "curves": []}})");
  game.Write("content/cuts/story.asset.json", R"({"TimelineAsset": {"tracks": [
    {"name": "Hero", "type": "Animation", "clips": [{"displayName": "hop", "start": 0, "duration": 1}]}]}})");
  game.Write("content/shapes/ball.mesh.json", R"({"shape": "Sphere"})");
  game.Write("content/shapes/gold.mat.json",
             R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_MainTex": "coin.png"}})");
  game.Write("content/uis/shop/story.entity.json", R"({"components": {"PlayableDirector": {},
    "MeshFilter": {}, "MeshRenderer": {},
    "MeshAttach": {"meshs": [{"renderer": ".", "guidStrId": "ball.mesh"}]},
    "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "gold.mat"}],
                       "materials": [{"materialId": "gold.mat"}]},
    "TimelineAssetAttach": {"playableAssetGuidStrId": "story.asset",
                            "tracks": [{"trackType": "AnimationTrack", "assetGuidStrIds": ["hop.asset"]}]}}})");
  Boot();
  // Counted after Boot, as the client may hold assets of its own by then; the test compares
  // differences.
  const int before = AssetLoadPools::AssetCount();
  bool isIn = false;
  // The caller's text is reused before the template arrives: the preload keeps its own copy of the names.
  std::string bundle = "uis/shop", asset = "story.prefab";
  WebGLPreLoad::LoadAsset(
      bundle, asset, SceneObject::kType, [&] { isIn = true; }, Steal, 10, true);
  // The new text has the old length and so overwrites the same memory. A preload that had kept a
  // mere view would now look for names made of '#'.
  bundle.assign(bundle.size(), '#');
  asset.assign(asset.size(), '#');
  ASSERT_TRUE(Await([&] { return isIn; }));
  // The template, its mesh, its material's texture, its timeline and the track's clip.
  EXPECT_EQ(AssetLoadPools::AssetCount() - before, 5);
  // Eleven seconds exceed the ten asked for, and the attachments' assets have to go together with
  // the template.
  RunFrames(11, 1);
  EXPECT_EQ(AssetLoadPools::AssetCount(), before);
}

// The sprite is referenced while the object is active and given back when it is not, whereas the
// material stays until the object is destroyed.
TEST_P(CreationTest, ASpriteRendererHoldsItsSpriteWhileEnabledAndItsMaterialForLife) {
  game.Write("content/art/glow.mat.json", R"({"shader": "Shaders/Quorvel/Unlit", "renderQueue": 3456})");
  game.Write("content/uis/shop/gem.entity.json", R"({"children": [
    {"name": "Gem", "active": false, "components": {"SpriteAttach": {"sprite": "coin.png", "material": "glow.mat"}}}]})");
  Boot();
  const Ref<SceneObject> root = Create("gem.prefab").go;
  SceneObject& gem = root->GetTransform().Find("Gem")->GetObject();
  // Gem is inactive in its template, so the renderer can be added before the attachment is enabled
  // for the first time.
  auto& renderer = *gem.AddComponent<SpriteRenderer>();
  const auto spriteReferences = [] { return SpritePools::Instance().pools.GetRefCount("icons", "coin.png"); };

  gem.SetActive(true);
  // The material is there as soon as the object is active, recognised by the unusual queue from
  // its file. The sprite still loads, and the renderer is kept from drawing until it has arrived.
  const Ref<Material> material = renderer.SharedMaterial();
  EXPECT_EQ(material->GetRenderQueue(), 3456);
  EXPECT_TRUE(renderer.forceRenderingOff);
  ASSERT_TRUE(Await([&] { return renderer.GetSprite() && !renderer.forceRenderingOff; }));
  EXPECT_EQ(spriteReferences(), 1);
  // Switching off drops the sprite's reference at once, but the material is still known as a
  // shared one.
  gem.SetActive(false);
  EXPECT_EQ(spriteReferences(), 0);
  EXPECT_TRUE(MaterialDatas::IsSharedMaterial(material.Get()));

  RGUIGameObjects::Destroy(&gem);
  RunFrames(5);
  EXPECT_FALSE(MaterialDatas::IsSharedMaterial(material.Get()));
}

// The effect and the actor stand on the root, the renderer, its material attachment and its mesh on a child, as in
// the sample's campfire and keeper.
TEST_P(CreationTest, RenderersBelowTheRootGetTheirMaterialsAndTheEffectCountsThem) {
  game.Write("content/shapes/ball.mesh.json", R"({"shape": "Sphere"})");
  game.Write("content/art/glow.mat.json", R"({"shader": "Shaders/Quorvel/Unlit", "renderQueue": 3456})");
  game.Write("content/uis/shop/lamp.entity.json", R"({
    "components": {"Transform": {},
      "SRPEffect": {"cullingRendererList": [{"rendererLinkId": "Flame", "size": 2}]},
      "ActorRender": {"materialAttach": "Flame", "rendererItems": [{"renderer": "Flame", "pbrMaterialId": "glow.mat"}]}},
    "children": [{"name": "Flame", "components": {"Transform": {}, "MeshFilter": {}, "MeshRenderer": {},
      "MeshAttach": {"meshs": [{"renderer": ".", "guidStrId": "ball.mesh"}]},
      "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "glow.mat"}]}}}]})");
  Boot();
  // Both totals are static and may already count other effects, so they are read before the lamp
  // exists and compared as differences.
  const int systems = SRPEffectCore::totalParticleSystemCount, active = SRPEffectCore::totalActParticleSystemCount;
  const Created lamp = Create("lamp.prefab");
  const SceneObject& flame = lamp.go->GetTransform().Find("Flame")->GetObject();
  const auto* renderer = flame.GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer->SharedMaterial());
  EXPECT_EQ(renderer->SharedMaterial()->GetRenderQueue(), 3456);
  // The material was there when Create returned; the mesh may take more frames, hence the wait.
  EXPECT_TRUE(Await([&] { return flame.GetComponent<MeshFilter>()->sharedMesh != nullptr; }));
  EXPECT_EQ(SRPEffectCore::totalParticleSystemCount, systems + 1) << "the effect's renderer";
  EXPECT_EQ(SRPEffectCore::totalActParticleSystemCount, active + 1) << "which is on";
  if (!IsEntityMode()) {
    // The classic template has one material attachment, on its root, which the actor finds for its linked one.
    const auto* attach = lamp.go->GetComponent<MaterialAttach>();
    EXPECT_TRUE(attach && !flame.GetComponent<MaterialAttach>());
    EXPECT_EQ(lamp.go->GetComponent<ActorRender>()->materialAttach, attach);
    EXPECT_EQ(lamp.go->GetComponent<SRPEffect>()->cullingRendererList.at(0).renderer, renderer);
  }

  GameObjects::Release(lamp.id);
  RunFrames(12, 1);
  EXPECT_EQ(SRPEffectCore::totalActParticleSystemCount, active) << "parked or gone, it counts as off";
}

using EntityCreationTest = BothModesTest;
// This suite runs with true alone, which is entity mode, on the plain fixture without the shared
// box and coin.
INSTANTIATE_TEST_SUITE_P(Mode, EntityCreationTest, testing::Values(true));

// An object keeps its grey look while parked and must lose it on reuse, including the component's
// own memory of being grey.
TEST_P(EntityCreationTest, AnObjectThatWasParkedGreyComesBackInColourAndCanBeGreyedAgain) {
  game.Write("content/uis/shop/cell.entity.json", R"({"components": {"RectTransform": {}, "Image": {}, "UIGrey": {}},
    "children": [{"name": "Icon", "components": {"RectTransform": {}, "Image": {}}}]})");
  Boot();
  // A material of the test's own, so that greyed images can be recognised by comparing pointers.
  Material* const grey = New<Material>(RGUICore::DefaultMaterial().GetShader());
  // Below a layer it is parked where it stands, and so comes back without moving.
  for (Transform* parent : {UILayer(), &RGUIGameObjects::CreateEmptyNode("Shelf")->GetGameObject()->GetTransform()}) {
    SCOPED_TRACE(parent->Name());
    const Created first = Create("cell.prefab", parent);
    const RGUINode& cell = *RGUINodeTree::GetNodeInGo(first.go.Get());
    // Counts the greyed images of the cell and its first child, Icon, so 2 is fully grey and 0
    // fully in colour.
    const auto greyCount = [&] {
      const auto isGrey = [&](const RGUINode& node) {
        return node.GetCom<RGUIImage>(ComType::Image)->material == grey;
      };
      return isGrey(cell) + isGrey(*cell.firstChild);
    };
    auto& greying = *cell.GetCom<RGUIGrey>(ComType::UIGrey);
    greying.SetIsGrey(true, grey);
    GameObjects::Release(first.id);
    EXPECT_EQ(greyCount(), 2);

    ASSERT_EQ(Create("cell.prefab", parent).go, first.go);
    EXPECT_EQ(greyCount(), 0);
    // Greying again has to take effect, which it would not if the component still took itself for
    // grey and saw no change.
    greying.SetIsGrey(true, grey);
    EXPECT_EQ(greyCount(), 2);
  }
}

}  // namespace
}  // namespace Quorvel
