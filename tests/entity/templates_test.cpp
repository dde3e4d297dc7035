/*
 * Follows an interface template from its JSON source to live objects. Sources are packed into one
 * binary blob per bundle; RGUIDatas fetches and lists the blobs, RGUIPrefabPools turns them into
 * identifiers or built templates, and RGUIGameObjects makes instances of those. A request gives
 * null until its load is done, so the tests poll it while frames run. Counts held through the
 * pools decide when a blob or template is dropped, so the order of request, release and passing
 * time matters. The last two tests give the index reader and the packer bad input directly.
 */
#include "entity/components/rgui_name_table.h"
#include "entity/data/rgui_datas.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/packs/pack_file.h"
#include "foundation/tables/game_flags.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/scene/camera.h"
#include "platform/io/files.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/content/unchecked_file.h"
#include "velmora/tables/ui_name_table.h"

namespace Quorvel {
namespace {

using Pools = RGUIPrefabPools;
using LoadState = RGUIDatas::LoadState;

// The name table and the canvas refer to nodes by their path from the root, and the tests follow
// both links after loading. The root has no name here and takes that of its file. Buy starts
// inactive, so that a lost active flag would show.
constexpr std::string_view kShop = R"({
  "components": {
    "NameTable": {"entries": [{"name": "Buy", "node": "Panel/Buy"}]},
    "Canvas": {"camera": "Eye"}
  },
  "children": [
    {"name": "Panel", "components": {"RectTransform": {"sizeDelta": [300, 200]}}, "children": [
      {"name": "Buy", "active": false, "components": {"RectTransform": {}, "NodePrefabList": {}}}]},
    {"name": "Eye", "components": {"Camera": {"depth": 4}}}
  ]
})";

class Templates : public EntityContentTest {
 protected:
  Templates() {
    // Shop and stall lie in one folder and so share the blob of ui/shop. Login is marked as
    // startup, which lets its bundle load without a request to the server.
    Boot({{"content/ui/shop/Shop.entity.json", std::string(kShop)},
          {"content/ui/shop/stall.entity.json", std::string(kShop)},
          {"content/ui/login/login.entity.json",
           R"({"startup": true, "components": {"Transform": {"position": [0, 100, 0]}}})"}});
  }

  // Makes a single poll and does not wait. With `isRetry` a load that has failed starts over.
  static SceneObject* Identifier(bool isRetry = false, std::string_view asset = "shop.prefab") {
    return Pools::TryGetPrefabIdentifier("ui/shop", asset, LoadPriority::High, isRetry);
  }
  /// Polls as callers do. Null once the load has failed.
  static SceneObject* Await(std::string_view asset = "shop.prefab") {
    // Only this first poll retries, so a failure left by an earlier call does not end the wait at
    // once. The polls below do not, or a failed load would begin again instead of being reported.
    SceneObject* prefab = Identifier(true, asset);
    EXPECT_TRUE(RunUntil(
        [&] {
          // A prefab already found ends the wait before another poll, so one Await makes one
          // successful request. The test that expects a count of 1 relies on this.
          return prefab || Pools::IsLoadAssetFail("ui/shop", asset, false) || (prefab = Identifier(false, asset));
        },
        kSecondsWhileWaiting));
    return prefab;
  }
  // The whole time passes as one frame, so a quarter of an hour costs a single step.
  static void Pass(float seconds) { RunFrames(1, seconds); }
  int BlobRequests() const { return server.RequestCount("lzmas/entities"); }
};

TEST_F(Templates, OneSourceGivesAnEntityTreeAndAClassicTemplate) {
  RGUINode& shop = Load("ui/shop", "shop.prefab");
  EXPECT_EQ(shop.Name(), "Shop");
  EXPECT_EQ(ComAt<RGUINameTable>(shop, "", ComType::NameTable).GetLinkNodeGo(0), At(shop, "Panel/Buy").GetGameObject());

  auto* classic = Fetch("ui/shop").bundle->Load<ObjectTemplate>("Shop.prefab");
  ASSERT_TRUE(classic);
  // The entity tree and the instance of the classic template go through the same checks, so a
  // difference between the two forms fails here.
  for (SceneObject* root : {shop.GetGameObject(), Instantiate(*classic->Root())}) {
    EXPECT_EQ(root->GetComponent<Canvas>()->WorldCamera(), root->GetComponentInChildren<Camera>());
    EXPECT_EQ(root->GetComponentInChildren<Camera>()->depth, 4);
    EXPECT_EQ(root->GetTransform().Find("Panel")->AsRect()->Size(), (Vector2{300, 200}));
    const SceneObject& buy = root->GetTransform().Find("Panel/Buy")->GetObject();
    // The source names no layer, so one that is not 0 and equals the root's must have been given
    // on the way, even to an inactive node.
    EXPECT_TRUE(!buy.ActiveSelf() && buy.Layer() == root->Layer() && buy.Layer() != 0);
  }
  EXPECT_EQ(classic->Root()->GetComponent<Velmora::UINameTable>()->Find("Buy")->Name(), "Buy");
}

