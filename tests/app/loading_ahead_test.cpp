// What the client fetches before it is needed: reduced and minimal pictures, the idle-time lists, and glyphs.

#include "app/engine_event.h"
#include "entity/creation/asset_load_pools.h"
#include "entity/data/rgui_core.h"
#include "entity/idle/steal_download.h"
#include "entity/idle/steal_load.h"
#include "entity/nodes/rgui_node_tree.h"
#include "foundation/packs/pack_file.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/text/font.h"
#include "platform/graphics/resources/texture.h"
#include "pools/animation/animation_clip_pools.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "pools/interface/text_warmup.h"
#include "pools/interface/texture_pools.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"
#include "tests/app/both_modes_test.h"
#include "tests/support/content/game_sources.h"
#include "tests/support/content/unchecked_file.h"
#include "tests/support/test_font.h"
#include "ui/graphics/text/rgui_text.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// The bundle made from the folder that the fixture writes coin.png to; the lookups below use the
// same path.
constexpr std::string_view kAtlas = "uis/shop/images_atlas";

// Writes a small shop and five loose pictures, then lets each test add the lists that say what is
// fetched early. Those lists have to be written before Boot. Tests with Create, preload steps or
// idle work then watch the pools and the server's request counts to see what came, and when.
class LoadingAheadTest : public BothModesTest {
 protected:
  LoadingAheadTest() {
    game.Write("content/uis/shop/shop.entity.json", "{}");
    game.Write("content/uis/shop/stall.entity.json", "{}");
    // The sizes make the reductions easy to tell apart: a reduced coin is a quarter as wide and
    // high, 16 by 8, and a minimal one a sixteenth, 4 by 2.
    game.WritePicture("content/uis/shop/images_atlas/coin.png", 64, 32, Color32::White());
    for (const std::string name : {"a", "b", "c", "d", "e"}) {
      // A folder for each picture gives each a bundle of its own, so that requests can be counted
      // per picture.
      game.WritePicture("content/uis/art/" + name + "/" + name + ".png", 32, 32, Color32::White());
    }
  }

  /// It has to wait for the steps of the start-up, which download for as long as the machine takes.
  [[nodiscard]] static bool RunPreloadStep(PreLoadStepType step) {
    PreloadSteps& steps = Root().Loader().Preloads();
    steps.AddPreloadStep(step);
    // LoadSucc is the one state that ends the wait well; a step that ends in any other state makes
    // this return false when the wait runs out.
    return RunUntil([&] { return steps.GetState(step) == LoadState::LoadSucc; }, 1e-3f);
  }

  /// As the scripts have it done once the player has chosen a role.
  static void StartIdleWork() {
    // A failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(RunPreloadStep(PreLoadStepType::StealXinshou));
    RunFrames(1, 0.1f);
  }

  static bool IsLoaded(const std::string& name) {
    return TexturePools::Instance().IsExistsTexture("uis/art/" + name, name + ".png");
  }
};
INSTANTIATE_FOR_BOTH_MODES(LoadingAheadTest);

