/*
 * Exercises GameObjectAttach, which loads a lamp under its own transform after a delay, by running
 * whole frames against served content and watching the anchor's item id. An id of 0 means that it
 * holds no object. Most tests build the anchor on an inactive holder, activate it, and let the
 * frame hook drive the pools and the object creation until the load completes. The last two tests
 * cover where the names come from and how a skin binds the anchors of an attached model to its
 * bones.
 */
#include "classic/attachments/game_object_attach.h"

#include "scene_components/cameras/followers/attach_transform.h"

#include "entity/creation/game_objects.h"
#include "foundation/tables/host_choice.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "loading/tables/string_pool.h"
#include "pools/templates/prefab_pools.h"
#include "tests/pools/scene_pool_test.h"

namespace Quorvel {
namespace {

/// Classic anchors over served content: the lamp is a plain template.
class ClassicObjectAnchor : public ScenePoolTest {
 protected:
  ClassicObjectAnchor() {
    Start({{"content/hero/lamp.prefab.json", R"({"name": "Lamp", "components": {}})"}});
    PrefabPools::Instance().Initialize();
    GameObjects::Initialize();
  }
  // platType is static, so the Weixin choice of one test would otherwise leak into the next. The
  // services stop in the reverse of their starting order.
  ~ClassicObjectAnchor() override {
    HostChoice::platType = WebGLPlatType::Editor;
    GameObjects::OnGameStop();
    PrefabPools::Instance().OnGameStop();
  }

  void OnFrame() override {
    ScenePoolTest::OnFrame();
    SRPTime::Update();
    PrefabPools::Instance().Update();
    GameObjects::Update();
  }

  // The holder stays inactive until the names and the delay are set, so that its first enable
  // already sees them. Pass active = false to set further fields before that enable.
  GameObjectAttach& Anchor(float delay, bool active = true) {
    auto* holder = New<SceneObject>("holder");
    holder->SetActive(false);
    auto* anchor = holder->AddComponent<GameObjectAttach>();
    anchor->SetBundleName("hero");
    anchor->SetAssetName("lamp.prefab");
    anchor->delayTime = delay;
    holder->SetActive(active);
    return *anchor;
  }

  /// Frames of a tenth of a second.
  void Wait(float seconds) {
    // The small tolerance absorbs the rounding of the repeated 0.1f, so that a sum ending just
    // under the target does not cost an extra frame: Wait(0.5f) runs five.
    for (float waited = 0; waited < seconds - 1e-4f; waited += 0.1f) RunFrames(1, 0.1f);
  }
  static int Lamps(const GameObjectAttach& anchor) { return anchor.GetTransform().ChildCount(); }
};

TEST_F(ClassicObjectAnchor, AWaitOnceBegunIsNotCalledOffByADisable) {
  GameObjectAttach& late = Anchor(2);
  Wait(1);
  // One second of the two has passed. The next 1.5 reach past the due time, when the disabled
  // anchor takes no object.
  late.GetObject().SetActive(false);
  Wait(1.5f);
  EXPECT_EQ(late.GetGoItemId(), 0) << "the step came due while disabled";

  GameObjectAttach& twice = Anchor(1);
  Wait(0.5f);
  // Enabling again at 0.5 begins a second wait beside the first, so steps come due at about 1.0
  // and 1.5 seconds.
  twice.GetObject().SetActive(false);
  twice.GetObject().SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return twice.IsLoadComplete(); }));
  const int first = twice.GetGoItemId();
  // The first load ended at 1.0 or later, so 0.6 more passes the second step at 1.5.
  Wait(0.6f);
  ASSERT_TRUE(RunUntil([&] { return twice.IsLoadComplete(); }));
  EXPECT_NE(twice.GetGoItemId(), first) << "the second step replaced the first one's object";
  // The replaced lamp has to be gone from under the anchor too, or two children would be counted.
  Wait(0.2f);
  EXPECT_EQ(Lamps(twice), 1);
}

TEST_F(ClassicObjectAnchor, SwitchesLetTheObjectGoAtOnceAndTheHostCanHideItForGood) {
  GameObjectAttach& anchor = Anchor(0.5f);
  ASSERT_TRUE(RunUntil([&] { return anchor.IsLoadComplete(); }));
  anchor.SetIsForceRenderingOff(true);
  EXPECT_EQ(anchor.GetGoItemId(), 0);
  anchor.SetIsForceRenderingOff(false);
  EXPECT_NE(anchor.GetGoItemId(), 0) << "again at once, without the delay";
  anchor.SetIsSceneOptimize(true, 2);
  EXPECT_EQ(anchor.GetGoItemId(), 0);
  EXPECT_TRUE(anchor.IsSceneOptimize());
  // Unlike the rendering switch, this one goes through the 0.5 second delay again. The level
  // passed with it remains as the quality override.
  anchor.SetIsSceneOptimize(false, 2);
  EXPECT_EQ(anchor.GetGoItemId(), 0) << "after the delay";
  ASSERT_TRUE(RunUntil([&] { return anchor.IsLoadComplete(); }));
  EXPECT_EQ(anchor.GetEffectOverrideQualityLevel(), 2);

  HostChoice::platType = WebGLPlatType::Weixin;
  GameObjectAttach& hidden = Anchor(0, false);
  hidden.hideInWx = true;
  // Activated only now, because hideInWx has to be set before the first enable. With no delay, a
  // second would be ample for a load.
  hidden.GetObject().SetActive(true);
  Wait(1);
  EXPECT_EQ(hidden.GetGoItemId(), 0);
}

