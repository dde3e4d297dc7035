/*
 * Tests dressing an actor with parts, folding its skeleton and seating it on mounts. The fixture
 * builds actors, parts and mounts from formatted templates and then adds the skinned renderers by
 * hand. A part refers to bones by index into the actor's bone list, and changing a part rewrites
 * the bones of the matching renderer on the actor. Delayed work sits in static queues that move
 * when a test calls ChangeSkinBones::Upate, so tests that need it call it beside their frames. The
 * last tests check that these queues, the lent arrays and the object count settle again.
 */
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/tables/system_infos.h"
#include "platform/animation/hierarchy_optimizer.h"
#include "platform/graphics/resources/mesh.h"
#include "pools/scene/renderer_visibles.h"
#include "pools/skins/change_skin_bones.h"
#include "scene_components/actors/dress/rgui_actor_attachment.h"
#include "scene_components/actors/dress/rgui_change_skin.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "tests/scene_components/scene_test.h"

namespace Quorvel {
namespace {

using Engine::HierarchyOptimizer;
using Engine::Mesh;

/// Entity actors on a skeleton Hips > Spine > Hand, with nine attach points, and parts and mounts built beside them.
/// The templates cannot hold skinned renderers, so the test adds them to the built objects.
class ActorDressTest : public SceneTest {
 protected:
  // The queues are static and would carry into the next test. This body runs before the base
  // fixture is torn down.
  ~ActorDressTest() override { ChangeSkinBones::OnGameStop(); }

  // Listed in index order, so attach point i is the node "Pi".
  static constexpr std::string_view kPoints = R"("P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8")";

  // Bone indices follow the "bones" list: 0 is Hips, 1 Spine, 2 Hand. With `fold`, Hand is also
  // listed as exposed and the actor opts in to folding.
  RGUINode& Actor(bool fold = false) {
    std::string points;
    for (int i = 0; i < 9; ++i) {
      // Point i stands at height i, so P4 is at (0, 4, 0). Each entry starts with a comma because
      // the text is appended after the last fixed child.
      points += fmt::format(R"(, {{"name": "P{}", "components": {{"Transform": {{"position": [0, {}, 0]}}}}}})", i, i);
    }
    RGUINode& actor = Build(fmt::format(
        R"({{"name": "hero", "components": {{"Transform": {{}}, "MaterialAttach": {{}},
          "ActorRender": {{"materialAttach": "."}},
          "ActorAttachment": {{"prof": 3, "attachPoints": [{}]}},
          "ChangeSkin": {{"exposedTransforms": [{}], "bones": ["Hips", "Hips/Spine", "Hips/Spine/Hand"]}}}},
          "children": [{{"name": "Hips", "components": {{"Transform": {{}}}}, "children": [{{"name": "Spine",
            "components": {{"Transform": {{}}}}, "children": [{{"name": "Hand", "components": {{"Transform": {{}}}}}}]}}]}},
            {{"name": "heroBody", "components": {{"Transform": {{}}}}}}, {{"name": "heroFace", "components": {{"Transform": {{}}}}}},
            {{"name": "heroHair", "components": {{"Transform": {{}}}}}}{}]}})",
        kPoints, fold ? R"("Hand")" : "", points));
    std::vector<Transform*> bones;
    for (const char* path : {"Hips", "Hips/Spine", "Hips/Spine/Hand"}) bones.push_back(At(actor, path).transform.Get());
    for (const char* part : {"heroBody", "heroFace", "heroHair"}) {
      At(actor, part).GetGameObject()->AddComponent<SkinnedMeshRenderer>()->SetBones(bones);
    }
    // Comes after the renderers are added and given their bones, so that folding is set up on a
    // complete actor.
    if (fold) Skin(actor).TryUseBoneOptimize();
    return actor;
  }

  /// A part whose bones are the actor's 2, `second` and 0.
  RGUIActorRender& Part(std::string_view name, int second = 1) {
    RGUINode& part = Build(fmt::format(
        R"({{"name": "{}", "components": {{"Transform": {{}}, "ActorRender": {{"bonesID": [2, {}, 0]}}}},
          "children": [{{"name": "mesh", "components": {{"Transform": {{}}}}}}]}})",
        name, second));
    auto* renderer = At(part, "mesh").GetGameObject()->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = New<Mesh>();
    auto& render = ComAt<RGUIActorRender>(part, "", ComType::ActorRender);
    // The renderer was added after the build, so the render list has to be filled by hand.
    render.renderList.push_back({.renderer = renderer});
    return render;
  }

  /// A mount at `at`; with a seat, its actor render names the node "Seat", 3 above it.
  RGUINode& Mount(Vector3 at, bool withSeat) {
    return Build(fmt::format(
        R"({{"name": "pony", "components": {{"Transform": {{"position": [{}, {}, {}]}},
          "ActorRender": {{"nodeArray": [{}]}}}},
          "children": [{{"name": "Seat", "components": {{"Transform": {{"position": [0, 3, 0]}}}}}}]}})",
        at.x, at.y, at.z, withSeat ? R"("Seat")" : ""));
  }

  static RGUIChangeSkin& Skin(RGUINode& actor) { return ComAt<RGUIChangeSkin>(actor, "", ComType::ChangeSkin); }
  static RGUIActorAttachment& Attachment(RGUINode& actor) {
    return ComAt<RGUIActorAttachment>(actor, "", ComType::ActorAttachment);
  }
  // Names the bones of one part's renderer, with "-" for an empty slot. Only trailing empties are
  // dropped: Hand, empty, Hips, empty, empty comes out as "Hand", "-", "Hips".
  static std::vector<std::string> Bones(RGUIChangeSkin& skin, SkinType type) {
    std::vector<std::string> names;
    for (const auto& bone : skin.SkinDic()[static_cast<size_t>(type)]->Bones()) {
      names.push_back(bone ? bone->Name() : "-");
    }
    // A changed part's array runs on empty to the pool's length.
    while (!names.empty() && names.back() == "-") names.pop_back();
    return names;
  }
  static void Release(RGUINode& node) {
    RGUIGameObjects::Destroy(node.GetGameObject());
    Drain();
  }
};

