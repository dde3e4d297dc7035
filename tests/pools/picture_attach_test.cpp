/*
 * Loads sprites and textures into interface images through ImageAttach and RawImageAttach, against
 * a test server and the real pools, and checks what is shown, which references are held and that
 * they are given back. The leak tests take a Totals before the work and compare it with a fresh
 * one after everything has been released and has expired. Loads finish over several frames, so a
 * test starts them, waits with Await or RunFrames, and only then looks at the result. The alias
 * tests also depend on the login step and role level in GameFlags, which have to be set before the
 * window is instantiated.
 */
#include <random>

#include "loading/tables/string_pool.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/rect_transform.h"
#include "pools/classic/image_font.h"
#include "tests/support/content/picture_pool_test.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {
namespace {

using State = PictureAttachLogic::LoadState;

/// Everything that loading a picture adds to.
struct Totals {
  // The initialisers read the global counters, so constructing a Totals takes the snapshot: an
  // object declared early keeps the old values, and a temporary made later has the current ones.
  int64_t bundles = WebGLBundleCache::totalAbCount;
  int64_t bundleBytes = WebGLBundleCache::totalABMemSize;
  int64_t graphicMem = WebGLMemory::graphicMem;
  int64_t taggedBytes = WebGLMemory::GetMemoryTagSize(MemoryTag::UIRawImage) +
                        WebGLMemory::GetMemoryTagSize(MemoryTag::UIIconSpriteAtlas);
  int64_t pooled = TexturePools::Instance().GetTextureCount() + SpriteAtlasPools::Instance().pools.AssetCount() +
                   SpriteAtlasPools::Instance().GetSpriteAtlasCount();
  int64_t pooledBytes =
      TexturePools::Instance().GetTextureSize() + SpriteAtlasPools::Instance().GetSpriteAtlasMemSize();
  int64_t waitingDownloads = WebGLAssetPools::totalPoolWaitDownloadCount;
  int64_t waitingLoads = WebGLAssetPools::totalPoolWaitLoadCount;
  // Counting live objects finds a texture, sprite or atlas that has left the pools' books but was
  // never destroyed.
  size_t objects =
      ObjectTable::Count(Texture::kType) + ObjectTable::Count(Sprite::kType) + ObjectTable::Count(SpriteAtlas::kType);

  // A tuple gives the comparison, and a failed check prints the differing values in the order of
  // the fields.
  auto AsTuple() const {
    return std::tuple(bundles, bundleBytes, graphicMem, taggedBytes, pooled, pooledBytes, waitingDownloads,
                      waitingLoads, objects);
  }
};

template <class Shown, class Attach>
struct Element {
  // Makes an object of its own for the pair, so that elements can be disabled and destroyed one by
  // one.
  Element() {
    auto& made = *New<SceneObject>("Element", RectTransform::kType);
    object = &made;
    graphic = made.AddComponent<Shown>();
    attach = made.AddComponent<Attach>();
  }

  // True only while the attach owes the pool a release. A load without a graphic ends in
  // LoadedAndDonotRelease and does not count here.
  bool IsLoaded() const { return attach->GetLoadState() == State::LoadedAndNeedRelease; }

