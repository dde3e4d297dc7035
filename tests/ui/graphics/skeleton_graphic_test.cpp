/*
 * Draws a one-bone skeleton in a packed window and checks its pixels, its mesh and the reference
 * counts of its assets. Open boots a game with the window, skeleton, atlas and texture, and
 * returns the graphic while its loads may still be under way, so the tests wait for IsValid before
 * they rely on the skeleton. The arm turns about the centre of the screen: the square is at (50,
 * 0) in the first pose and at (0, 50) after the quarter turn.
 */
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/skeleton2d/animation_state.h"
#include "pools/animation/skeleton_data_asset_pools.h"
#include "tests/support/content/game_sources.h"
#include "tests/ui/graphics/packed_window_test.h"
#include "ui/graphics/rgui_skeleton_graphic.h"

namespace Quorvel {
namespace {

// Black is what a probe reads where nothing is drawn.
constexpr Color kWhite{1, 1, 1}, kBlue{0, 0, 1}, kBlack{0, 0, 0};

/// One bone that "turn" swings a quarter round in a second; a 40 by 40 white square sits 50 along it.
constexpr std::string_view kArm = R"({
  "scale": 0.01,
  "bones": [{"name": "root"}],
  "slots": [{"name": "dot", "bone": "root", "attachment": "dot"}],
  "skins": [{"name": "default", "attachments": {"dot": {"dot": {"x": 50, "width": 40, "height": 40}}}}],
  "animations": {"turn": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}}}
})";

// The region has the name of the attachment in kArm and covers the whole page, whose size must
// agree with the 8 by 8 picture that Open packs.
constexpr std::string_view kAtlas = "page.png\nsize: 8, 8\ndot\n  bounds: 0, 0, 8, 8\n";

class SkeletonGraphicTest : public PackedWindowTest {
 protected:
  SkeletonGraphicTest() { skeletons.Initialize(); }
  // The pool is a singleton that outlives the test, so it is stopped here, while the window and
  // the graphics device of the base classes still exist.
  ~SkeletonGraphicTest() override { skeletons.OnGameStop(); }

  void OnFrame() override {
    PackedWindowTest::OnFrame();
    skeletons.Update();
  }

  // `fields` is pasted straight after the atlas name, so it must be empty or begin with a comma,
  // as in `, "freeze": true`.
  RGUISkeletonGraphic& Open(std::string_view fields) {
    Boot({{"content/ui/test.entity.json",
           WindowOf(
               {Box("Arm", {0, 0}, {200, 200},
                    fmt::format(R"("SkeletonGraphic": {{"skeleton": "arm.skel", "atlas": "page.png"{}}})", fields))})},
          {"content/skeletons/arm.skel.json", std::string(kArm)},
          {"content/skeletons/arm.atlas", std::string(kAtlas)},
          {"content/skeletons/page.png", PngFile(8, 8)}});
    window = &OpenTestWindow();
    return ComAt<RGUISkeletonGraphic>(*window, "Arm", ComType::SkeletonGraphic);
  }

  SkeletonDataAssetPools& skeletons = SkeletonDataAssetPools::Instance();
  RGUINode* window = nullptr;
};

TEST_F(SkeletonGraphicTest, StaysHiddenUntilBothLoadsAreInThenAnimatesFromItsStartingPose) {
  RGUISkeletonGraphic& arm = Open(R"(, "startingAnimation": "turn", "startingLoop": false)");
  EXPECT_TRUE(arm.GetIsForceRenderingOff(ForceRenderingOffType::Default));
  ASSERT_TRUE(Await([&] { return arm.IsValid(); }));
  EXPECT_FALSE(arm.GetIsForceRenderingOff(ForceRenderingOffType::Default));
  Expect({{"the square at the start of the turn", {50, 0}, kWhite}, {"nothing above", {0, 50}, kBlack}});
  EXPECT_EQ(skeletons.GetSkeletonCount(), 1);

  // A script's empty animation eases it back to the setup pose.
  ASSERT_TRUE(arm.GetAnimationState());
  // The turn lasts one second and does not loop, so frames past its end leave the square at 90
  // degrees.
  RunFrames(50);
  Expect({{"a quarter round", {0, 50}, kWhite}, {"gone from the start", {50, 0}, kBlack}});
  arm.SetEmptyAnimation(0.2f);
  RunFrames(20);
  Expect({{"back in its setup pose", {50, 0}, kWhite}});
}

