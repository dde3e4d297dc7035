/*
 * Checks when bundles, assets and prefab templates are let go, whether by reference counts, by
 * simulated time, by measured memory or by the policies in a settings asset. The fixture boots a
 * small content tree whose settings supply the names that the tests ask about. Caches, gauge and
 * memory state are reached as static members, so that boot has to come before their use. Tests
 * then fetch a bundle, release it or let frames pass, and look at what is still there.
 */
#include "foundation/tables/game_flags.h"
#include "loading/download/disk_cache.h"
#include "loading/residency/base_res.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory_gauge.h"
#include "loading/tables/database.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/archive/archive.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/render_texture.h"
#include "platform/objects/scene_object.h"
#include "tests/support/content/content_test.h"

namespace Quorvel {
namespace {

using Cache = WebGLBundleCache;
// Sixty-four bits wide, because 3000 of these, the largest figure measured below, make
// 3,145,728,000, which no signed 32-bit integer can hold.
constexpr int64_t kMebibyte = 1024 * 1024;

class ResidencyTest : public ContentTest {
 protected:
  ResidencyTest() {
    // Only left and right share a pack. The name "both" stands under two policies to show which
    // one wins, and the last two preload rows are malformed, so a reader must pass over them
    // without losing the sound ones.
    Boot({{"content/plain/a.txt", "a"},
          {"content/kept/a.txt", "a"},
          {"content/left/a.txt", "a"},
          {"content/right/a.txt", "a"},
          {"packs.json", R"({"pair": ["left", "right"]})"},
          {"content/misc/bundle/baseressetting.asset.json", R"({"WebGLBaseResSetting": {
             "cacheAbNames": ["kept", "shaders"],
             "unloadInMemWarmNames": ["both", "warm.png"], "notUnloadNames": ["both", "bundle"],
             "notDestoryPrefabAndAttach": ["hero.prefab"],
             "enterBornScenePreloadAsset": ["b,all", "2_1,b,mine", "3_0,b,other", "x_y,b,odd", "short"]}})"}});
  }

