/*
 * Exercises two components against an entity built from in-memory content: one that downloads an
 * avatar and hands it to an animator, and one that corrects a bone's transform after animation has
 * written it. The fixture loads the template through the pools, which advance only while its frame
 * hook runs, so a test reaches a loaded state by running frames. The avatar tests follow the
 * pool's reference count and the count of lent slots through arrival, destruction and a load cut
 * short. The offset test works on local positions and rotations alone.
 */
#include "scene_components/actors/avatars/rgui_avatar_attach.h"

#include "entity/creation/asset_load_pools.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "platform/math/matrix.h"
#include "pools/animation/avatar_pools.h"
#include "scene_components/actors/avatars/rgui_avatar_offset.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "scene_components/scene_component_kinds.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/content/rig_sources.h"

namespace Quorvel {
namespace {

/// An entity actor whose animator gets its avatar from a download, and whose hips carry an offset.
class AvatarAttachTest : public ScenePoolTest, public EntityRig {
 protected:
  AvatarAttachTest() {
    AllowEntityNotices(*this);
    RegisterAnimatorKinds();
    RegisterSceneComponentKinds();
    // The hero bundle has no walk.gltf of its own; the tests look the avatar up under bundle "m".
    // Two attachments name it, but "Hips" carries no Animator, so just the root's can end up
    // holding a reference.
    Start({
        {"content/m/rig.bin", RigBuffer()},
        {"content/m/walk.gltf", RigGltf()},
        {"content/hero/npc.asset.json",
         R"({"AnimatorController": {"layers": [{"name": "Base", "states": [{"name": "Stand"}, {"name": "Walk"}]}]}})"},
        {"content/hero/npc.entity.json", R"({"components": {"Transform": {},
          "Animator": {"controller": "npc.asset", "controllerID": 0},
          "AvatarAttach": {"avatars": [{"animator": ".", "avatar": "walk.gltf"}, {"animator": "Hips", "avatar": "walk.gltf"}]}},
          "children": [{"name": "Hips", "components": {"Transform": {"position": [0, 1, 0]},
            "AvatarOffset": {"position": [0, 0, 2], "rotation": [0, 0.70710678, 0, 0.70710678], "scale": [1, 1, 1]}}}]})"},
    });
    avatars.Initialize();
    AssetLoadPools::Initialize();
    shared = Fetch("hero").bundle;
  }
  // The members outlive this body, so the archive in `shared` is still held while the pools stop.
  ~AvatarAttachTest() override {
    AssetLoadPools::OnGameStop();
    RGUIAnimator::OnGameStop();
    avatars.OnGameStop();
  }

  // Loads move on only through these updates: without them RunUntil would wait until its time is
  // up.
  void OnFrame() override {
    ScenePoolTest::OnFrame();
    avatars.Update();
    AssetLoadPools::Update();
  }

  // Asks for the template again on each frame until the pool returns it, then builds one instance.
  // Throws when the time runs out, so a test never goes on with a null template.
  RGUINode& Spawn() {
    SceneObject* prefab = nullptr;
    const auto hasEnded = [&] {
      // Once found, the template is kept and not requested again.
      if (!prefab) prefab = RGUIPrefabPools::TryGetPrefabIdentifier("hero", "npc.prefab", LoadPriority::High, false);
      return prefab != nullptr;
    };
    if (!RunUntil(hasEnded, kSecondsWhileWaiting)) throw std::runtime_error("the template cannot be loaded");
    return *Ref(RGUIGameObjects::InstantiateNode(prefab, UILayer()));
  }

  int References() const { return avatars.pools.GetRefCount("m", "walk.gltf"); }

  AvatarPools& avatars = AvatarPools::Instance();
  Ref<Archive> shared;
};

