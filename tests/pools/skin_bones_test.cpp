/*
 * Checks how an actor's bones are folded once its skin is complete, together with the helpers
 * around it: queued changes of the whole body, shared bone arrays, bone maps and the search for
 * part renderers. A ChangeSkinBone goes from None to WaitOptimize when all three parts are real;
 * after a second its Update moves it to Optimizing and into a shared waiting set, and
 * ChangeSkinBones::Upate does the folding from there. Tests therefore call Wait, Update and Upate
 * in this order. The set and the queue are static, so the fixture clears them after each test.
 */
#include "foundation/time/srp_time.h"
#include "platform/animation/hierarchy_optimizer.h"
#include "platform/objects/scene_object.h"
#include "pools/skins/change_skin_bones.h"
#include "pools/skins/skin_parts.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::HierarchyOptimizer;
using State = ChangeSkinBone::State;

/// A stand-in for either runtime's change-of-skin component: it records the parts it is given.
class RecordingSkin final : public Engine::Component, public ISkinChanger {
  ENGINE_OBJECT(RecordingSkin, Component);

 public:
  void ChangeSkinPart(SkinType skinType, Object* newPart, int resId) override {
    changes.push_back({skinType, newPart, resId});
  }
  // Null as long as a test sets no bone, which stands for an actor that does not fold.
  ChangeSkinBone* GetSkinBone() const override { return bone.get(); }
  Object& SkinChangerObject() override { return *this; }

  struct Change {
    SkinType type;
    Object* part;
    int resId;
  };
  std::vector<Change> changes;
  std::unique_ptr<ChangeSkinBone> bone;
};

class SkinBonesTest : public EngineTest {
 protected:
  ~SkinBonesTest() override { ChangeSkinBones::OnGameStop(); }

  static void Wait(float seconds) {
    RunFrames(1, seconds);
    // ChangeSkinBone measures its second on this clock, so it has to be refreshed after the frame
    // and before the next Update.
    SRPTime::Update();
  }

  /// An actor whose body is skinned on Hips > Spine > Hand.
  static SceneObject& Actor(std::string_view name = "hero") {
    auto* root = New<SceneObject>(name);
    Transform* parent = &root->GetTransform();
    std::vector<Transform*> bones;
    for (const char* bone : {"Hips", "Spine", "Hand"}) {
      auto* object = New<SceneObject>(bone);
      object->GetTransform().SetParent(parent, false);
      // Each bone becomes the parent of the next, which makes a chain and not three siblings.
      parent = &object->GetTransform();
      bones.push_back(parent);
    }
    auto* body = New<SceneObject>("heroBody");
    // The body hangs beside the bone chain, directly under the root, so folding bones does not
    // involve its node.
    body->GetTransform().SetParent(&root->GetTransform(), false);
    body->AddComponent<SkinnedMeshRenderer>()->SetBones(bones);
    return *root;
  }

  static void Wear(ChangeSkinBone& bone, int body, int face, int hair) {
    // Each change starts and ends at once, as if the part had loaded immediately. Only the first
    // pair is spelled out, which is enough for the type of the list to be deduced.
    for (auto [type, id] : {std::pair{SkinType::Body, body}, {SkinType::Face, face}, {SkinType::Hair, hair}}) {
      bone.OnChangeSkinStart(type, id);
      bone.OnChangeSkinEnd(type);
    }
  }
};

