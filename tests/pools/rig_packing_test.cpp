#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/objects/transform.h"
#include "pools/animation/actor_anim_controller_setting.h"
#include "pools/animation/animation_clip_pools.h"
#include "tests/pools/scene_pool_test.h"

namespace Quorvel {
namespace {

using RigPackingTest = ScenePoolTest;

/// A triangle skinned to two joints, the second a unit above the first, and an animation that turns the second.
std::string RigBuffer() {
  ByteWriter out;
  for (const float number : {0, 0, 0, 1, 0, 0, 0, 1, 0}) out.Float(number);           // positions, 0
  for (const uint8_t joint : {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}) out.UInt8(joint);  // joints, 36
  for (const float weight : {1.f, 0.f, 0.f, 0.f, 0.25f, 0.75f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f})
    out.Float(weight);                 // weights, 48
  for (const float y : {0.f, -1.f}) {  // bind matrices, 96
    for (const float number : {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, y, 0.f, 1.f})
      out.Float(number);
  }
  for (const float time : {0.f, 2.f}) out.Float(time);                                                  // times, 224
  for (const float number : {0.f, 0.f, 0.f, 1.f, 0.f, 0.7071068f, 0.f, 0.7071068f}) out.Float(number);  // 232
  return std::string(AsText(out.View()));
}

std::string RigGltf(std::pair<std::string_view, std::string_view> patch = {}) {
  std::string text = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 2]}],
    "nodes": [{"name": "Hip", "children": [1]}, {"name": "Knee", "translation": [0, 1, 0]},
              {"name": "Body", "mesh": 0, "skin": 0}],
    "skins": [{"joints": [0, 1], "inverseBindMatrices": 3}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}}]}],
    "animations": [{"name": "Wave", "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}}],
                    "samplers": [{"input": 4, "output": 5}]}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 3},
                  {"bufferView": 0, "componentType": 5121, "type": "VEC4", "count": 3, "byteOffset": 36},
                  {"bufferView": 0, "componentType": 5126, "type": "VEC4", "count": 3, "byteOffset": 48},
                  {"bufferView": 0, "componentType": 5126, "type": "MAT4", "count": 2, "byteOffset": 96},
                  {"bufferView": 0, "componentType": 5126, "type": "SCALAR", "count": 2, "byteOffset": 224},
                  {"bufferView": 0, "componentType": 5126, "type": "VEC4", "count": 2, "byteOffset": 232}],
    "bufferViews": [{"buffer": 0, "byteLength": 264}], "buffers": [{"uri": "rig.bin", "byteLength": 264}]})";
  return text.replace(text.find(patch.first), patch.first.size(), patch.second);
}

constexpr std::string_view kController = R"({"AnimatorController": {
  "parameters": [{"name": "speed", "type": "Float"}],
  "layers": [{"name": "Base", "states": [{"name": "Wave", "motion": "rig.gltf#wave"}]}]}})";

TEST_F(RigPackingTest, ASkinnedGltfGivesMeshClipsAvatarAndATemplateThatPlays) {
  Start({{"content/m/rig.gltf", RigGltf()},
         {"content/m/rig.bin", RigBuffer()},
         {"content/m/rig.gltf.json", R"({"controller": "walker.asset"})"},
         {"content/m/walker.asset.json", std::string(kController)}});
  const Mesh& mesh = LoadAsset<Mesh>("m", "rig.gltf");
  ASSERT_EQ(mesh.BoneWeights().size(), 3u);
  EXPECT_EQ(mesh.BoneWeights()[1], (Vector4{0.75f, 0.25f, 0, 0}));  // Strongest first.
  EXPECT_EQ(mesh.BoneIndices()[1], (Vector4{0, 1, 0, 0}));
  ASSERT_EQ(mesh.Bindposes().size(), 2u);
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
        return (clip = clips.TryGetOrLoadClip("m", "rig.gltf", LoadPriority::Normal, false));
      },
      kFrameSeconds, 10));
  EXPECT_FLOAT_EQ(clip->Length(), 2);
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
  AnimationClip* standBy[] = {New<AnimationClip>(), New<AnimationClip>()};
  auto* base = New<AnimatorController>();
  base->layers.push_back(
      {.name = "Base", .states = {{.name = "Walk", .motion = standBy[0]}, {.name = "Run", .motion = standBy[1]}}});
  auto* setting = New<ActorAnimControllerSetting>();
  setting->sourceController = New<AnimatorOverrideController>(base);
  setting->overrideClipItems = {{standBy[0], "m", "rig.gltf", 2.5f}, {standBy[1], "m", "rig.gltf", 2.5f}};

  setting->IncRef();
  AnimationClip* other = New<AnimationClip>();
  setting->TryActiveClip(other);  // Not a stand-by clip: shown meanwhile.
  setting->TryActiveClip(standBy[0]);
  EXPECT_EQ(setting->sourceController->Get(standBy[0]), other);
  EXPECT_FALSE(setting->IsActiveClipsAllLoaded());
  ASSERT_TRUE(RunUntil(
      [&] {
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

  setting->DecRef();
  EXPECT_EQ(setting->sourceController->Get(standBy[0]), nullptr);
  EXPECT_FALSE(setting->IsActiveClip(standBy[1]));
  clips.OnGameStop();
  EXPECT_EQ(clips.GetClipCount(), 0);
  ExpectLog("引用小于0");
  setting->DecRef();
}

TEST_F(RigPackingTest, MistakesAreReportedByFileAndReason) {
  struct Case {
    const char* file;
    std::string content;
    const char* error;
  };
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
    GameSources sources = {{"content/m/rig.gltf", RigGltf()},
                           {"content/m/rig.bin", RigBuffer()},
                           {"content/m/walker.asset.json", std::string(kController)}};
    sources[path] = content;
    const auto result = PackSources(sources, folder.Path());
    EXPECT_THAT(result.Error(), testing::AllOf(testing::StartsWith(path), testing::HasSubstr(error))) << error;
  }
}

}  // namespace
}  // namespace Quorvel