// A frozen skeleton builds no mesh of its own accord, so only the mesh that the vertex rebuild makes can show it.
TEST_F(SkeletonGraphicTest, AVertexRebuildLeavesTheRendererTheMeshItBuilt) {
  RGUISkeletonGraphic& arm = Open(R"(, "freeze": true)");
  ASSERT_TRUE(Await([&] { return arm.IsValid(); }));
  // The graphic starts out white, so each of the three passes is a real change of colour and
  // forces a rebuild.
  for (const Color color : {kBlue, kWhite, kBlue}) {
    arm.SetColor(color);
    Expect({{"the frozen square, in its new colour", {50, 0}, color}});
    const Mesh* drawn = arm.GetNode()->canvasRenderer->GetMesh();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->VertexCount(), 4);
  }
}

TEST_F(SkeletonGraphicTest, AStaticSkeletonKeepsItsTrianglesThroughEveryRebuild) {
  RGUISkeletonGraphic& arm = Open(R"(, "isStaticSkeleton": true, "startingAnimation": "turn", "startingLoop": false)");
  ASSERT_TRUE(Await([&] { return arm.IsValid(); }));
  // Enough frames for a playing animation to carry the square away from its first pose.
  RunFrames(25);
  Expect({{"the first pose, which does not move", {50, 0}, kWhite}});
  for (const Color color : {kBlue, kWhite, kBlue}) {
    arm.SetColor(color);
    Expect({{"still there after a colour change", {50, 0}, color}});
    // Two triangles for the one square. Losing them in a rebuild would leave vertices that draw
    // nothing.
    EXPECT_EQ(arm.GetNode()->canvasRenderer->GetMesh()->IndexCount(), 6);
  }
  arm.SetIsStaticSkeleton(false);
  RunFrames(50);
  Expect({{"moving once it may", {0, 50}, kBlue}});
}

TEST_F(SkeletonGraphicTest, GivesTheTextureBackWhileDisabledAndKeepsItsSkeleton) {
  RGUISkeletonGraphic& arm = Open("");
  ASSERT_TRUE(Await([&] { return arm.IsValid(); }));
  const Skeleton* skeleton = arm.GetSkeleton();
  // Counts the holders of the page texture alone; the skeleton data has its own count, read at the
  // end of the test.
  const auto textureRefs = [&] { return textures.pools.GetRefCount("skeletons", "page.png"); };
  EXPECT_EQ(textureRefs(), 1);
  arm.GetGameObject()->SetActive(false);
  RunFrames();
  EXPECT_EQ(textureRefs(), 0);
  arm.GetGameObject()->SetActive(true);
  ASSERT_TRUE(Await([&] { return textureRefs() == 1; }));
  // The same pointer shows that enabling fetched the texture again without building a new
  // skeleton.
  EXPECT_EQ(arm.GetSkeleton(), skeleton);

  RGUIGameObjects::Destroy(window->GetGameObject());
  Drain();
  EXPECT_EQ(skeletons.pools.GetRefCount("skeletons", "arm.skel"), 0);
}

// A released entry that is taken again without a record must hold its pose, not play on at the record's default speed.
TEST_F(SkeletonGraphicTest, ReleaseStopsTheClock) {
  RGUISkeletonGraphic& arm = Open(R"(, "timeScale": 2)");
  ASSERT_TRUE(Await([&] { return arm.IsValid(); }));
  EXPECT_EQ(arm.GetTimeScale(), 2);
  arm.Release();
  EXPECT_EQ(arm.GetTimeScale(), 0);
  EXPECT_FALSE(arm.IsValid());
}

}  // namespace
}  // namespace Quorvel