TEST_F(SkinBonesTest, FoldsASecondAfterAllThreePartsAreRealAndUnfoldsForANewPart) {
  SceneObject& actor = Actor();
  Transform& spine = *actor.GetTransform().Find("Hips/Spine");
  Transform& hand = *actor.GetTransform().Find("Hips/Spine/Hand");
  // Hand is named as exposed, so it has to stay unfolded while its parent Spine is folded.
  ChangeSkinBone bone(actor, {"Hand"});

  Wear(bone, 5, 0, 7);
  bone.CheckNeedOptimize();
  EXPECT_EQ(bone.GetState(), State::None) << "a face of id 0 is no part";
  Wear(bone, 5, 6, 7);
  EXPECT_EQ(bone.GetState(), State::WaitOptimize);

  Wait(0.5f);
  bone.Update();
  EXPECT_EQ(bone.GetState(), State::WaitOptimize);
  // 0.5 and 0.6 seconds make 1.1, just past the one second of waiting.
  Wait(0.6f);
  bone.Update();
  EXPECT_EQ(bone.GetState(), State::Optimizing);
  // Update only puts the bone into the waiting set. Nothing is folded until the next Upate.
  EXPECT_TRUE(ChangeSkinBones::IsWaiting(&bone));

  ChangeSkinBones::Upate();
  EXPECT_TRUE(bone.IsBoneBeOptimized());
  EXPECT_TRUE(HierarchyOptimizer::IsFolded(spine));
  EXPECT_FALSE(HierarchyOptimizer::IsFolded(hand)) << "exposed";

  bone.OnChangeSkinStart(SkinType::Hair, 7);
  EXPECT_TRUE(bone.IsBoneBeOptimized()) << "the same part again";
  // Another id unfolds the bones as soon as the change starts, without waiting for its end, and is
  // stored at the same moment.
  bone.OnChangeSkinStart(SkinType::Hair, 8);
  EXPECT_EQ(bone.GetState(), State::None);
  EXPECT_FALSE(HierarchyOptimizer::IsFolded(spine));
  EXPECT_EQ(bone.GetSkinResId(SkinType::Hair), 8);
}

TEST_F(SkinBonesTest, ADisabledOwnerKeepsItsWaitButLeavesTheSet) {
  SceneObject& actor = Actor();
  ChangeSkinBone bone(actor, {"Hand"});
  Wear(bone, 1, 2, 3);
  // Disabled while still waiting, the bone keeps its state and its start time, so the 1.5 seconds
  // below count although no Update runs.
  bone.OnDisable();
  Wait(1.5f);
  EXPECT_EQ(bone.GetState(), State::WaitOptimize);
  bone.OnEnable();
  bone.Update();
  EXPECT_EQ(bone.GetState(), State::Optimizing) << "at the first frame after the second";

  // Disabled when already due, it is handled differently: it falls back to None and leaves the
  // set, so the Upate below has nothing to fold.
  bone.OnDisable();
  EXPECT_EQ(bone.GetState(), State::None);
  EXPECT_FALSE(ChangeSkinBones::IsWaiting(&bone));
  ChangeSkinBones::Upate();
  EXPECT_FALSE(HierarchyOptimizer::IsOptimized(actor.GetTransform()));
}

TEST_F(SkinBonesTest, FoldsOneActorAFrameInTheOrderTheyBecameDue) {
  SceneObject& first = Actor("first");
  SceneObject& second = Actor("second");
  // Built on the actors in reverse, so that the order of folding can only come from the order of
  // the Update calls and not from the creation of the actors.
  ChangeSkinBone a(second, {});
  ChangeSkinBone b(first, {});
  for (ChangeSkinBone* bone : {&a, &b}) Wear(*bone, 1, 1, 1);
  Wait(1.5f);
  a.Update();
  b.Update();

  // A single call folds one actor even though two are due; the second takes its turn in the next
  // call.
  ChangeSkinBones::Upate();
  EXPECT_TRUE(a.IsBoneBeOptimized());
  EXPECT_FALSE(b.IsBoneBeOptimized());
  ChangeSkinBones::Upate();
  EXPECT_TRUE(b.IsBoneBeOptimized());
  EXPECT_EQ(HierarchyOptimizer::OptimizedCount(), 2);
  // Destroying an actor takes it out of the optimizer's count, although a and b still exist here.
  Destroy(&first);
  Destroy(&second);
  RunFrames();
  EXPECT_EQ(HierarchyOptimizer::OptimizedCount(), 0);
}

