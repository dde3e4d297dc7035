#include "scene_components/actors/animation/rgui_actor_anim_controller.h"

#include "entity/creation/asset_load_pools.h"
#include "entity/creation/game_objects.h"
#include "entity/data/rgui_data.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/packs/section_table.h"
#include "foundation/tables/system_infos.h"
#include "platform/script/script_state.h"
#include "pools/animation/animation_clip_pools.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "scene_components/scene_component_bindings.h"
#include "scene_components/scene_component_kinds.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/content/rig_sources.h"

namespace Quorvel {
namespace {

/// Entity actors whose controller walks on a shared stand-by clip, and whose setting names the full clip.
class EntityActorAnimTest : public ScenePoolTest, public EntityRig {
 protected:
  EntityActorAnimTest() {
    AllowEntityNotices(*this);
    SystemInfos::SetIsAssetBundle(true);
    RegisterAnimatorKinds();
    RegisterSceneComponentKinds();
    GameObjects::Initialize();
    Start({
        {"content/m/rig.bin", RigBuffer()},
        {"content/m/walk.gltf", RigGltf()},
        {"content/hero/rig.bin", RigBuffer()},
        {"content/hero/walk_standby.gltf", RigGltf()},
        {"content/hero/npc.asset.json",
         R"({"AnimatorController": {"layers": [{"name": "Base", "states": [
              {"name": "Walk", "motion": "walk_standby.gltf"}]}]}})"},
        {"content/hero/npc.entity.json", R"({"components": {"Transform": {},
          "Animator": {"controller": "npc.asset", "controllerID": 0},
          "ActorAnimController": {"animatorLinkId": ".",
            "settingId": [{"clip": "walk_standby.gltf", "full": "walk.gltf", "length": 1.5}]}}})"},
        // One that stands first, on a clip that is no stand-by clip.
        {"content/hero/idle.gltf", RigGltf()},
        {"content/hero/pacer.asset.json",
         R"({"AnimatorController": {"layers": [{"name": "Base", "states": [
              {"name": "Idle", "motion": "idle.gltf"}, {"name": "Walk", "motion": "walk_standby.gltf"}]}]}})"},
        {"content/hero/pacer.entity.json", R"({"components": {"Transform": {},
          "Animator": {"controller": "pacer.asset", "controllerID": 1},
          "ActorAnimController": {"animatorLinkId": ".",
            "settingId": [{"clip": "walk_standby.gltf", "full": "walk.gltf", "length": 1.5}]}}})"},
    });
    clips.Initialize();
    AssetLoadPools::Initialize();
    shared = Fetch("hero").bundle;  // As the game holds the bundle of its templates.
  }
  ~EntityActorAnimTest() override {
    GameObjects::OnGameStop();
    AssetLoadPools::OnGameStop();
    RGUIActorAnimControllerSettings::OnGameStop();
    RGUIAnimator::OnGameStop();
    clips.OnGameStop();
    SystemInfos::SetIsAssetBundle(false);
  }

  void OnFrame() override {
    ScenePoolTest::OnFrame();
    clips.Update();
    AssetLoadPools::Update();
    GameObjects::Update();
  }

  RGUIActorAnimController& Spawn(std::string_view asset = "npc.prefab") {
    SceneObject* prefab = nullptr;
    const auto hasEnded = [&] {
      if (!prefab) prefab = RGUIPrefabPools::TryGetPrefabIdentifier("hero", asset, LoadPriority::High, false);
      return prefab != nullptr;
    };
    if (!RunUntil(hasEnded, kSecondsWhileWaiting)) throw std::runtime_error("the template cannot be loaded");
    RGUINode& node = *Ref(RGUIGameObjects::InstantiateNode(prefab, UILayer()));
    auto& controller = *node.GetCom<RGUIActorAnimController>(ComType::ActorAnimController);
    controller.SetIsInUI(true);
    return controller;
  }

  AnimationClipPools& clips = AnimationClipPools::Instance();
  Ref<Archive> shared;
};

TEST_F(EntityActorAnimTest, ActorsOfOneBlobShareTheirSettingAndItsFullClips) {
  RGUIActorAnimController& first = Spawn();
  RGUIActorAnimController& second = Spawn();
  RunFrames(1);
  ASSERT_TRUE(first.IsInitialized());
  ActorAnimControllerSetting* setting = first.GetSetting();
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(second.GetSetting(), setting);
  EXPECT_EQ(RGUIActorAnimControllerSettings::lookup.size(), 1u);
  EXPECT_EQ(setting->RefCount(), 2);
  ASSERT_EQ(setting->overrideClipItems.size(), 1u);
  const auto& item = setting->overrideClipItems[0];
  ASSERT_TRUE(item.clip);  // The stand-by clip came with the setting, the same clip that the controller plays.
  EXPECT_EQ(item.overrideBundleName, "m");
  EXPECT_EQ(item.overrideAssetName, "walk.gltf");
  EXPECT_FLOAT_EQ(first.GetAnimationClipLength(item.clip.Get()), 1.5f);
  EXPECT_EQ(Cast<AnimatorOverrideController>(first.GetAnimator()->RuntimeController()), setting->sourceController);

  // The state that plays from the start asks for its full clip; both actors play it once it is in.
  ASSERT_TRUE(RunUntil([&] { return setting->IsActiveClip(item.clip.Get()); }, kSecondsWhileWaiting));
  AnimationClip* full = setting->sourceController->Get(item.clip.Get());
  ASSERT_NE(full, nullptr);
  EXPECT_FLOAT_EQ(full->Length(), 2);

  RGUIGameObjects::Destroy(first.GetGameObject());
  Drain();
  EXPECT_EQ(setting->RefCount(), 1);
  EXPECT_EQ(setting->sourceController->Get(item.clip.Get()), full);
  RGUIGameObjects::Destroy(second.GetGameObject());
  Drain();
  EXPECT_EQ(setting->RefCount(), 0);
}