TEST_F(Templates, TheStartUpBlobNeedsNoDownloadAndItsIdentifierTakesTheRootsPlace) {
  SceneObject* login = Pools::TryGetPrefabIdentifier("ui/login", "login.prefab", LoadPriority::Low, false);
  ASSERT_TRUE(RGUIGameObjects::Instantiate(login, nullptr));
  // The position is read from the identifier and not from the returned object: after
  // instantiating, the identifier itself carries the root's transform.
  EXPECT_EQ(login->GetTransform().LocalPosition().y, 100);
  EXPECT_EQ(BlobRequests(), 0);

  // A Ref turns false once its object is gone. The release must have that effect at once, with no
  // frame run in between.
  const Ref<SceneObject> handle = login;
  Pools::ReleasePrefabIdentifier("ui/login", "login.prefab");
  EXPECT_FALSE(handle) << "the object will stand for another template";
}

TEST_F(Templates, ADownloadIsQueuedOnceAndGivesItsSlotBackToItsGroup) {
  // A full-screen view moves this priority to another group while the blob is on its way.
  const auto freeSlots = [] {
    // Counts by taking slots until none is left, then gives each back to the group it came from,
    // so counting changes nothing.
    std::vector<LimitCountGroup> taken;
    while (const auto slot = WebGLLoadUtility::TryTakeSlot(LoadPriority::Normal)) taken.push_back(*slot);
    for (const LimitCountGroup slot : taken) WebGLLoadUtility::ReturnSlot(slot);
    return taken.size();
  };
  const size_t slots = freeSlots();
  RGUIDatas::LoadRGUIDataInAbName("ui/shop", LoadPriority::Normal);
  // The second request comes while the first still waits. It must join that one, which the single
  // blob request counted below confirms.
  RGUIDatas::LoadRGUIDataInAbName("ui/shop", LoadPriority::WxSync);
  EXPECT_EQ(RGUIDatas::GetLoadState("ui/shop"), LoadState::WaitLoad);
  RunFrames(1, kSecondsWhileWaiting);
  EXPECT_EQ(RGUIDatas::GetLoadState("ui/shop"), LoadState::Loading);
  // The slot was taken under the old grouping and is returned under the new one, so the return
  // must go by the group noted when it was taken and not by the priority.
  GameFlags::isInFullScreenView = true;
  ASSERT_TRUE(Await());
  // Reset before the slots are counted, since the flag decides which group the count looks at.
  GameFlags::isInFullScreenView = false;
  EXPECT_EQ(BlobRequests(), 1);
  EXPECT_EQ(WebGLLoadUtility::downloadingCount, 0);
  EXPECT_EQ(freeSlots(), slots);
}

TEST_F(Templates, ADamagedBlobFailsItsRequestAndIsFetchedAgainOnRetry) {
  StopLoading();
  version = MakeUnchecked(cdnFolder, "lzmas/entities/ui/shop");
  StartLoading();
  const Bytes file = *ReadFile(cdnFolder / PublishedPath("lzmas/entities/ui/shop"));
  Bytes payload = ToBytes(OpenPack(file)->Payload());
  Bytes garbled = file;
  // Only the second half is overwritten, so the file keeps its length and its beginning.
  std::fill(garbled.begin() + garbled.size() / 2, garbled.end(), 0xff);
  const Bytes cutBlob = WritePack(ByteSpan(payload).first(payload.size() - 5));
  payload.back() = 0x7f;

  // The damage sits deeper from case to case. Thirty bytes fail as a download; the garbled pack
  // and the one whose content lacks its last 5 bytes fail while the blob is read; the last is
  // packed correctly and has its full length, but its final byte names a block that does not
  // exist.
  const std::pair<Bytes, std::string> cases[] = {{ToBytes(ByteSpan(file).first(30)), "加载失败"},
                                                 {garbled, "LoadRGUIDataInAbName Fail, entities/ui/shop"},
                                                 {cutBlob, "LoadRGUIDataInAbName Fail, entities/ui/shop"},
                                                 {WritePack(payload), "unknown block"}};
  AllowLog("LoadRGUIDataInAbName");
  for (const auto& [body, reason] : cases) {
    // One more line than before is expected, so a failure is logged once for the attempt and not
    // once for each poll.
    const int logged = CountLog(reason);
    server.Behave();
    server.Answer("lzmas/entities", std::string(AsText(body)));
    EXPECT_FALSE(Await()) << reason;
    EXPECT_EQ(CountLog(reason), logged + 1) << reason;
  }
  server.Behave();
  // The server answers properly again, yet a plain poll gives nothing. Await retries with its
  // first poll and so gets the blob.
  EXPECT_FALSE(Identifier());
  EXPECT_TRUE(Await());
}