TEST_F(SkinBonesTest, AWholeBodyChangeAppliesTheLastRequestOnceAndSkipsCancelledAndGoneActors) {
  auto* hero = New<SceneObject>("hero")->AddComponent<RecordingSkin>();
  auto* gone = New<SceneObject>("gone")->AddComponent<RecordingSkin>();
  auto* cancelled = New<SceneObject>("cancelled")->AddComponent<RecordingSkin>();
  Object* part = New<SceneObject>("part");

  // Three requests for one actor before any is applied. Only the last may arrive, with the ids 3,
  // 13 and 23 for body, face and hair.
  for (int id : {1, 2, 3}) ChangeSkinBones::ChangeSkinAllPartAsync(hero, part, nullptr, part, id, id + 10, id + 20);
  ChangeSkinBones::ChangeSkinAllPartAsync(gone, part, part, part, 4, 4, 4);
  ChangeSkinBones::ChangeSkinAllPartAsync(cancelled, part, part, part, 5, 5, 5);
  ChangeSkinBones::CancelChangeSkinAllPart(cancelled);
  // Five requests for three actors leave three entries. The cancelled one still counts, as it is
  // dropped only when its turn comes.
  EXPECT_EQ(ChangeSkinBones::GetCounts().queuedChanges, 3);
  // Destroyed after the request was queued, so the queue has to notice that its target is gone.
  Destroy(&gone->GetObject());
  RunFrames();

  ChangeSkinBones::Upate();
  ASSERT_EQ(hero->changes.size(), 3u);
  EXPECT_EQ(hero->changes[0].resId, 3);
  // A null part is passed on like any other, together with its id.
  EXPECT_EQ(hero->changes[1].part, nullptr);
  EXPECT_EQ(hero->changes[1].resId, 13);
  EXPECT_EQ(hero->changes[2].type, SkinType::Hair);
  // Another turn for the entries behind the first, which must be dropped without reaching their
  // actors.
  ChangeSkinBones::Upate();
  EXPECT_TRUE(cancelled->changes.empty());
  const auto counts = ChangeSkinBones::GetCounts();
  EXPECT_EQ(counts.queuedChanges + counts.pendingChanges + counts.itemsLent, 0) << "dropped items are pooled again";
}

TEST_F(SkinBonesTest, ARestartDropsQueuedChangesAndTheWaitingSet) {
  SceneObject& actor = Actor();
  auto* skin = actor.AddComponent<RecordingSkin>();
  skin->bone = std::make_unique<ChangeSkinBone>(actor, std::vector<std::string>{"Hand"});
  Wear(*skin->bone, 1, 1, 1);
  Wait(1.5f);
  // Puts the actor into the waiting set, so that the stop below finds both a fold and a change of
  // parts outstanding.
  skin->bone->Update();
  ChangeSkinBones::ChangeSkinAllPartAsync(skin, nullptr, nullptr, nullptr, 2, 2, 2);

  ChangeSkinBones::OnGameStop();
  ChangeSkinBones::Upate();
  EXPECT_TRUE(skin->changes.empty());
  EXPECT_FALSE(skin->bone->IsBoneBeOptimized());
  const auto counts = ChangeSkinBones::GetCounts();
  EXPECT_EQ(counts.waitingToFold + counts.queuedChanges + counts.pendingChanges + counts.itemsLent, 0);
}

TEST_F(SkinBonesTest, APooledActorWithFoldedBonesServesOnlyTheSameThreeParts) {
  SceneObject& actor = Actor();
  auto* skin = actor.AddComponent<RecordingSkin>();
  // The requester is given a plain SceneObject, and a finder tells it which component on it
  // changes the skin.
  ChangeSkinBones::AddFinder([](SceneObject& object) -> ISkinChanger* { return object.GetComponent<RecordingSkin>(); });
  // The parked requester stands for the actor lying in the pool, the other ones for requests that
  // might take it.
  ChangeSkinBones::ChangeSkinBoneObjRequester parked;
  parked.OnCreate(actor);
  ChangeSkinBones::ChangeSkinBoneObjRequester same, other;
  same.bodyResId = other.bodyResId = 1;
  same.faceResId = other.faceResId = 2;
  same.hairResId = 3;
  other.hairResId = 4;

  EXPECT_TRUE(parked.IsCanGetInObjPool(&other)) << "no folding";
  skin->bone = std::make_unique<ChangeSkinBone>(actor, std::vector<std::string>{});
  Wear(*skin->bone, 1, 2, 3);
  // The bone is only waiting here. Until the bones are folded, any change of parts is still
  // possible, so a request with another hair fits as well.
  EXPECT_TRUE(parked.IsCanGetInObjPool(&other)) << "not folded yet";
  Wait(1.5f);
  skin->bone->Update();
  ChangeSkinBones::Upate();
  // From here on the three ids have to match: 1, 2, 3 fits, while 1, 2, 4 would need the bones
  // unfolded.
  EXPECT_TRUE(parked.IsCanGetInObjPool(&same));
  EXPECT_FALSE(parked.IsCanGetInObjPool(&other));
  EXPECT_FALSE(parked.IsCanGetInObjPool(nullptr)) << "a request of another kind";

  ChangeSkinBones::ChangeSkinBoneObjRequester taker;
  // The taker gets the parked actor's changer handed over.
  taker.OnGetInPool(&parked);
  EXPECT_EQ(taker.changeSkin.Get(), skin);
}

