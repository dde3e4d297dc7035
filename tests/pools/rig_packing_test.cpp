/*
 * Packs a small skinned glTF rig from in-memory sources and checks what loads from the result:
 * mesh, clip, avatar, controller and a template that plays. The other tests boot their sources
 * through Start, while the last calls PackSources directly, because its packing has to fail. The
 * two clip tests drive AnimationClipPools by hand, with Initialize, then Update inside RunUntil,
 * then OnGameStop, since the fixture's frame does not update that pool. It is a singleton, so both
 * stop it and check that its count is back at zero.
 */
#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/objects/transform.h"
#include "pools/animation/actor_anim_controller_setting.h"
#include "pools/animation/animation_clip_pools.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/support/content/rig_sources.h"

namespace Quorvel {
namespace {

using RigPackingTest = ScenePoolTest;

// The motion names a file and, after the "#", one clip in it. The last test searches this text for
// "#wave" to break it, so that substring has to stay.
constexpr std::string_view kController = R"({"AnimatorController": {
  "parameters": [{"name": "speed", "type": "Float"}],
  "layers": [{"name": "Base", "states": [{"name": "Wave", "motion": "rig.gltf#wave"}]}]}})";

TEST_F(RigPackingTest, ASkinnedGltfGivesMeshClipsAvatarAndATemplateThatPlays) {
  Start({{"content/m/rig.gltf", RigGltf()},
         {"content/m/rig.bin", RigBuffer()},
         {"content/m/rig.gltf.json", R"({"controller": "walker.asset"})"},
         {"content/m/walker.asset.json", std::string(kController)}});
  const Mesh& mesh = LoadAsset<Mesh>("m", "rig.gltf");
  // ASSERT instead of EXPECT, because the lines below index into these arrays and must not run on
  // a wrong size.
  ASSERT_EQ(mesh.BoneWeights().size(), 3u);
  EXPECT_EQ(mesh.BoneWeights()[1], (Vector4{0.75f, 0.25f, 0, 0}));  // Strongest first.
  EXPECT_EQ(mesh.BoneIndices()[1], (Vector4{0, 1, 0, 0}));
  ASSERT_EQ(mesh.Bindposes().size(), 2u);
  // A bind pose takes mesh space into bone space, so for an unrotated joint a y of -1 means that
  // it rests one unit above the origin.
  EXPECT_EQ(mesh.Bindposes()[1].Position(), (Vector3{0, -1, 0}));
  EXPECT_EQ(mesh.Positions()[1], (Vector3{-1, 0, 0}));  // Left-handed.

  const auto& controller = LoadAsset<AnimatorController>("m", "walker.asset");
  const AnimationClip* wave = controller.layers.at(0).states.at(0).motion.Get();
  ASSERT_NE(wave, nullptr);
  EXPECT_FLOAT_EQ(wave->Length(), 2);
  EXPECT_EQ(wave->Curves().at(0).path, "Hip/Knee");

  SceneObject& figure = *Instantiate(*LoadAsset<ObjectTemplate>("m", "rig.gltf").Root());
  auto* renderer = figure.GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->Bones().size(), 2u);
  Animator* animator = figure.GetComponent<Animator>();
  ASSERT_NE(animator->GetAvatar(), nullptr);
  EXPECT_EQ(*animator->GetAvatar()->PathOf("Knee"), "Hip/Knee");
  RunFrames(1);
  RunFrames(4, 0.25f);  // A second into two: half of the turn of 90 degrees about y, which the mirror turns round.
  const Quaternion knee = figure.GetTransform().Find("Hip/Knee")->LocalRotation();
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // above 0.9999 leaves an error of less than two degrees.
  EXPECT_GT(std::abs(Dot(knee, Quaternion::AngleAxis(-45, Vector3::Up()))), 0.9999f) << knee.EulerAngles().y;
}

TEST_F(RigPackingTest, TheClipPoolSharesAClipAndHoldsNoneAfterAStop) {
  Start({{"content/m/rig.gltf", RigGltf()}, {"content/m/rig.bin", RigBuffer()}});
  AnimationClipPools& clips = AnimationClipPools::Instance();
  clips.Initialize();
  AnimationClip* clip = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        clips.Update();  // Its place in the loading block, which this fixture does not run.
        // Assigns and tests in one step: null while the load runs keeps RunUntil polling, and the
        // final pointer stays in clip for the checks below.
        return (clip = clips.TryGetOrLoadClip("m", "rig.gltf", LoadPriority::Normal, false));
      },
      kFrameSeconds, 10));
  EXPECT_FLOAT_EQ(clip->Length(), 2);
  // The lookup gives the very same object and the count stays at one, so both calls share a single
  // entry.
  EXPECT_EQ(clips.TryGetClip("m", "rig.gltf"), clip);
  EXPECT_EQ(clips.GetClipCount(), 1);
  clips.ReleaseClip("m", "rig.gltf");
  clips.ReleaseClip("m", "rig.gltf");
  clips.OnGameStop();
  EXPECT_EQ(clips.GetClipCount(), 0);
}