TEST_F(Templates, AnUnknownBundleOrTemplateFailsInsteadOfHangingOrGivingAnEmptyObject) {
  ExpectLog("找不到对应的RGUIData ui/none");
  EXPECT_FALSE(Pools::TryGetPrefabIdentifier("ui/none", "x.prefab", LoadPriority::High, false));
  EXPECT_TRUE(Pools::IsLoadAssetFail("ui/none", "x.prefab", false));
  // Here the bundle is known and its blob loads, but it holds no such template. The wait must end
  // by failure, not by running out of time.
  EXPECT_FALSE(Await("other.prefab"));
  EXPECT_FALSE(Pools::TryGetOrLoadPrefab("ui/shop", "other.prefab", LoadPriority::High, false));
  // The last argument goes with the kind of request: false after asking for an identifier, true
  // after asking for a built template.
  EXPECT_TRUE(Pools::IsLoadAssetFail("ui/shop", "other.prefab", true));
}

TEST_F(Templates, AnUnusedBlobIsReleasedInTimeButServesWhatWasBuiltAndLoadsAgain) {
  // Static, so that a lambda can read it without a capture. It is set separately because a static
  // keeps its value if the test runs again in the same process.
  static bool isLodComplete;
  isLodComplete = false;
  // The replaced hooks report the package as incomplete until the flag is set, so the shop
  // identifier is held back although its blob has arrived.
  const Pools::LodPackages before = std::exchange(
      Pools::lodPackages,
      {[](auto, auto) { return true; }, [](auto, auto, auto) {}, [](auto, auto) { return isLodComplete; }});
  ASSERT_TRUE(
      RunUntil([] { return !Identifier() && RGUIDatas::GetRGUIDataInAbName("ui/shop"); }, kSecondsWhileWaiting));
  // With LogicSync the identifier is handed out although the package is incomplete, unlike the
  // High priority that Identifier() uses.
  SceneObject* other = Pools::TryGetPrefabIdentifier("ui/shop", "stall.prefab", LoadPriority::LogicSync, false);
  RGUINode& built = *RGUIGameObjects::InstantiateNode(other, UILayer());
  Pools::ReleasePrefabIdentifier("ui/shop", "stall.prefab");

  // The blob is still listed after 899 seconds without use and gone after 901.
  Pass(899);
  EXPECT_TRUE(RGUIDatas::GetRGUIDataInAbName("ui/shop"));
  Pass(2);
  EXPECT_FALSE(RGUIDatas::GetRGUIDataInAbName("ui/shop"));
  // The built tree outlives the listing of its blob: its names can still be read and a part of it
  // can still be copied, children included.
  EXPECT_EQ(ComAt<RGUINameTable>(built, "", ComType::NameTable).GetLinkNodeName(0), "Buy");
  EXPECT_TRUE(RGUIGameObjects::InstantiateNode(At(built, "Panel").GetGameObject(), nullptr)->firstChild);

  isLodComplete = true;
  // The package now counts as complete but the blob is gone. The poll must give null and start a
  // new load, which Await then sees through.
  EXPECT_FALSE(Identifier()) << "handed out without its blob";
  EXPECT_FALSE(Pools::IsLoadAssetFail("ui/shop", "shop.prefab", false)) << "the blob is not fetched again";
  EXPECT_TRUE(Await());
  // The hooks are shared by the whole process and would otherwise stay replaced for the tests that
  // follow.
  Pools::lodPackages = before;
}