TEST_F(SkinBonesTest, BoneArraysOfUpToAHundredAreSharedAndLongerOnesAreNot) {
  BoneArrays::Clear();
  // A request up to a hundred gets an array of exactly a hundred, so 60 and 10 can share one.
  // Beyond that the size is as asked.
  auto small = BoneArrays::Get(60);
  auto large = BoneArrays::Get(120);
  EXPECT_EQ(small->size(), 100u);
  EXPECT_EQ(large->size(), 120u);
  (*small)[0] = &Actor().GetTransform();
  BoneArrays::Release(std::move(small));
  BoneArrays::Release(std::move(large));
  // Both arrays were given back, but only the one of a hundred is kept for reuse.
  EXPECT_EQ(BoneArrays::PooledCount(), 1);
  EXPECT_EQ(BoneArrays::LentCount(), 0);
  EXPECT_EQ((*BoneArrays::Get(10))[0], nullptr) << "comes back empty";
  BoneArrays::Clear();
}

TEST_F(SkinBonesTest, AModelsBoneMapIsItsFirstNodeOfEachNameByPathAndShared) {
  BoneMaps::ClearCacheDic();
  // The name ends in "(Clone)", yet the last check finds the same map under plain "hero": the
  // suffix is not part of the model's name.
  SceneObject& actor = Actor("hero(Clone)");
  // The second Spine sits directly under the root, after Hips. A search level by level would meet
  // it first and give "Spine"; depth first meets "Hips/Spine" first.
  for (const char* name : {"Spine", "hero"}) {
    New<SceneObject>(name)->GetTransform().SetParent(&actor.GetTransform(), false);
  }
  const BoneMaps::Map& map = BoneMaps::Of(actor.GetTransform());
  EXPECT_EQ(map.at("Hand"), "Hips/Spine/Hand");
  EXPECT_EQ(map.at("Spine"), "Hips/Spine") << "the first one met depth first";
  EXPECT_FALSE(map.contains("hero")) << "named like the model";
  EXPECT_EQ(&BoneMaps::Of(Actor("hero").GetTransform()), &map) << "one map for one model name";
  BoneMaps::ClearCacheDic();
}

TEST_F(SkinBonesTest, PartRenderersAreFoundByTheEndOfTheirNames) {
  auto* actor = New<SceneObject>("hero");
  // BodyHair begins like a body but ends like hair, and counts as hair. The name "other" has none
  // of the endings and must be passed over.
  for (const char* name : {"a_Body", "BodyHair", "x_Face", "other", "second_Body"}) {
    auto* part = New<SceneObject>(name);
    part->GetTransform().SetParent(&actor->GetTransform(), false);
    part->AddComponent<SkinnedMeshRenderer>();
  }
  // The slots are body, face and hair, in this order, whatever the order of the children.
  const SkinRenderers found = FindSkinRenderers(*actor);
  EXPECT_EQ(found[0]->Name(), "a_Body") << "the first body wins";
  EXPECT_EQ(found[1]->Name(), "x_Face");
  EXPECT_EQ(found[2]->Name(), "BodyHair");
}

}  // namespace
}  // namespace Quorvel