  /// Runs one measurement that finds this much.
  static void Measure(int64_t mebibytes) {
    // Captures by value, since the gauge still calls this after Measure has returned.
    MemoryGauge::reservedBytes = [=] { return mebibytes * kMebibyte; };
    RunFrames(1, 1.001f);
  }
};

TEST_F(ResidencyTest, TheLastReferenceTakesTheAssetsAlongUnlessAskedNotTo) {
  for (const bool keepsAssets : {false, true}) {
    // Fetch leaves one reference and GetAssetBundle adds a second. Unloading while keeping the
    // assets is refused at two references and works at one, so the first release has to come
    // between the two attempts.
    const Ref<Asset> asset = Fetch("plain").bundle->Load("a.txt");
    Cache::GetAssetBundle("plain");
    EXPECT_FALSE(Cache::TryAssetBundleUnloadFalse("plain"));
    Cache::ReleaseAssetBundle("plain");
    keepsAssets ? void(Cache::TryAssetBundleUnloadFalse("plain")) : Cache::ReleaseAssetBundle("plain");
    EXPECT_FALSE(Cache::IsExistsBundle("plain"));
    EXPECT_EQ(static_cast<bool>(asset), keepsAssets);
  }
  ExpectLog("释放一个不存在的AB, plain");
  Cache::ReleaseAssetBundle("plain");
}

TEST_F(ResidencyTest, ResidentBundlesLeaveOnlyWhenTheGameStops) {
  const Ref<Archive> kept = Fetch("kept").bundle;
  const Ref<Archive> cachedBeforeTheSetting = Cache::PeekAssetBundle("shaders");
  // Each name is released more often than it was fetched here, and then more than five minutes
  // pass. Being listed in cacheAbNames outweighs both.
  for (const char* name : {"kept", "kept", "shaders", "shaders"}) Cache::ReleaseAssetBundle(name);
  RunFrames(1, 301);
  EXPECT_TRUE(kept && cachedBeforeTheSetting);
  StopLoading();
  EXPECT_FALSE(kept || cachedBeforeTheSetting);
}

TEST_F(ResidencyTest, APacksHoldEndsAfterFiveMinutesButSparesALaterCopy) {
  Fetch("left");
  // The fetch and the pack each hold left. Dropping one reference leaves the single one that
  // TryAssetBundleUnloadFalse demands, so left goes while the pack's hold on it is still running.
  Cache::TryDecAssetBundleRef("left");
  ASSERT_TRUE(Cache::TryAssetBundleUnloadFalse("left"));
  const Ref<Archive> fetchedAgain = Fetch("left").bundle;

  // 299 and then 2 seconds step over the 300 at which the hold ends. The new copy of left never
  // belonged to that hold, so its end must not take a reference from it.
  RunFrames(1, 299);
  EXPECT_TRUE(Cache::IsExistsBundle("right"));
  RunFrames(1, 2);
  EXPECT_FALSE(Cache::IsExistsBundle("right"));
  EXPECT_TRUE(fetchedAgain);
  EXPECT_EQ(Cache::totalDelayUnloadAbMemSize, 0);
}

TEST_F(ResidencyTest, StateAndKillPercentFollowTheMeasurement) {
  WebGLMemory::memoryCapacity = MemoryCapacity::Normal;
  WebGLMemory::Initialize();
  WebGLMemory::graphicMem = kMebibyte;
  struct Case {
    int reserved;
    MemoryState state;
    float killPercent;
  };
  // The neighbours 298 and 299 pin the start of Warm to one mebibyte.
  for (const Case& c : {Case{298, MemoryState::Safe, 0}, Case{299, MemoryState::Warm, 0},
                        Case{374, MemoryState::Dangerous, 0.55f}, Case{3000, MemoryState::Crash, 0.95f}}) {
    Measure(c.reserved);
    EXPECT_EQ(WebGLMemory::memoryState, c.state) << c.reserved;
    EXPECT_FLOAT_EQ(WebGLMemory::curKillLessHpPercent, c.killPercent) << c.reserved;
    // The numbers 360 and 298 here merely split the four cases: the Dangerous policy applies at
    // 374 and 3000, the Warm one from 299 up.
    EXPECT_EQ(WebGLMemory::IsNeedUnloadAsset(AssetUnloadPolicy::UnloadInMemDangerous), c.reserved > 360);
    EXPECT_EQ(WebGLMemory::IsNeedDestroy(GoDestroyPolicy::DestroyInMemWarm), c.reserved > 298);
  }
}

TEST_F(ResidencyTest, PressureOutlastsItsCauseAndACrashStateUnloadsOnASchedule) {
  ExpectLog("达到崩溃值 1300/1200");
  for (int second = 0; second <= 20; ++second) {
    Measure(1300);
    // Adding the two comparisons gives the expected count: 0 up to second 4, 1 from second 5, and
    // 2 at second 20. The state must last before it is reported, and repeats come fifteen
    // measurements apart.
    EXPECT_EQ(CountLog("达到崩溃值"), (second >= 5) + (second >= 20)) << second;
  }
  for (int second = 1; second <= 5; ++second) {
    Measure(10);
    // Although usage has dropped to 10, even assets with the Normal policy are still to be
    // unloaded for four more measurements. The fifth ends it.
    EXPECT_EQ(WebGLMemory::IsNeedUnloadAsset(AssetUnloadPolicy::Normal), second < 5) << second;
  }
}

TEST_F(ResidencyTest, TheGaugeSeesWhatTheClientHolds) {
  // Other buffers may be held already, so only the growth is compared. Both the bundle and the
  // buffer must stay alive until then.
  const int64_t before = MemoryGauge::ReservedBytes();
  const Ref<Archive> bundle = Fetch("plain").bundle;
  const SharedBufferPtr buffer = WebGLSharedBuffers::Allocate(kMebibyte, "test");
  EXPECT_EQ(MemoryGauge::ReservedBytes() - before, bundle->ByteSize() + kMebibyte);
}

TEST_F(ResidencyTest, EstimatesAssetSizes) {
  auto* mesh = New<Mesh>();
  mesh->SetPositions(std::vector<Vector3>(100));
  mesh->SetNormals(std::vector<Vector3>(100));
  mesh->SetUvs(0, std::vector<Vector2>(100));
  mesh->SetIndices(std::vector<uint32_t>(300));
  // A sprite counts as its whole texture, however small its rectangle: 32 x 32 x 4 = 4096.
  // ARGBHalf takes 8 bytes a pixel, so 8192 x 8192 x 8 is 512 MiB. A kind without an estimate and
  // a null both give 0.
  const std::pair<Object*, int64_t> cases[] = {
      {New<Texture2D>(32, 32, PixelFormat::RGB8), 448},
      {New<Texture2D>(32, 32, PixelFormat::RGB8, true), 605},
      {New<Sprite>(SpriteData{New<Texture2D>(32, 32), {0, 0, 1, 1}}), 4096},
      {New<RenderTexture>(RenderTextureDescriptor{8192, 8192, RenderTextureFormat::ARGBHalf}), 512 * kMebibyte},
      {mesh, 5400},
      {New<TextAsset>(), 0},
      {nullptr, 0},
  };
  for (const auto& [asset, size] : cases) EXPECT_EQ(WebGLMemory::CalcAssetMemSize(asset), size);
}

class TestAttach : public Component, public IKeptAttach {
  ENGINE_OBJECT(TestAttach, Component);
  // Appends to the list and leaves what is there. The ids 0 and 1 get their meaning from the
  // tables that the next test fills.
  void ListKeptAssets(std::vector<int32_t>& ids) const override { ids.insert(ids.end(), {0, 1}); }
};

TEST_F(ResidencyTest, ANameKeepsItsFirstPolicyAndKeptTemplatesKeepTheirAssets) {
  WebGLStringPoolSetting strings;
  strings.strings = {"warm.png", "skin.png"};
  StringPool::ReadDataInSo(strings);
  // After the leading 2 come two rows, 0 0 0 and 1 1 1, in the order guid, bundle, asset. Id 0
  // thus leads to warm.png and id 1 to skin.png, their positions in the string list.
  WebGLDatabase::ReadDataInBuffer(ByteWriter().Write(std::array{2, 0, 0, 0, 1, 1, 1}).View());
  auto* root = New<SceneObject>();
  root->AddComponent<TestAttach>();

  WebGLBaseRes& baseRes = *Cache::baseRes;
  // This prefab is not in notDestoryPrefabAndAttach, so the assets its component lists stay
  // Normal. The same root loaded as hero.prefab makes skin.png NotUnload.
  baseRes.OnLoadGameObject("other.prefab", root);
  EXPECT_EQ(baseRes.GetAssetUnloadPolicy("", "skin.png"), AssetUnloadPolicy::Normal);
  baseRes.OnLoadGameObject("hero.prefab", root);
  EXPECT_EQ(baseRes.GetGoDestroyPolicy("", "hero.prefab"), GoDestroyPolicy::NotDestroy);
  EXPECT_EQ(baseRes.GetAssetUnloadPolicy("", "skin.png"), AssetUnloadPolicy::NotUnload);
  // Already listed as UnloadInMemWarm, so the hero's claim comes too late. "both" likewise keeps
  // the earlier of its two entries, whereas a policy on the bundle's name goes before the asset's
  // own.
  EXPECT_EQ(baseRes.GetAssetUnloadPolicy("", "warm.png"), AssetUnloadPolicy::UnloadInMemWarm);
  EXPECT_EQ(baseRes.GetAssetUnloadPolicy("", "both"), AssetUnloadPolicy::UnloadInMemWarm);
  EXPECT_EQ(baseRes.GetAssetUnloadPolicy("bundle", "warm.png"), AssetUnloadPolicy::NotUnload);
}

TEST_F(ResidencyTest, ANewRoleGetsItsOwnPreloadsOnce) {
  Cache::baseRes->TryAddBornScenePreloadAsset(2, 1);
  // The second role adds nothing, so its row "3_0,b,other" stays out. The row without a role comes
  // back with -1 for both numbers.
  Cache::baseRes->TryAddBornScenePreloadAsset(3, 0);
  EXPECT_THAT(Cache::baseRes->EnterScenePreloadAssets(),
              testing::ElementsAre(testing::FieldsAre(-1, -1, "b", "all"), testing::FieldsAre(2, 1, "b", "mine")));
}

TEST_F(ResidencyTest, TheHostHearsOfEachChangeOfDiskCacheMode) {
  using enum WebGLDiskCache::CacheMode;
  std::vector<WebGLDiskCache::CacheMode> told;
  WebGLDiskCache::setDiskCacheMode = [&](WebGLDiskCache::CacheMode mode, int32_t) { told.push_back(mode); };
  WebGLDiskCache::UpdateCacheMode();
  GameFlags::loginStepAction = LoginStepAction::LoginStep_EnterGameScene;
  // Six updates, one before the game scene and five here, lead to only four calls, because an
  // unchanged mode is not told again.
  for (const int level : {1, 30, 71, 100, 101}) {
    GameFlags::roleLevel = level;
    WebGLDiskCache::UpdateCacheMode();
  }
  // The callback refers to the local vector, so it must be gone before the test returns.
  WebGLDiskCache::setDiskCacheMode = nullptr;
  EXPECT_THAT(told, testing::ElementsAre(AllDonotSave, DonotSave_Actor_Effect, DonotSave_Effect, AllSave));
}

}  // namespace
}  // namespace Quorvel