TEST_P(LoadingAheadTest, AWindowWaitsForItsReducedPicturesUnlessTheyFailOrTheBudgetIsSpent) {
  game.Write("content/uis/shop/late.entity.json", "{}");
  // Large enough that its reduced copy, in the background pack, uses up the limit of 1 set below
  // for each memory size.
  game.WritePicture("content/uis/art/a/a.png", 2048, 2048, Color32::White());
  game.Write("content/misc/bundle/uilodssetting.asset.json",
             R"({"UILodsSetting": {"lowMemSizeLimit": 1, "normalMemSizeLimit": 1, "bigMemSizeLimit": 1}})");
  // The stall window is named by two packs: shop, which loads, and lost, which the server refuses.
  // The idle pack is marked as background, and late is for a window opened after the budget is
  // gone.
  game.Write("lods.json", R"({"packs": {
    "shop": {"pictures": ["uis/shop/*"], "templates": ["shop.prefab", "stall.prefab"]},
    "lost": {"pictures": ["uis/art/b"], "templates": ["stall.prefab"]},
    "idle": {"pictures": ["uis/art/a", "uis/art/c"], "background": true},
    "late": {"pictures": ["uis/art/d"], "templates": ["late.prefab"]}}})");
  AllowLog("lods/lost");
  Boot();
  server.Fail("lods/lost", TestServer::Fault::NotFound);

  ASSERT_TRUE(Create("shop.prefab").go);
  // No further wait is needed, because Create does not finish before the window's reduced pictures
  // are in.
  const Ref<Sprite> coin = UILods::TryGetLodSprite(kAtlas, "coin");
  EXPECT_EQ(coin->Size(), Vector2(16, 8));
  EXPECT_EQ(UILods::TryGetLodSprite(kAtlas, "none"), nullptr);
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("uis/lods/shop/images_atlas"));
  ASSERT_TRUE(Create("stall.prefab").go);
  // Two windows have asked for this pack by now, but it is downloaded once.
  EXPECT_EQ(server.RequestCount("lods/shop"), 1);
  // A background pack is not fetched for a window; it waits for the idle work started next.
  EXPECT_EQ(server.RequestCount("lods/idle"), 0);

  StartIdleWork();
  ASSERT_TRUE(Await([] { return UILods::TryGetLodTexture("c.png"); }));
  // With the budget spent, the window opens without its reduced pictures and does not even ask for
  // them.
  ASSERT_TRUE(Create("late.prefab").go);
  EXPECT_EQ(server.RequestCount("lods/late"), 0);

  // The page is taken while the sprite is still alive, since both are expected to be gone after
  // OnGameStop.
  const Ref<Texture> page = coin->GetTexture();
  UILods::OnGameStop();
  EXPECT_FALSE(coin || page);
}