TEST_F(RigPackingTest, AnActorSettingSwapsInFullClipsAsStatesNeedThemAndGivesThemBackWithItsLastUser) {
  Start({{"content/m/rig.gltf", RigGltf()}, {"content/m/rig.bin", RigBuffer()}});
  AnimationClipPools& clips = AnimationClipPools::Instance();
  clips.Initialize();
  // The stand-by clips are the motions of the states and also the keys under which the override
  // controller and the setting find the full clips.
  AnimationClip* standBy[] = {New<AnimationClip>(), New<AnimationClip>()};
  auto* base = New<AnimatorController>();
  base->layers.push_back(
      {.name = "Base", .states = {{.name = "Walk", .motion = standBy[0]}, {.name = "Run", .motion = standBy[1]}}});
  auto* setting = New<ActorAnimControllerSetting>();
  setting->sourceController = New<AnimatorOverrideController>(base);
  // Both items name the same file, so the second swap can find it loaded. The stored length of 2.5
  // differs from the clip's real 2 so that the check below can tell which one is returned.
  setting->overrideClipItems = {{standBy[0], "m", "rig.gltf", 2.5f}, {standBy[1], "m", "rig.gltf", 2.5f}};

  setting->IncRef();
  AnimationClip* other = New<AnimationClip>();
  setting->TryActiveClip(other);  // Not a stand-by clip: shown meanwhile.
  setting->TryActiveClip(standBy[0]);
  EXPECT_EQ(setting->sourceController->Get(standBy[0]), other);
  EXPECT_FALSE(setting->IsActiveClipsAllLoaded());
  ASSERT_TRUE(RunUntil(
      [&] {
        // The pool moves its loads on first, so that the setting can pick up a finished clip in
        // the same pass.
        clips.Update();
        setting->TryUpdateCheckClipLoad();
        return setting->IsActiveClip(standBy[0]);
      },
      kFrameSeconds, 10));
  AnimationClip* full = setting->sourceController->Get(standBy[0]);
  ASSERT_NE(full, nullptr);
  EXPECT_FLOAT_EQ(full->Length(), 2);
  EXPECT_FLOAT_EQ(setting->GetAnimationClipLength(standBy[0]), 2.5f);  // What the setting stores.
  setting->TryActiveClip(standBy[1]);                                  // In the pool already: swapped at once.
  EXPECT_TRUE(setting->IsActiveClip(standBy[1]));
  EXPECT_TRUE(setting->IsAllOVerrided());

  // Ends the only use, begun by IncRef above: the overrides are taken out, so the lookup for the
  // stand-by clip gives null again.
  setting->DecRef();
  EXPECT_EQ(setting->sourceController->Get(standBy[0]), nullptr);
  EXPECT_FALSE(setting->IsActiveClip(standBy[1]));
  clips.OnGameStop();
  EXPECT_EQ(clips.GetClipCount(), 0);
  // The count is at zero already. One more DecRef must report this, and the log has to be
  // announced before the call that writes it.
  ExpectLog("引用小于0");
  setting->DecRef();
}

TEST_F(RigPackingTest, MistakesAreReportedByFileAndReason) {
  struct Case {
    const char* file;
    std::string content;
    const char* error;
  };
  // Each case swaps one good file for a broken one. In the first, the skin keeps only joint 0
  // while a vertex still has a weight on joint 1; in the second, one bind matrix is left for two
  // joints.
  for (const auto& [file, content, error] :
       {Case{"m/rig.gltf", RigGltf({"\"joints\": [0, 1]", "\"joints\": [0]"}), "names joint 1, which the skin lacks"},
        {"m/rig.gltf", RigGltf({"\"MAT4\", \"count\": 2", "\"MAT4\", \"count\": 1"}), "do not match its joints"},
        {"m/rig.gltf", RigGltf({"\"path\": \"rotation\"", "\"path\": \"weights\""}), "moves morph weights"},
        {"m/rig.gltf", RigGltf({"\"count\": 2, \"byteOffset\": 232", "\"count\": 1, \"byteOffset\": 232"}),
         "not one value for each time"},
        {"m/walker.asset.json", std::string(kController).replace(kController.find("#wave"), 5, "#run"),
         "gives no AnimationClip named \"run\""},
        {"m/walker.asset.json", R"({"AnimatorController": {"layers": [{"name": "B", "defaultState": "X"}]}})",
         "layer \"B\" has no state \"X\""}}) {
    const std::string path = fmt::format("content/{}", file);
    // Built anew for each case, so a broken file does not carry over into the next one.
    GameSources sources = {{"content/m/rig.gltf", RigGltf()},
                           {"content/m/rig.bin", RigBuffer()},
                           {"content/m/walker.asset.json", std::string(kController)}};
    // The path is that of a file already in the map, so this overwrites it. The error must start
    // with that path and contain the reason.
    sources[path] = content;
    const auto result = PackSources(sources, folder.Path());
    EXPECT_THAT(result.Error(), testing::AllOf(testing::StartsWith(path), testing::HasSubstr(error))) << error;
  }
}

}  // namespace
}  // namespace Quorvel