TEST_F(Templates, ItemsAreFoundByNameAndABlobMayBeHeldByHand) {
  ASSERT_TRUE(Await());
  const Pools::PrefabItem* item = Pools::TryGetPrefabIdentifierItem("ui/shop", "shop.prefab");
  ASSERT_TRUE(item && item->rguiData);
  // Still the one reference from Await: looking an item up takes none.
  EXPECT_EQ(item->refCount, 1);
  EXPECT_EQ(item->uiLodLoadState, Pools::LoadState::LoadSucc);
  EXPECT_FALSE(Pools::TryGetPrefabItem("ui/shop", "shop.prefab")) << "no built template was asked for";

  // This pointer keeps the data alive but not listed: it is still in scope when the last line
  // finds the blob gone. The count raised by hand is what holds the listing.
  const std::shared_ptr<const RGUIData> blob = item->rguiData;
  Pools::IncRguiDataRefCount(*blob);
  Pools::ReleasePrefabIdentifier("ui/shop", "shop.prefab");
  EXPECT_FALSE(Pools::TryGetPrefabIdentifierItem("ui/shop", "shop.prefab"));
  Pass(1000);
  EXPECT_TRUE(RGUIDatas::GetRGUIDataInAbName("ui/shop")) << "still held by hand";
  Pools::DecRguiDataRefCount(*blob);
  Pass(901);
  EXPECT_FALSE(RGUIDatas::GetRGUIDataInAbName("ui/shop"));
}

TEST_F(Templates, ABuiltTemplateIsSharedUntilAMinuteAfterItsLastRelease) {
  Ref<SceneObject> built;
  const auto get = [] { return Pools::TryGetOrLoadPrefab("ui/shop", "shop.prefab", LoadPriority::High, false); };
  ASSERT_TRUE(RunUntil([&] { return built || (built = get()); }, kSecondsWhileWaiting));
  EXPECT_FALSE(built->ActiveInHierarchy());
  EXPECT_TRUE(RGUIGameObjects::InstantiateNode(built.Get(), UILayer())->IsActive());

  Pools::ReleasePrefab("ui/shop", "shop.prefab");
  Pass(59);
  // Asking again within the minute gives the same object and takes it into use again, so the 100
  // seconds that follow do not count towards its removal.
  EXPECT_EQ(built, get());
  Pass(100);
  Pools::ReleasePrefab("ui/shop", "shop.prefab");
  EXPECT_TRUE(built);
  Pass(61);
  EXPECT_FALSE(built);
}

TEST_F(Templates, TheIndexSkipsUnknownIdsAndRefusesCountsThatCannotBeTrue) {
  ByteWriter index;
  index.Int32(1).SizedText<int16_t>("a").SizedText<int16_t>("0").Int32(1).Int32(0).Int16(1).Int32(-1);
  ExpectLog("names the unknown blob 1");
  ExpectLog("the inline blob has the unknown id -1");
  EXPECT_TRUE(RGUIDatas::ReadDataInBuffer(index.View()));
  EXPECT_FALSE(RGUIDatas::HasRGUIData(""));
  // Byte 4 comes right after the leading Int32 and starts the length of "a". A text of 900 bytes
  // would run far past the end of the buffer, and that fails the whole read, while an unknown id
  // costs only its own entry.
  index.Patch<int16_t>(4, 900);
  EXPECT_FALSE(RGUIDatas::ReadDataInBuffer(index.View()));
}

TEST_F(Templates, ThePackerNamesTheFileAndPlaceOfAMistake) {
  // Each text becomes the components of the first child, hence the place children[0]. The two
  // nodes named twin are there for the case of an ambiguous path.
  const std::pair<const char*, const char*> cases[] = {
      {R"("Imag": {})", "children[0].components.Imag: there is no such kind"},
      {R"("CanvasGroup": {"alfa": 1})", "alfa"},
      {R"("Canvas": {"camera": "../b"})", "children[0].components.Canvas.camera: there is no node \"../b\""},
      {R"("Canvas": {"camera": "twin"})", "several children named \"twin\""},
      {R"("ClickSound": {"sound": "ding.wav"})", "there is no asset \"ding.wav\""},
      {R"("Canvas": {}, "Transform": {})", "children[0]: a node of the interface"},
  };
  const TempFolder out;
  for (const auto& [components, reason] : cases) {
    // Doubled braces come out as single ones, and the innermost pair takes the components. Braces
    // inside the inserted text are left as they are.
    const std::string json = fmt::format(
        R"({{"children": [{{"name": "a", "components": {{{}}}}}, {{"name": "twin"}}, {{"name": "twin"}}]}})",
        components);
    EXPECT_THAT(PackSources({{"content/ui/w.entity.json", json}}, out.Path()).Error(),
                testing::AllOf(testing::StartsWith("content/ui/w.entity.json: "), testing::HasSubstr(reason)));
  }
}

}  // namespace
}  // namespace Quorvel