TEST_P(LoadingAheadTest, SwitchingReducedPicturesOffEndsTheWaitForThem) {
  game.Write("lods.json", R"({"packs": {"shop": {"pictures": ["uis/shop/*"], "templates": ["shop.prefab"]}}})");
  Boot();
  // The stalled request is not going to be answered, so the window can complete only because the
  // switch ends its wait.
  server.Fail("lods/shop", TestServer::Fault::Stall);
  const int id = GameObjects::Create("uis/shop", "shop.prefab", false, nullptr, LoadPriority::High, UILayer());
  // The request has to be out before the switch is turned, or the window might not be waiting yet.
  ASSERT_TRUE(Await([&] { return server.RequestCount("lods/shop") == 1; }));
  UILods::SetIsUse(false);
  EXPECT_TRUE(Await([&] { return GameObjects::IsLoadComplete(id); }));
}

TEST_P(LoadingAheadTest, MinimalPicturesAreFoundUnderTheRealNames) {
  game.Write("lods.json", R"({"minimal": ["uis/*"]})");
  Boot();
  EXPECT_EQ(UIMinLods::TryGetSprite(kAtlas, "coin"), nullptr);
  StartIdleWork();
  ASSERT_TRUE(Await([] { return UIMinLods::GetLoadState() == UIMinLods::LoadState::LoadSucc; }));
  EXPECT_EQ(Ref(UIMinLods::TryGetSprite(kAtlas, "coin"))->Size(), Vector2(4, 2));
  EXPECT_EQ(UIMinLods::TryGetSprite(kAtlas, "none"), nullptr);
  // Textures are found by file name whatever bundle is given. The picture is 32 wide, and a
  // sixteenth of that is 2.
  EXPECT_EQ(Ref(UIMinLods::TryGetTexture("anywhere", "b.png"))->Width(), 2);
}

TEST_P(LoadingAheadTest, AMinimalPackWhoseTableLiesIsRefused) {
  game.Write("lods.json", R"({"minimal": ["uis/*"]})");
  ExpectLog("[UIMinLods] UnSerialize");
  game.Pack();
  // This has to come after Pack, which makes the file, and before Boot, so that the client starts
  // with the change in place.
  MakeUnchecked(game.Cdn(), UIMinLods::lzmaName);
  Boot();
  // The first word is the number of rows. In the cases with one row, the third word is an offset
  // and the fourth a size: offset 2 with size 4 reaches byte 6, but a single word of 4 bytes is
  // left after them.
  const std::pair<const char*, std::vector<int32_t>> cases[] = {
      {"more rows than bytes", {1000, 0, 0, 0}},    {"a negative count", {-1}},
      {"an archive past the end", {1, 0, 2, 4, 0}}, {"a negative offset", {1, 0, -4, 4, 0}},
      {"a negative size", {1, 0, 0, -1, 0}},
  };
  // Initialize is given a pointer, so the setting is kept outside the loop, where it outlives
  // every load.
  UIMinLodsSetting setting;
  setting.isUse = true;
  for (const auto& [why, words] : cases) {
    ByteWriter payload;
    for (const int32_t word : words) payload.Int32(word);
    server.Behave();
    // The pack around the payload is well formed, so it is the table inside that gets refused.
    server.Answer("minlods", std::string(AsText(WritePack(payload.View(), PackEncoding::Stored))));
    UIMinLods::Initialize(&setting);
    UIMinLods::StartLoadLzmas();
    // Waiting for any end, not for LoadError, lets a pack that is wrongly accepted fail at once
    // under the name of its case.
    ASSERT_TRUE(Await([] { return UIMinLods::GetLoadState() != UIMinLods::LoadState::Loading; }));
    EXPECT_EQ(UIMinLods::GetLoadState(), UIMinLods::LoadState::LoadError) << why;
  }
  EXPECT_EQ(server.RequestCount("minlods"), std::ssize(cases)) << "a refused pack was kept";
}

TEST_P(LoadingAheadTest, IdleDownloadsKeepAFewLevelsAheadOfTheRole) {
  game.Write("content/uis/old_prefab/old.entity.json", "{}");
  // The settings are numbered from 0, and the script below picks number 1. The entries are out of
  // order on purpose of the check: they are worked through by level, so e at level 30 comes last
  // although it is listed first.
  game.Write("idle.json", R"([{}, {"download": [
    {"bundle": "uis/art/e", "level": 30}, {"bundle": "uis/art/a", "level": 10}, {"bundle": "uis/art/b", "level": 12},
    {"bundle": "uis/old_prefab", "level": 13}, {"bundle": "uis/art/c", "level": 16},
    {"bundle": "uis/art/d", "level": 17}]}])");
  Boot();
  // The arguments are level, profession and sex, in the order that the prof and sex filters of the
  // idle loads show.
  ASSERT_TRUE(RunLua("ScriptCall.SetSetalDownloadSettingId(1) WebGLGameEngineEvent.OnSetNowRole(12, 1, 0)"));
  StartIdleWork();
  // The ten extra frames after the last expected bundle give a download that goes too far time to
  // show up in the index.
  const auto fetchedBy = [&](std::string_view last) {
    EXPECT_TRUE(RunUntil([&] { return WebGLBundleCache::IsExistsBundle(last); }, 1e-3f));
    RunFrames(10);
    return WebGLStealDownload::GetProgress().stealDownloadIndex;
  };
  // At level 12 the work reaches up to level 16, four levels ahead. The index counts a, b,
  // old_prefab and c, including a, which is passed without a request because level 10 is already
  // behind the role.
  EXPECT_EQ(fetchedBy("uis/art/c"), 4);
  EXPECT_EQ(server.RequestCount("uis/art/a"), 0);
  EXPECT_EQ(server.RequestCount("uis/art/b"), 1);
  EXPECT_EQ(server.RequestCount("cdn/uis/old_prefab"), IsEntityMode() ? 0 : 1);
  WebGLGameEngineEvent::OnRoleLevelUp(13);
  // Level 13 moves the reach to 17, which lets d in; e at level 30 still waits.
  EXPECT_EQ(fetchedBy("uis/art/d"), 5);

  EXPECT_FALSE(WebGLStealDownload::ReadDataInBuffer(ByteWriter().Int32(2).Int32(2).Int32(0).Int32(0).View(), 0));
}

TEST_P(LoadingAheadTest, AnIdleDownloadIsSentInTheFrameThatAsksForIt) {
  game.Write("idle.json", R"([{"download": [{"bundle": "uis/art/a", "level": 1}]}])");
  Boot();
  WebGLGameEngineEvent::OnSetNowRole(1, 1, 0);
  WebGLStealDownload::StartStealXinshou();
  for (int frame = 0; frame < 100 && WebGLStealDownload::GetProgress().stealDownloadIndex == 0; ++frame) {
    // The total is read before each frame, so that the comparison covers just the frame in which
    // the index moves.
    const int sent = WebGLLoadUtility::totaDownloadCount;
    RunFrames(1, 0.1f);
    if (WebGLStealDownload::GetProgress().stealDownloadIndex > 0) {
      EXPECT_EQ(WebGLLoadUtility::totaDownloadCount, sent + 1) << "the scheduler runs after the idle-time services";
    }
  }
  // Also catches a loop that ran through its 100 frames without a download, in which case the
  // check inside it was not reached.
  EXPECT_EQ(WebGLStealDownload::GetProgress().stealDownloadIndex, 1);
}

TEST_P(LoadingAheadTest, IdleLoadsWaitForTheRoleAndPassWhatIsForOthers) {
  game.Write("lods.json", R"({"packs": {"shop": {"pictures": ["uis/shop/*"], "templates": ["shop.prefab"]}}})");
  game.Write("content/cuts/hop.asset.json", R"({"AnimationClip": {"length": 1, "curves": []}})");
  // For a role of level 4, profession 1 and sex 0, a is passed over and b fits. The reach of four
  // levels takes in shop.prefab at 5 and c at 8, while d and hop.asset at 9 wait for level 5.
  game.Write("idle.json", R"([{"load": [
    {"asset": "a.png", "level": 4, "prof": 2}, {"asset": "b.png", "level": 4, "prof": 1, "sex": 0},
    {"asset": "shop.prefab", "level": 5}, {"asset": "c.png", "level": 8}, {"asset": "d.png", "level": 9},
    {"asset": "hop.asset", "level": 9}]}])");
  Boot();
  StartIdleWork();
  EXPECT_EQ(AssetLoadPools::AssetCount(), 0);

  WebGLGameEngineEvent::OnSetNowRole(4, 1, 0);
  ASSERT_TRUE(RunUntil([] { return IsLoaded("c") && UILods::TryGetLodSprite(kAtlas, "coin"); }, 1e-3f));
  RunFrames(10);
  EXPECT_TRUE(IsLoaded("b"));
  EXPECT_FALSE(IsLoaded("a"));
  // The index counts a as well, although it was skipped for its profession.
  EXPECT_EQ(WebGLStealLoad::GetProgress().stealLoadIndex, 4);
  EXPECT_EQ(AssetLoadPools::AssetCount(), IsEntityMode() ? 2 : 3) << "an entity window gets only its reduced pictures";
  WebGLGameEngineEvent::OnRoleLevelUp(5);
  EXPECT_TRUE(RunUntil([] { return IsLoaded("d"); }, 1e-3f));
  EXPECT_TRUE(RunUntil([] { return AnimationClipPools::Instance().pools.GetRefCount("cuts", "hop.asset") > 0; }, 1e-3f))
      << "animation clips are loaded too";
}

TEST_P(LoadingAheadTest, PreloadStepsBringCutScenesAndTheMainAtlasAndPassWhatFails) {
  game.Write("content/cg/v20_cg_xuanjue_prefab/intro.entity.json", "{}");
  game.Write("alias_atlases.json", R"({"MainUI": ["uis/shop/images_atlas/coin"]})");
  AllowLog("none.prefab");
  Boot();
  WebGLGameEngineEvent::OnSetNowRole(5, 1, 0);
  // The parameters have to be set before the step is added. The missing prefab comes first to show
  // that a failure neither stops the next one nor fails the step.
  Root().Loader().Preloads().preloadParams.loginCgs = {"none.prefab", "intro.prefab"};
  ASSERT_TRUE(RunPreloadStep(PreLoadStepType::LoginCgAB));
  const int records = AssetLoadPools::AssetCount();
  ASSERT_TRUE(RunPreloadStep(PreLoadStepType::MainUIAliasSpriteAtlas));
  const auto alias = WebGLAliasAtlas::TryGetAliasName(kAtlas, "coin", AliasAtlasType::MainUI);
  ASSERT_TRUE(alias);
  EXPECT_TRUE(SpriteAtlasPools::Instance().pools.IsExistsAsset(alias->bundleName, SpriteAtlasPools::imageAtlasName));
  // The atlas is held by its own pool and adds no record here, so the drop of one below can be put
  // down to the cut-scene.
  EXPECT_EQ(AssetLoadPools::AssetCount(), records);
  // Ten frames of 5 seconds make 50 seconds, more than the time the cut-scene is held.
  RunFrames(10, 5);
  EXPECT_EQ(AssetLoadPools::AssetCount(), records - 1) << "the cut-scene is held for half a minute";
}

TEST_P(LoadingAheadTest, TheNamedFontsComeAtStartUpAndStayHoweverLateTheirFirstText) {
  game.Write("content/uis/fonts_bundle/fontatlas.mat.json", R"({"shader": "Shaders/UI/Default", "asAsset": true})");
  game.Write("content/uis/fonts_bundle/digits.font.json",
             R"({"material": "fontatlas.mat", "size": 8, "textureSize": [8, 8], "characters": {"7": [0, 0, 8, 8]}})");
  game.Write("content/uis/shop/hit.entity.json",
             R"({"components": {"RectTransform": {}, "Text": {"font": {"name": "digits.font"}}}})");
  Boot();
  // A thousand seconds pass before any text uses the font, so a font that was dropped for lack of
  // use would be gone by now.
  RunFrames(10, 100);
  const Ref<SceneObject> hit = Create("hit.prefab").go;
  // In entity mode the text belongs to a node and not to a component of the object, so the font is
  // reached another way.
  const Ref<Font> font = IsEntityMode()
                             ? RGUINodeTree::GetNodeInGo(hit.Get())->GetCom<RGUIText>(ComType::Text)->GetFont()
                             : hit->GetComponent<Text>()->GetFont();
  EXPECT_EQ(font->Name(), "digits");
  // Showing the text did not have to fetch the font's bundle.
  EXPECT_EQ(server.RequestCount("fonts_bundle"), 0);
}

TEST_P(LoadingAheadTest, TextWarmUpWaitsForTheFontAndEndsWithTheLogin) {
  game.Write("content/misc/bundle/textwarmup.asset.json",
             R"({"TextWarmupSetting": {"textList": [{"fontSize": 200, "content": "登录 游戏 ABCDEFGHIJKLMNOP"}]}})");
  Boot();
  ASSERT_TRUE(RunPreloadStep(PreLoadStepType::FontDefaultTTF));
  RunFrames(10, 0.1f);
  // Entering the game scene ends the warm-up while it still has no font to work with.
  ASSERT_TRUE(RunLua("WebGLGameEngineEvent.OnExcute('LoginStep_EnterGameScene')"));

  // The font arrives after the login is over. A warm-up that was still waiting would now go ahead,
  // and the check after the frames would see it complete.
  Font& font = NewTestFont();
  (IsEntityMode() ? RGUICore::defaultFont : FontData::defaultFont) = &font;
  RunFrames(10, 0.1f);
  EXPECT_FALSE(TextWarmup::IsAllWamupComplete());
  // Read before the new warm-up, so that a texture grown by its glyphs shows as a changed version.
  const uint32_t version = font.TextureVersion();
  // With an interval of 0.15 seconds, the first frame of 0.1 is too early and the second, at 0.2,
  // does the one text in the list.
  TextWarmup::StartWarmup(0.15f, 1);
  RunFrames(1, 0.1f);
  EXPECT_FALSE(TextWarmup::IsAllWamupComplete());
  RunFrames(1, 0.1f);
  EXPECT_TRUE(TextWarmup::IsAllWamupComplete());
  EXPECT_NE(font.TextureVersion(), version) << "so many large glyphs make the texture grow";
}

// Packs small sources without starting a client. Every case has one mistake, and the error has to
// name both the file and what is wrong in it.
TEST(LoadingAheadSources, MistakesAreNamedByPlace) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"idle.json", R"([{"download": [{"bundle": "none"}]}])", "there is no bundle"},
      {"idle.json", R"([{"load": [{"asset": "a.txt"}]}])", "only textures"},
      {"idle.json", R"([{"load": [{"asset": "a.png", "levle": 1}]}])", "levle"},
      {"idle.json", "[{}, {}, {}]", "2 settings at most"},
      {"lods.json", R"({"minimal": ["uis/none"]})", "no pictures"},
      {"lods.json", R"({"packs": {"../a": {"pictures": ["uis/a"]}}})", "small letters"},
      {"lods.json", R"({"packs": {"a": {"pictures": ["uis/a"], "templates": ["a.png"]}}})", "expected a template"},
  };
  for (const auto& [file, text, reason] : cases) {
    // A new folder for each case keeps the output of one from reaching the next.
    const TempFolder folder;
    // Both a.png and a.txt exist, so an entry that names one of them is refused for its kind or
    // its keys and not as a missing file.
    const auto packed = PackSources({{"content/uis/a/a.png", PngFile(4, 4)}, {"content/uis/a/a.txt", ""}, {file, text}},
                                    folder / "out");
    ASSERT_FALSE(packed) << text;
    EXPECT_THAT(packed.Error(), AllOf(HasSubstr(file), HasSubstr(reason)));
  }
}

}  // namespace
}  // namespace Quorvel