TEST_F(ActorDressTest, APartIsBoundByBoneIndexAndAnIndexPastTheSkeletonIsLogged) {
  RGUINode& actor = Actor();
  RGUIChangeSkin& skin = Skin(actor);
  RGUIActorRender& coat = Part("coat", 120);
  // Part id 0 leaves the actor's own bones in place, though the part is given.
  skin.ChangeBody(&coat, 0);
  EXPECT_EQ(Bones(skin, SkinType::Body), (std::vector<std::string>{"Hips", "Spine", "Hand"})) << "id 0 unfolded";

  ExpectLog("[RGUIChangeSkin] BigBug 获取不存在的骨骼点 hero newPartAR:coat boneID:120");
  skin.ChangeBody(&coat, 7);
  // The part's indices 2, 120 and 0 become Hand, an empty slot and Hips. The bad index costs its
  // own slot and does not shift the others.
  EXPECT_EQ(Bones(skin, SkinType::Body), (std::vector<std::string>{"Hand", "-", "Hips"}));
  EXPECT_EQ(CountLog("BigBug"), 1);
  EXPECT_EQ(skin.SkinDic()[0]->sharedMesh, coat.renderList[0].renderer->GetMesh());
  // Changing the body leaves the hair's bones alone.
  EXPECT_EQ(Bones(skin, SkinType::Hair), (std::vector<std::string>{"Hips", "Spine", "Hand"}));
}

TEST_F(ActorDressTest, WithoutMeshAttachmentsAStreamingClientTakesThePartsOwnMesh) {
  SystemInfos::s_isAssetBundle = true;
  RGUINode& actor = Actor();
  RGUIChangeSkin& skin = Skin(actor);
  RGUIActorRender& coat = Part("coat");
  skin.ChangeBody(&coat, 4);
  // Put back before the checks, since the flag is static and would otherwise reach later tests.
  SystemInfos::s_isAssetBundle = false;
  SkinnedMeshRenderer& body = *skin.SkinDic()[0];
  EXPECT_EQ(body.sharedMesh, coat.renderList[0].renderer->GetMesh()) << "nothing else would bring it";
  // The bit for a missing mesh must be clear, or the body would hold its mesh and still not be
  // drawn.
  EXPECT_EQ(RendererVisibles::GetForceRenderingOffReason(&body) & (1 << int(RendererVisibles::RenderingReason::Mesh)),
            0);
}