TEST_F(AvatarAttachTest, AnAvatarArrivesInTheStateThatPlayedAndGoesBackWithItsActor) {
  RGUINode& node = Spawn();
  auto& attach = *node.GetCom<RGUIAvatarAttach>(ComType::AvatarAttach);
  Animator& animator = *node.GetGameObject()->GetComponent<Animator>();
  // Played before the avatar is in, so that its arrival has a state other than the default "Stand"
  // to preserve.
  animator.Play("Walk");
  RunFrames(1);
  ASSERT_EQ(attach.Avatars().size(), 2u);
  EXPECT_EQ(attach.LoadedItem(1)->loadState, RGUIAvatarAttach::LoadState::UnNeedLoad);  // Hips have no animator.

  ASSERT_TRUE(RunUntil([&] { return animator.GetAvatar() != nullptr; }, kSecondsWhileWaiting));
  EXPECT_EQ(attach.LoadedItem(0)->loadState, RGUIAvatarAttach::LoadState::Loaded);
  EXPECT_EQ(animator.GetAvatar()->bones.size(), 2u);
  // One more frame after the swap, so the check also covers what the animator does on its first
  // step with the new avatar.
  RunFrames(1);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  // One, not two: the slot for the hips never loaded.
  EXPECT_EQ(References(), 1);

  RGUIGameObjects::Destroy(node.GetGameObject());
  Drain();
  EXPECT_EQ(References(), 0);
  EXPECT_EQ(RGUIAvatarAttach::LentLoadedItemCount(), 0u);
  // The attachment leaves the avatar in place; the animator's mirror clears it as it is released, for the object's
  // next use from its pool.
  EXPECT_EQ(animator.GetAvatar(), nullptr);
}

TEST_F(AvatarAttachTest, AnActorDestroyedWhileItsAvatarLoadsCancelsTheLoad) {
  RGUINode& node = Spawn();
  RunFrames(1);
  const auto* slot = node.GetCom<RGUIAvatarAttach>(ComType::AvatarAttach)->LoadedItem(0);
  // A single frame is enough to start the load but not to finish it, which the rest of the test
  // depends on.
  ASSERT_EQ(slot->loadState, RGUIAvatarAttach::LoadState::Loading);
  RGUIGameObjects::Destroy(node.GetGameObject());
  Drain();
  // Frames in which a load still under way could arrive and leave an asset in the pool.
  RunFrames(30);
  EXPECT_FALSE(avatars.pools.IsExistsAsset("m", "walk.gltf"));
  EXPECT_EQ(RGUIAvatarAttach::LentLoadedItemCount(), 0u);
}

void ExpectAt(const Transform& transform, Vector3 position) {
  const Vector3 at = transform.LocalPosition();
  EXPECT_TRUE(Near(at, position)) << at.x << " " << at.y << " " << at.z;
}

TEST_F(AvatarAttachTest, AnOffsetCorrectsOnlyWhatTheAnimationWroteSinceItsLastCorrection) {
  RGUINode& node = Spawn();
  Transform& hips = *node.transform->Find("Hips");
  auto& offset = *Ref(RGUINodeTree::GetNodeInGo(&hips.GetObject()))->GetCom<RGUIAvatarOffset>(ComType::AvatarOffset);
  const Quaternion quarter = Quaternion::Euler(0, 90, 0);
  RunFrames(1);
  // All three parts at first: a quarter turn, then two ahead.
  ExpectAt(hips, Vector3{0, 1, 2});
  EXPECT_TRUE(Near(hips.LocalRotation(), quarter));
  RunFrames(3);  // Nothing wrote it: left alone.
  ExpectAt(hips, Vector3{0, 1, 2});

  // A write of the rotation alone gets the rotation's offset over the whole transform, position too.
  hips.SetLocalRotation(Quaternion::Identity());
  RunFrames(1);
  // The position was still the corrected (0, 1, 2); a quarter turn about Y carries its z of 2 over
  // to x, giving (2, 1, 0). The step of two ahead is not added again.
  ExpectAt(hips, Vector3{2, 1, 0});
  EXPECT_TRUE(Near(hips.LocalRotation(), quarter));
  hips.SetLocalRotation(Quaternion::Identity());
  RunFrames(1);
  // The same turn once more takes x of 2 to z of -2. This third correction reuses the matrix of
  // the second.
  ExpectAt(hips, Vector3{0, 1, -2});
  EXPECT_EQ(offset.BuiltMatrixCount(), 2);  // The masks 7 and 2, each built once.
  RGUIGameObjects::Destroy(node.GetGameObject());
  Drain();
}

}  // namespace
}  // namespace Quorvel