TEST_F(ClassicObjectAnchor, ChangingToEmptyNamesLetsTheObjectGo) {
  GameObjectAttach& anchor = Anchor(0);
  ASSERT_TRUE(RunUntil([&] { return anchor.IsLoadComplete(); }));
  const int id = anchor.GetGoItemId();
  int completed = 0;
  anchor.ChangeAsset(StringPool::LuaStringToId("hero"), StringPool::LuaStringToId("lamp.prefab"),
                     [&](int, SceneObject*) { ++completed; });
  EXPECT_EQ(anchor.GetGoItemId(), id) << "the same names";
  // An id of -1 stands for an empty name. Neither call reports completion: the first changes
  // nothing and the second only releases.
  anchor.ChangeAsset(-1, -1, [&](int, SceneObject*) { ++completed; });
  EXPECT_EQ(anchor.GetGoItemId(), 0);
  EXPECT_EQ(completed, 0);
}

using ClassicAnchorNames = EngineTest;

// In asset-bundle mode the stored ids are read before a name is written, so that a written name is never replaced.
TEST_F(ClassicAnchorNames, AWrittenNameOutlastsTheStoredIds) {
  auto* strings = New<WebGLStringPoolSetting>();
  // Ids are positions in this list, so 1 reads as "hero" and 2 as "missing.prefab".
  strings->strings = {"", "hero", "missing.prefab"};
  StringPool::ReadDataInSo(*strings);
  const bool wasAssetBundle = std::exchange(SystemInfos::s_isAssetBundle, true);
  auto* holder = New<SceneObject>("holder");
  holder->SetActive(false);
  auto& anchor = *holder->AddComponent<GameObjectAttach>();
  anchor.bundleNameStrId = 1;
  anchor.assetNameStrId = 2;
  anchor.SetAssetName("lamp.prefab");
  EXPECT_EQ(anchor.AssetName(), "lamp.prefab");
  EXPECT_EQ(anchor.BundleName(), "hero") << "read from its id";
  anchor.SetBundleName("props");
  EXPECT_EQ(anchor.BundleName(), "props");
  // Both the flag and the string pool are static and must be put back for later tests. The checks
  // above are EXPECTs, which do not return early, so these lines run even after a failure.
  SystemInfos::s_isAssetBundle = wasAssetBundle;
  StringPool::ReadDataInSo(*New<WebGLStringPoolSetting>());
}

// Each anchor of the attached model follows the bone that its parent is named after; the first stranger ends it.
TEST_F(ClassicObjectAnchor, AnAttachedModelsAnchorsFollowTheCharactersBonesByName) {
  auto* body = New<SceneObject>("body");
  body->SetActive(false);
  auto* hand = New<SceneObject>("Hand");
  hand->GetTransform().SetParent(&body->GetTransform(), false);
  hand->GetTransform().SetLocalPosition({1, 2, 3});
  auto& skin = *body->AddComponent<AttachSkin>();
  body->SetActive(true);

  auto* sword = New<SceneObject>("sword");
  // Builds sword / parentName / glow and returns the anchor on glow. The binding goes by the
  // parent's name, not by the anchor's own.
  const auto hang = [&](std::string_view parentName) {
    auto* parent = New<SceneObject>(parentName);
    parent->GetTransform().SetParent(&sword->GetTransform(), false);
    auto* anchor = New<SceneObject>("glow");
    anchor->GetTransform().SetParent(&parent->GetTransform(), false);
    return anchor->AddComponent<GameObjectAttach>();
  };
  GameObjectAttach* inHand = hang("Hand");
  GameObjectAttach* lost = hang("Tail");
  GameObjectAttach* after = hang("Hand");
  AllowLog("Error bone name: Tail");
  skin.AttachMesh(sword);

  auto* follower = inHand->GetObject().GetComponent<AttachTransform>();
  ASSERT_TRUE(follower);
  EXPECT_EQ(follower->Target(), &hand->GetTransform());
  RunFrames(1);
  EXPECT_EQ(inHand->GetTransform().Position(), Vector3(1, 2, 3));
  EXPECT_FALSE(lost->GetObject().GetComponent<AttachTransform>());
  EXPECT_FALSE(after->GetObject().GetComponent<AttachTransform>()) << "the binding stops at the first stranger";
}

}  // namespace
}  // namespace Quorvel