TEST_F(ActorDressTest, AChangeWithoutAPartRecordsNothing) {
  // Folding is on because part ids are recorded only then; without it the id would read 0 whether
  // or not the change was refused.
  RGUINode& actor = Actor(true);
  RGUIChangeSkin& skin = Skin(actor);
  skin.ChangeFace(nullptr, 3);
  EXPECT_EQ(skin.GetSkinBoneResId(SkinType::Face), 0);
  EXPECT_EQ(Bones(skin, SkinType::Face), (std::vector<std::string>{"Hips", "Spine", "Hand"}));
}

TEST_F(ActorDressTest, ThreePartsFoldTheBonesASecondLaterOnlyWithFolding) {
  for (bool fold : {false, true}) {
    RGUINode& actor = Actor(fold);
    RGUIChangeSkin& skin = Skin(actor);
    RGUIActorRender& part = Part("coat");
    skin.ChangeBody(&part, 1);
    skin.ChangeFace(&part, 2);
    skin.ChangeHair(&part, 3);
    // Having all three parts is not enough by itself: the fold waits for later updates.
    EXPECT_FALSE(skin.IsBoneBeOptimized());
    for (int frame = 0; frame < 60; ++frame) {
      RunFrames();
      ChangeSkinBones::Upate();
    }
    EXPECT_EQ(skin.IsBoneBeOptimized(), fold) << fold;
    EXPECT_EQ(HierarchyOptimizer::IsFolded(*At(actor, "Hips").transform), fold) << fold;
    EXPECT_EQ(skin.GetSkinBoneResId(SkinType::Hair), fold ? 3 : 0);
    Release(actor);
    // Destroying the actor must undo its fold, so that no optimized skeleton is left behind.
    EXPECT_EQ(HierarchyOptimizer::OptimizedCount(), 0);
  }
}