  Ref<SceneObject> object;
  Ref<Shown> graphic;
  Ref<Attach> attach;
};
using Icon = Element<Image, ImageAttach>;
using Backdrop = Element<RawImage, RawImageAttach>;

class PictureAttach : public PicturePoolTest {
 protected:
  PictureAttach() {
    Texture2D::White();  // Made at first use, and no leak.
    // The count comes first, then each string behind its 16-bit length. The prefabs below refer to
    // them by position: 0 is the atlas, 1 the sprite, so the shop shows "gem" and the novice
    // window "moon".
    ByteWriter strings, noviceStrings;
    strings.Int32(2).SizedText<int16_t>("a_atlas").SizedText<int16_t>("gem");
    noviceStrings.Int32(2).SizedText<int16_t>("c_atlas").SizedText<int16_t>("moon");
    // The widths all differ, so a test can tell from the size alone which picture has arrived.
    Boot({
        {"content/a_atlas/coin.png", PngFile(4, 4)},
        {"content/a_atlas/gem.png", PngFile(6, 8)},
        {"content/b_atlas/star.png", PngFile(5, 5)},
        {"content/c_atlas/moon.png", PngFile(3, 3)},
        {"content/raw/wide.png", PngFile(20, 10)},
        {"content/raw/large.png", PngFile(80, 80)},
        {"content/other/small.png", PngFile(2, 2)},
        {"content/windows/strings.bytes", std::string(AsText(strings.View()))},
        {"content/windows/shop.prefab.json", R"({
           "components": {"RectTransform": {}, "UIDataAttach": {"stringBuffer": "strings.bytes"}},
           "children": [{"name": "Icon", "components": {"RectTransform": {}, "Image": {},
             "ImageAttach": {"uiData": "/", "bundleNameStrId": 0, "assetNameStrId": 1}}}]})"},
        {"content/windows/novice.bytes", std::string(AsText(noviceStrings.View()))},
        {"content/windows/novice.prefab.json", R"({
           "components": {"RectTransform": {}, "UIDataAttach": {"stringBuffer": "novice.bytes"}},
           "children": [{"name": "Icon", "components": {"RectTransform": {}, "Image": {},
             "ImageAttach": {"uiData": "/", "bundleNameStrId": 0, "assetNameStrId": 1}}}]})"},
        {"alias_atlases.json", R"({"Xinshou0": ["c_atlas/*"]})"},
    });
  }

  // References are counted for the atlas as a whole, so images that show different sprites of one
  // bundle add up here.
  int AtlasRefs(std::string_view bundle) const {
    return atlases.pools.GetRefCount(bundle, SpriteAtlasPools::imageAtlasName);
  }
};

TEST_F(PictureAttach, IsHiddenUntilItsPictureArrivesAndGivesEverythingBack) {
  // Fetched before the totals are taken, so that the window's own bundle is not mistaken for
  // something the pictures left behind.
  ObjectTemplate& shop = *Fetch("windows").bundle->Load<ObjectTemplate>("shop.prefab");
  const Totals before;
  const Ref<SceneObject> window = Instantiate(*shop.Root());
  const Ref<Image> stored = window->GetComponentInChildren<Image>();
  const Icon icon;
  const Backdrop backdrop;
  std::vector<std::string> rendered;
  // The three pictures are named in three ways: the window's by its string buffer, this one by
  // string pool ids, and the backdrop by plain names.
  icon.attach->LoadNativeSizeSpriteInId(StringPool::LuaStringToId("a_atlas"), StringPool::LuaStringToId("coin"), {});
  // Set before the load starts, so that the one call made when the texture shows is not missed.
  backdrop.attach->SetRenderingCallback([&](const std::string& key) { rendered.push_back(key); }, "key");
  backdrop.attach->LoadTexture("raw", "wide.png", {});
  const Graphic* graphics[] = {stored.Get(), icon.graphic.Get(), backdrop.graphic.Get()};
  for (const Graphic* graphic : graphics) EXPECT_TRUE(graphic->IsForceRenderingOff());

  ASSERT_TRUE(Await([&] { return stored->GetSprite() && icon.IsLoaded() && backdrop.IsLoaded(); }));
  for (const Graphic* graphic : graphics) EXPECT_FALSE(graphic->IsForceRenderingOff());
  EXPECT_EQ(stored->GetSprite()->Size(), Vector2(6, 8));
  // The native-size load also resizes the rectangle, to the coin's 4 by 4.
  EXPECT_EQ(icon.graphic->GetRectTransform().Size(), Vector2(4, 4));
  EXPECT_EQ(backdrop.graphic->GetTexture()->Width(), 20);
  EXPECT_THAT(rendered, testing::ElementsAre("key"));
  // Nothing is left to poll once the loads are done; an attach that stayed in the set would show
  // up here.
  EXPECT_EQ(ImageAttachLogic::UpdateSet(AttachShell::Classic).Count(), 0);

  DestroyImmediate(window);
  EXPECT_EQ(AtlasRefs("a_atlas"), 1) << "the other image still shows a sprite of it";
  // Disabling is enough to give a picture back. The two objects stay alive, which the totals do
  // not mind, as they count only textures, sprites and atlases.
  icon.object->SetActive(false);
  backdrop.object->SetActive(false);
  LetEverythingExpire();
  EXPECT_EQ(Totals().AsTuple(), before.AsTuple());

  // The attach still knows its names, so enabling it starts the load again without a new call.
  icon.object->SetActive(true);
  EXPECT_TRUE(icon.graphic->IsForceRenderingOff()) << "its sprite is gone";
  EXPECT_TRUE(Await([&] { return icon.IsLoaded(); }));
}

TEST_F(PictureAttach, AnImageFontShowsItsStringOnceEverySpriteIsThereAndGivesThemBack) {
  const Totals before;
  SceneObject& counter = *New<SceneObject>("Counter", RectTransform::kType);
  // Kept inactive until sprites, alignment and text are set, so that the font is enabled with its
  // whole setup.
  counter.SetActive(false);
  Image& image = *counter.AddComponent<Image>();
  ImageFont& font = *counter.AddComponent<ImageFont>();
  font.SetSprites("a_atlas", {{.key = "1", .assetName = "coin", .charWidth = 20},
                              {.key = "2", .assetName = "gem", .charWidth = 20}});
  font.SetAlignment(TextAnchor::MiddleCenter);
  font.SetCharSpace(4);
  font.SetText("12");
  counter.SetActive(true);
  EXPECT_TRUE(image.IsForceRenderingOff()) << "nothing shows while a sprite is missing";
  ASSERT_TRUE(Await([&] { return font.IsAllLoaded(); }));
  EXPECT_FALSE(image.IsForceRenderingOff());

  // The image's quad is 100 wide, from -50.
  const auto lefts = [&](std::string_view text) {
    // Replaces the image's quad by the font's and returns the left and right edge of each
    // character, moved by 50 so that the image spans 0 to 100. Vertices i and i + 2 are opposite
    // corners of a quad.
    font.SetText(text);
    VertexWriter stream;
    stream.BeginWrite();
    stream.WriteQuad({-50, -10}, {50, 10}, Color32::White(), {0, 0}, {1, 1});
    font.ModifyMesh(stream);
    std::vector<float> edges;
    for (size_t i = 0; i < stream.positions.size(); i += 4) {
      edges.insert(edges.end(), {stream.positions[i].x + 50, stream.positions[i + 2].x + 50});
    }
    return edges;
  };
  // Two characters of 20 and a gap of 4 make 44, so the centred text starts at (100 - 44) / 2 =
  // 28.
  EXPECT_EQ(lefts("12"), (std::vector<float>{28, 48, 52, 72}));
  // The unknown character is 0 wide but keeps the gaps on both sides: 20 + 4 + 0 + 4 + 20 = 48,
  // which starts at 26.
  EXPECT_EQ(lefts("1x2"), (std::vector<float>{26, 46, 50, 50, 54, 74})) << "a character without a sprite takes no room";
  // An empty text must also drop the quad that the image itself wrote.
  EXPECT_EQ(lefts(""), std::vector<float>{});

  counter.SetActive(false);
  DestroyImmediate(&counter);
  LetEverythingExpire();
  EXPECT_EQ(Totals().AsTuple(), before.AsTuple());
}

TEST_F(PictureAttach, OneThatLoadedWhileDisabledLetsGoUnderItsOldNames) {
  const Icon icon;
  const Backdrop backdrop;
  int completions = 0;
  icon.attach->LoadSprite("a_atlas", "coin", [&] { ++completions; });
  backdrop.attach->LoadTexture("raw", "wide.png", [&] { ++completions; });
  // One frame lets the requests go out before the objects are disabled. Both loads still complete,
  // and the attaches then have finished loads while being inactive.
  RunFrames(1);
  icon.object->SetActive(false);
  backdrop.object->SetActive(false);
  ASSERT_TRUE(Await([&] { return completions == 2; }));

  icon.attach->LoadSprite("b_atlas", "star", {});
  backdrop.attach->LoadTexture("other", "small.png", {});
  // No frame has run since the new names were set, so the old pictures must be let go within the
  // calls themselves. Releasing under the new names would leave the old counts at 1.
  EXPECT_EQ(AtlasRefs("a_atlas"), 0);
  EXPECT_EQ(textures.pools.GetRefCount("raw", "wide.png"), 0);
  icon.object->SetActive(true);
  backdrop.object->SetActive(true);
  ASSERT_TRUE(Await([&] { return icon.IsLoaded() && backdrop.IsLoaded(); }));
  EXPECT_EQ(icon.graphic->GetSprite()->Size().x, 5);
  EXPECT_EQ(backdrop.graphic->GetTexture()->Width(), 2);
}

// A script's load hides an image that has no sprite and never shows one: its sprite's texture may be gone.
TEST_F(PictureAttach, AScriptsLoadShowsNoImageThatItsEnablingHid) {
  const Icon icon;
  icon.attach->LoadSprite("a_atlas", "coin", {});
  ASSERT_TRUE(Await([&] { return icon.IsLoaded(); }));
  icon.object->SetActive(false);
  // A sprite without a texture stands for one whose texture has been unloaded: the image has a
  // sprite, yet there is nothing to draw.
  const Ref<Sprite> blank = New<Sprite>(SpriteData{});
  icon.graphic->SetSprite(blank.Get());
  icon.object->SetActive(true);
  ASSERT_TRUE(icon.graphic->IsForceRenderingOff()) << "its sprite has no texture";

  icon.attach->LoadSprite("b_atlas", "star", {});
  EXPECT_TRUE(icon.graphic->IsForceRenderingOff()) << "a white box until the star comes";
  ASSERT_TRUE(Await([&] { return icon.IsLoaded(); }));
  EXPECT_FALSE(icon.graphic->IsForceRenderingOff());
  EXPECT_EQ(icon.graphic->GetSprite()->Size().x, 5);
  // The star has replaced it by now, so the image no longer refers to the sprite that is
  // destroyed.
  DestroyImmediate(blank);
}

TEST_F(PictureAttach, ASecondLoadTakesTheRequestOverFromTheFirst) {
  // Stalled requests never finish, so the counts below change only by what the attaches ask for
  // and withdraw.
  server.Fail("_atlas", TestServer::Fault::Stall);
  const Icon fickle;
  const Icon steady;
  fickle.attach->LoadSprite("a_atlas", "coin", [] { ADD_FAILURE() << "the first completion is dropped"; });
  steady.attach->LoadSprite("b_atlas", "star", {});
  RunFrames(1);
  // Two atlases are awaited, one for each image.
  EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount, 2);

  // Both images now want the same atlas, which counts as one waiting load. The request for the
  // first atlas has to go, and its completion must not run.
  fickle.attach->LoadSprite("b_atlas", "star", [] { ADD_FAILURE() << "it is destroyed first"; });
  RunFrames(1);
  EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount, 1) << "the first atlas is withdrawn";
  DestroyImmediate(fickle.object);
  EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount, 1) << "the other image's request stands";
  steady.object->SetActive(false);
  // The last one interested has left, so the load is withdrawn at once, without a frame in
  // between.
  EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount, 0);
}

TEST_F(PictureAttach, ACompletionMayLoadAgainDestroyItsWindowOrThrow) {
  // The exception is caught and logged by the loading code. If it got out, the completions behind
  // it would not get their turn.
  ExpectLog("a script's mistake");
  const Icon thrower, chained, doomed;
  bool isDone = false;
  thrower.attach->LoadSprite("a_atlas", "coin", [] { throw std::runtime_error("a script's mistake"); });
  // Runs while the atlas is still serving its waiting images: it removes one that is yet to come,
  // then starts another load on the very attach that is being completed. The inner completion even
  // destroys that attach, so nothing may touch it after the call.
  chained.attach->LoadSprite("a_atlas", "coin", [&] {
    DestroyImmediate(doomed.object);
    chained.attach->LoadSprite("b_atlas", "star", [&] {
      DestroyImmediate(chained.object);
      isDone = true;
    });
  });
  doomed.attach->LoadSprite("a_atlas", "gem", [] { ADD_FAILURE() << "it is gone before its turn"; });
  ASSERT_TRUE(Await([&] { return isDone; }));
  // Its load succeeded although its completion threw, so it still holds the atlas until it is
  // destroyed.
  DestroyImmediate(thrower.object);
  EXPECT_EQ(AtlasRefs("a_atlas") + AtlasRefs("b_atlas"), 0);
}

TEST_F(PictureAttach, WithoutAGraphicItLoadsButHoldsNothing) {
  // With no RawImage beside it, this attach can only bring textures into the pool.
  const Ref<RawImageAttach> attach = New<SceneObject>("Preloader")->AddComponent<RawImageAttach>();
  for (const char* name : {"wide.png", "large.png"}) {
    bool isDone = false;
    attach->LoadTexture("raw", name, [&] { isDone = true; });
    ASSERT_TRUE(Await([&] { return isDone; })) << name;
    // The texture is in the pool although nobody refers to it, so it is there for a later load
    // until it expires.
    EXPECT_TRUE(textures.IsExistsTexture("raw", name));
    EXPECT_EQ(textures.pools.GetRefCount("raw", name), 0);
  }
}

TEST_F(PictureAttach, WithoutAGraphicItCountsARequestUnlessThePoolHoldsTheSpriteAlready) {
  const Icon icon;
  icon.attach->LoadSprite("a_atlas", "coin", {});
  ASSERT_TRUE(Await([&] { return icon.IsLoaded(); }));
  ASSERT_EQ(atlases.GetReqLoadCount("a_atlas"), 1);

  // The atlas is in, but "gem" has not been taken from it yet: that still counts as a request.
  const Ref<ImageAttach> preloader = New<SceneObject>("Preloader")->AddComponent<ImageAttach>();
  // "gem" comes first and raises the count from 1 to 2. "coin" is already in the pool through the
  // icon and leaves it at 2.
  for (const char* name : {"gem", "coin"}) {
    bool isDone = false;
    preloader->LoadSprite("a_atlas", name, [&] { isDone = true; });
    ASSERT_TRUE(Await([&] { return isDone; })) << name;
    EXPECT_EQ(preloader->GetLoadState(), State::LoadedAndDonotRelease) << name;
  }
  EXPECT_EQ(atlases.GetReqLoadCount("a_atlas"), 2) << "a sprite that the pool holds is no request";
  EXPECT_EQ(AtlasRefs("a_atlas"), 1) << "only the image holds the atlas";
}

TEST_F(PictureAttach, ASpriteThatTheAtlasLacksIsLoggedOnceAndHoldsNothingAfterwards) {
  ExpectLog("不存在Sprite a_atlas nothing");
  const Icon icon;
  icon.attach->LoadSprite("a_atlas", "nothing", {});
  ASSERT_TRUE(Await([&] { return atlases.IsExistsAtlas("a_atlas"); }));
  // The atlas is there but the sprite is not. The extra frames give a repeated lookup the chance
  // to log again, which the count of 1 rules out.
  RunFrames(5);
  EXPECT_EQ(CountLog("不存在Sprite"), 1);
  EXPECT_TRUE(icon.graphic->IsForceRenderingOff());
  icon.object->SetActive(false);
  // A failed lookup must not leave a reference on the atlas behind once the image is disabled.
  EXPECT_EQ(AtlasRefs("a_atlas"), 0);
}

TEST_F(PictureAttach, NoviceImagesOfAWindowGoBackToTheirOwnAtlasAfterLevelTen) {
  constexpr std::string_view kNoviceAtlas = WebGLAliasAtlas::aliasAtlasAbName_Xinshou0;
  // Entering the game scene at level 10 makes the images take their sprites of "c_atlas" from the
  // novice atlas, and level 11 ends that.
  GameFlags::loginStepAction = LoginStepAction::LoginStep_EnterGameScene;
  GameFlags::roleLevel = 10;
  ObjectTemplate& window = *Fetch("windows").bundle->Load<ObjectTemplate>("novice.prefab");
  const auto attachOf = [](const Ref<SceneObject>& object) { return object->GetComponentInChildren<ImageAttach>(); };
  const Ref<SceneObject> novice = Instantiate(*window.Root()), renamed = Instantiate(*window.Root());
  const Icon alone;  // Named by a script, with no interface data.
  alone.attach->LoadSprite("c_atlas", "moon", {});
  // Its own names go with the alias: the novice atlas must not take it back to the moon.
  attachOf(renamed)->LoadSprite("a_atlas", "coin", {});
  ASSERT_TRUE(Await([&] {
    return attachOf(novice)->GetLoadState() == State::LoadedAndNeedRelease && alone.IsLoaded() &&
           attachOf(renamed)->GetLoadState() == State::LoadedAndNeedRelease;
  }));
  EXPECT_EQ(attachOf(novice)->BundleName(), kNoviceAtlas);
  // The sprite came out of the novice atlas, so its own atlas was never downloaded.
  EXPECT_EQ(server.RequestCount("c_atlas"), 0);

  GameFlags::roleLevel = 11;
  // The level is changed without telling any image. After this one ordinary load, the novice image
  // has to change its atlas by itself.
  const Icon later;
  later.attach->LoadSprite("a_atlas", "gem", {});
  ASSERT_TRUE(Await([&] {
    return attachOf(novice)->BundleName() == "c_atlas" &&
           attachOf(novice)->GetLoadState() == State::LoadedAndNeedRelease;
  }));
  // A script has renamed this one since, so the return to the original atlas must leave its new
  // names alone.
  EXPECT_EQ(attachOf(renamed)->AssetName(), "coin");
  EXPECT_EQ(alone.attach->BundleName(), kNoviceAtlas);
  EXPECT_EQ(AtlasRefs(kNoviceAtlas), 1) << "only the image without interface data still holds it";
}

TEST_F(PictureAttach, ADisabledImageThatAnAliasReloadRestartsWaitsUntilItIsEnabled) {
  GameFlags::loginStepAction = LoginStepAction::LoginStep_EnterGameScene;
  GameFlags::roleLevel = 10;
  ObjectTemplate& window = *Fetch("windows").bundle->Load<ObjectTemplate>("novice.prefab");
  const Ref<SceneObject> novice = Instantiate(*window.Root());
  ImageAttach& attach = *novice->GetComponentInChildren<ImageAttach>();
  ASSERT_TRUE(Await([&] { return attach.GetLoadState() == State::LoadedAndNeedRelease; }));
  attach.GetObject().SetActive(false);
  AttachUpdateSet& set = ImageAttachLogic::UpdateSet(AttachShell::Classic);

  GameFlags::roleLevel = 11;
  // Changes the names at once, but the object is inactive, so the load itself has to wait.
  attach.ReloadAliasAtlas();
  EXPECT_EQ(attach.BundleName(), "c_atlas");
  RunFrames(3);
  EXPECT_EQ(set.Count(), 1) << "it stays in the set, and loads nothing while disabled";
  EXPECT_EQ(attach.GetLoadState(), State::None);
  attach.GetObject().SetActive(true);
  EXPECT_TRUE(Await([&] { return attach.GetLoadState() == State::LoadedAndNeedRelease; }));
  // Once enabled and loaded, it leaves the set and is no longer polled.
  EXPECT_EQ(set.Count(), 0);
}

TEST_F(PictureAttach, TheResolutionAdapterCoversItsRectangle) {
  // The scale is the larger of the two ratios, so that the frame of 40 by 40 is covered: for 20 by
  // 10 it is max(2, 4) = 4. For 80 by 80 the ratio is 0.5, which is applied only with
  // isLimitScale; without it the scale stays at 1.
  for (const auto& [name, isLimitScale, scale] : {std::tuple{"wide.png", false, 4.0f},
                                                  {"wide.png", true, 4.0f},
                                                  {"large.png", false, 1.0f},
                                                  {"large.png", true, 0.5f}}) {
    auto& frame = *New<SceneObject>("Frame", RectTransform::kType);
    frame.GetTransform().AsRect()->SetSizeDelta({40, 40});
    auto* picture = New<SceneObject>("Picture", RectTransform::kType)->AddComponent<RawImage>();
    auto* attach = frame.AddComponent<RawImageAttach>();
    // The attach sits on the frame and is told which image to fill, so the frame's size is
    // measured while the picture is scaled.
    attach->rawImage = picture;
    attach->isResolutionImageAdapter = true;
    attach->isLimitScale = isLimitScale;
    attach->LoadTexture("raw", name, {});
    ASSERT_TRUE(Await([&] { return picture->GetTexture(); }));
    EXPECT_EQ(picture->GetTransform().LocalScale(), Vector3(scale, scale, scale)) << name << isLimitScale;
  }
}

TEST_F(PictureAttach, EveryTotalIsBackAfterALongRandomRun) {
  using Name = std::pair<const char*, const char*>;
  // Besides the real sprites there are a missing sprite, a missing atlas and empty names, so the
  // failure paths run as often as the others.
  constexpr Name kSprites[] = {{"a_atlas", "coin"},
                               {"a_atlas", "gem"},
                               {"b_atlas", "star"},
                               {"c_atlas", "moon"},
                               {"a_atlas", "none"},
                               {"no_atlas", "coin"},
                               {"", ""}};
  constexpr Name kTextures[] = {{"raw", "wide.png"}, {"raw", "large.png"}, {"other", "small.png"},
                                {"raw", "none.png"}, {"nowhere", "a.png"}, {"", ""}};
  // Failures are part of the run. A broken count is not.
  AllowLog("");
  const Totals before;
  // The fixed seed makes the draws the same in each run, so a failure can be repeated. Adding or
  // removing a draw changes every step after it.
  std::mt19937 random(6);
  std::array<Icon, 8> icons;
  std::array<Backdrop, 8> backdrops;
  int completions = 0;

  for (int step = 0; step < 6000; ++step) {
    Icon& icon = icons[random() % icons.size()];
    Backdrop& backdrop = backdrops[random() % backdrops.size()];
    const auto [atlas, sprite] = kSprites[random() % std::size(kSprites)];
    const auto [bundle, texture] = kTextures[random() % std::size(kTextures)];
    // About one load in three has a completion; the others pass an empty function, which is
    // allowed.
    const PictureAttachLogic::Completion done = random() % 3 ? nullptr : std::function([&] { ++completions; });
    // Out of 1000: 300 load, 300 enable or disable, 50 replace, 10 make the server fail, 20 run
    // short of memory, 3 restart the pools, and the remaining 317 let a frame pass.
    const auto action = random() % 1000;
    if (action < 300) {
      icon.attach->LoadSprite(atlas, sprite, done);
      backdrop.attach->LoadTexture(bundle, texture, done);
    } else if (action < 600) {
      icon.object->SetActive(random() % 2);
      backdrop.object->SetActive(random() % 2);
    } else if (action < 650) {
      // The new element is made and put into the slot first; exchange then hands out the old one
      // to be destroyed, perhaps in the middle of a load.
      DestroyImmediate(std::exchange(icon, {}).object);
      DestroyImmediate(std::exchange(backdrop, {}).object);
    } else if (action < 660) {
      server.Fail("", random() % 2 ? TestServer::Fault::ServerError : TestServer::Fault::CutShort, 2);
    } else if (action < 680) {
      // Memory is made short only when no download is under way.
      ASSERT_TRUE(Await([] { return WebGLLoadUtility::downloadingCount == 0; }));
      MakeMemoryShort();
      RunFrames(4, 100);
    } else if (action < 683) {
      // The elements are destroyed while pools and loading are stopped, so their releases meet
      // pools that are already shut down. The slots are refilled before everything starts again.
      StopPools();
      StopLoading();
      for (Icon& each : icons) DestroyImmediate(std::exchange(each, {}).object);
      for (Backdrop& each : backdrops) DestroyImmediate(std::exchange(each, {}).object);
      StartPools();
      StartLoading();
    } else {
      RunFrames(1);
    }
  }

  // The faults end first; the remaining downloads have to finish before the totals can come back.
  server.Behave();
  for (const Icon& icon : icons) DestroyImmediate(icon.object);
  for (const Backdrop& backdrop : backdrops) DestroyImmediate(backdrop.object);
  ASSERT_TRUE(Await([] { return WebGLLoadUtility::downloadingCount == 0; }));
  LetEverythingExpire();
  EXPECT_EQ(Totals().AsTuple(), before.AsTuple());
  // The log is open to failures in this test, so messages about a broken count are looked for
  // here.
  EXPECT_EQ(CountLog("BigBug") + CountLog("引用小于0"), 0);
  // Shows that the run did load pictures. About 1800 steps load, 600 of them with a completion on
  // both elements, so 50 is a low bar.
  EXPECT_GT(completions, 50);
}

}  // namespace
}  // namespace Quorvel