// Once, on the first update: an actor culled from the start, whose animator does not step, still asks for the clip of
// the state that it starts in.
TEST_F(EntityActorAnimTest, TheFirstUpdateAsksForTheStartingClipThoughTheAnimatorHasNotStepped) {
  RGUIActorAnimController& actor = Spawn();
  actor.SetIsInUI(false);  // and no main camera: culled completely
  RunFrames(1);
  ASSERT_EQ(actor.GetAnimator()->cullingMode, AnimatorCullingMode::CullCompletely);
  ActorAnimControllerSetting& setting = *actor.GetSetting();
  AnimationClip* walk = setting.overrideClipItems.at(0).clip.Get();
  EXPECT_TRUE(RunUntil([&] { return setting.IsActiveClip(walk); }, kSecondsWhileWaiting));
  RGUIGameObjects::Destroy(actor.GetGameObject());
  Drain();
}

// A state that the animator enters later asks for its full clip only when the state machine says so, here from a
// script, as the actors' state behaviour would.
TEST_F(EntityActorAnimTest, AScriptPassesAStateChangeOnAndTheNewStatesFullClipIsAskedFor) {
  RGUIActorAnimController& actor = Spawn("pacer.prefab");
  RunFrames(2);
  ActorAnimControllerSetting& setting = *actor.GetSetting();
  AnimationClip* walk = setting.overrideClipItems[0].clip.Get();
  actor.GetAnimator()->Play("Walk");
  RunFrames(2);
  ASSERT_EQ(actor.GetAnimator()->GetCurrentAnimatorClipInfo(0).at(0).clip.Get(), walk);
  EXPECT_TRUE(setting.IsActiveClipsAllLoaded()) << "nothing else looks at a state entered later";

  Engine::ScriptState script;
  Engine::ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindEntityCore(globals);
  BindSceneComponents(globals);
  globals.Constant("controller", &actor);
  const Result<> ran = script.RunText(R"(
    controller:OnStateChange(0, nil)
    assert(not controller:IsActiveClipsAllLoaded(), "the full clip of the state that plays is on its way"))");
  ASSERT_TRUE(ran) << ran.Error();
  EXPECT_TRUE(RunUntil([&] { return setting.IsActiveClip(walk); }, kSecondsWhileWaiting));
  RGUIGameObjects::Destroy(actor.GetGameObject());
  Drain();
}

/// A blob with just a table of settings over the strings "a" and "b".
std::shared_ptr<const RGUIData> SettingBlob(const Bytes& table) {
  std::vector<Bytes> sections = EmptyBlobSections(static_cast<size_t>(RGUIData::SerializeID::Max));
  sections[0] = {2, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 'a', 'b'};
  sections[1] = Bytes(16);
  sections[2] = Bytes(12);
  sections[static_cast<size_t>(RGUIData::SerializeID::ActorAnimControllerSettingDataPool)] = table;
  auto blob = RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections));
  if (!blob) throw std::runtime_error(blob.Error());
  return *blob;
}

class ActorAnimSettingTable : public EngineTest {};

TEST_F(ActorAnimSettingTable, ReadsSettingsInFileOrder) {
  const auto blob = SettingBlob({2, 0, 0,    0,                // two settings
                                 0,                            // the first has no clip
                                 1,                            // the second has one:
                                 0, 0, 0,    0,   1, 0, 0, 0,  // stand-by clip "a", "b"
                                 1, 0, 0,    0,   0, 0, 0, 0,  // full clip "b", "a"
                                 0, 0, 0xc0, 0x3f});           // 1.5 seconds
  ASSERT_EQ(blob->actorAnimControllerSettings.size(), 2u);
  EXPECT_TRUE(blob->actorAnimControllerSettings[0].overrideClipItems.empty());
  ASSERT_EQ(blob->actorAnimControllerSettings[1].overrideClipItems.size(), 1u);
  const auto& item = blob->actorAnimControllerSettings[1].overrideClipItems[0];
  EXPECT_EQ(blob->GetString(item.clipBundleNameStrId), "a");
  EXPECT_EQ(blob->GetString(item.clipAssetNameStrId), "b");
  EXPECT_EQ(blob->GetString(item.overrideBundleNameStrId), "b");
  EXPECT_EQ(blob->GetString(item.overrideAssetNameStrId), "a");
  EXPECT_FLOAT_EQ(item.length, 1.5f);
}

TEST_F(ActorAnimSettingTable, LeftOverBytesAreLoggedAndAFalseCountRefused) {
  ExpectLog("[RGUIActorAnimControllerSettingDataPool] UnSerialize，反序列化失败! 1");
  EXPECT_EQ(SettingBlob({1, 0, 0, 0, 0, 7})->actorAnimControllerSettings.size(), 1u);
  const Bytes lies = {3, 0, 0, 0, 0, 0};  // Three settings in two bytes.
  std::vector<Bytes> sections = EmptyBlobSections(static_cast<size_t>(RGUIData::SerializeID::Max));
  sections[static_cast<size_t>(RGUIData::SerializeID::ActorAnimControllerSettingDataPool)] = lies;
  EXPECT_FALSE(RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections)));
  const Bytes cut = {1, 0, 0, 0, 1, 0, 0, 0, 0};  // One clip of twenty bytes in four.
  sections[static_cast<size_t>(RGUIData::SerializeID::ActorAnimControllerSettingDataPool)] = cut;
  EXPECT_FALSE(RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections)));
}

}  // namespace
}  // namespace Quorvel