TEST_F(ActorDressTest, AnAttachPointOutsideTheListFromAScriptIsTheActorsOwnTransform) {
  RGUINode& actor = Actor();
  globals.Constant("attachment", &Attachment(actor));
  EXPECT_TRUE(RunLua(R"(
    assert(attachment.Prof == 3)
    assert(attachment:GetAttachPoint(4).gameObject.name == "P4")
    for _, i in ipairs({-1, -2147483648, 9, 100}) do
      assert(attachment:GetAttachPoint(i).gameObject.name == "hero", i)
    end)"));
}

TEST_F(ActorDressTest, AMountLackingTheNamedNodeSeatsTheRiderOnItsOwnTransform) {
  RGUINode& actor = Actor();
  RGUIActorAttachment& rider = Attachment(actor);
  RGUINode& saddled = Mount({10, 0, 0}, true);
  RGUINode& bare = Mount({-10, 0, 0}, false);

  rider.AddMount(saddled.GetGameObject(), false, "Seat");
  RunFrames();
  // The mount is at x 10 and its seat 3 above, giving (10, 3, 0).
  EXPECT_EQ(rider.Seat().mountAttach->Position(), Vector3(10, 3, 0)) << "point 8 on the seat";
  // Added without removing the first mount, so this also checks that a new mount replaces the old
  // one.
  rider.AddMount(bare.GetGameObject(), false, "Seat");
  EXPECT_EQ(rider.Seat().mountPoint.Get(), bare.transform.Get());
  RunFrames();
  EXPECT_EQ(rider.Seat().mountAttach->Position(), Vector3(-10, 0, 0));

  rider.AddFightMount(saddled.GetGameObject(), false, "Seat");
  RunFrames();
  // Here the actor's own transform moves to the seat, where the ordinary mount was checked through
  // an attach point.
  EXPECT_EQ(actor.transform->Position(), Vector3(10, 3, 0)) << "point 5 is there, but a fight mount stands the rider";
  Release(saddled);
  RunFrames();
  EXPECT_EQ(rider.GetMount(), nullptr);
  // The mount is already gone, yet this call is still what puts the actor back at its local
  // origin.
  rider.RemoveMount();
  EXPECT_EQ(actor.transform->LocalPosition(), Vector3{}) << "a mount that went still lets the rider down";
}

TEST_F(ActorDressTest, ARestartInTheMiddleOfADressAndARideLeavesNothing) {
  RGUINode& actor = Actor(true);
  RGUIChangeSkin& skin = Skin(actor);
  RGUIActorRender& part = Part("coat");
  // One part serves as body, face and hair. No Upate is called before the stop, so the change is
  // interrupted on its way.
  ChangeSkinBones::ChangeSkinAllPartAsync(&skin, &part, &part, &part, 1, 2, 3);
  Attachment(actor).AddMount(Mount({}, true).GetGameObject(), false, "Seat");
  RunFrames();

  ChangeSkinBones::OnGameStop();
  Restart();
  RunFrames();
  // An update after the restart would touch any request that had outlived the stop.
  ChangeSkinBones::Upate();
  const auto counts = ChangeSkinBones::GetCounts();
  EXPECT_EQ(counts.queuedChanges + counts.pendingChanges + counts.itemsLent + counts.waitingToFold, 0);
  EXPECT_EQ(BoneArrays::LentCount(), 0);
}

// The remainders of the round number mix the cases: folding, seat, queued or direct change, frames
// run, and which object goes first. Round 0 folds, has no seat, queues its change, runs no frame
// and releases the mount before the actor. The mix repeats after 60 rounds, so 200 cover it more
// than three times.
TEST_F(ActorDressTest, TwoHundredRoundsOfDressingAndRidingLeaveEveryCountAtZero) {
  const auto objects = [] { return Engine::ObjectTable::Count(SceneObject::kType); };
  FillPools();
  size_t baseline = 0;
  for (int round = 0; round < 200; ++round) {
    RGUINode& actor = Actor(round % 2 == 0);
    RGUIChangeSkin& skin = Skin(actor);
    RGUIActorRender& part = Part("coat");
    RGUINode& mount = Mount({1, 0, 0}, round % 3 != 0);
    if (round % 4 == 0) {
      ChangeSkinBones::ChangeSkinAllPartAsync(&skin, &part, &part, &part, 1, round + 1, 3);
    } else {
      skin.ChangeBody(&part, 1);
      // The face id differs each round while body and hair keep theirs, so both new and repeated
      // ids occur.
      skin.ChangeFace(&part, round + 1);
      skin.ChangeHair(&part, 3);
    }
    Attachment(actor).AddMount(mount.GetGameObject(), round % 5 == 0, "Seat");
    RunFrames(round % 3);
    ChangeSkinBones::Upate();
    // In even rounds the rider is still mounted when one of the two is destroyed.
    if (round % 2) Attachment(actor).RemoveMount();
    Release(round % 6 == 0 ? mount : actor);
    Release(round % 6 == 0 ? actor : mount);
    RGUIGameObjects::Destroy(part.GetGameObject());
    Drain();
    // Taken after the first round, when the pools already hold the objects that a round leaves
    // behind; later rounds must reuse them.
    if (round == 0) baseline = objects();
  }
  const auto counts = ChangeSkinBones::GetCounts();
  EXPECT_EQ(counts.queuedChanges + counts.pendingChanges + counts.itemsLent + counts.waitingToFold, 0);
  EXPECT_EQ(counts.requestersLent, 0);
  EXPECT_EQ(BoneArrays::LentCount(), 0);
  EXPECT_EQ(HierarchyOptimizer::OptimizedCount(), 0);
  EXPECT_LE(objects(), baseline) << "the objects are pooled, and no more of them";
}

}  // namespace
}  // namespace Quorvel
