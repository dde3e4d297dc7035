/*
 * Tests two masks: one that a finger rubs away, and one that leaves a hole around an interface
 * element. The erasing tests stamp points or send pointer events, then read the mask's own texture
 * and the share erased. The guide tests let frames shrink the hole and read the numbers back from
 * the material, or draw a picture and probe its pixels. A separate test covers the conversion of a
 * rectangle into another transform's space, which keeps an inverse between calls.
 */
#include "platform/canvas/canvas.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/render_texture.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/rect_transform.h"
#include "tests/support/pixel_test.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/masks/erase_handler.h"
#include "widgets/masks/guide_mask.h"
#include "widgets/masks/masking.h"

namespace Engine {
namespace {

/// A white mask of 200 by 200 pixels centred on the origin, where screen pixels are units.
class EraseMask : public EngineTest {
 protected:
  EraseMask() {
    InstallClassicGraphics();
    SceneObject& object = *New<SceneObject>("Scratch", RectTransform::kType);
    image = object.AddComponent<RawImage>();
    image->SetTexture(New<Texture2D>(Picture::Filled(200, 200, Color32::White())));
    mask = object.AddComponent<EraseHandler>();
    mask->eraseFinishEvent = [this] { ++finished; };
    // Has to precede the frames, during which the handler may log the size of its texture.
    AllowLog("200 - 200");
    RunFrames();
  }

  // Shifts from an origin at the centre to one at the texture's corner: (50, 0) reads pixel (150,
  // 100). Erased means an alpha of exactly 0.
  bool IsErased(int x, int y) const { return mask->EraseTexture()->GetPixel(x + 100, y + 100).a == 0; }

  void Drag(Vector2 to) {
    PointerEvent event;
    event.position = to;
    mask->OnDrag(event);
  }
  void Press(Vector2 at) {
    PointerEvent event;
    event.position = at;
    mask->OnPointerDown(event);
  }

  Ref<RawImage> image;
  Ref<EraseHandler> mask;
  int finished = 0;
};

TEST_F(EraseMask, AStampErasesADiscOnceAndTheShareFinishesTheMask) {
  mask->finishPercent = 0.5f;
  mask->ErasePoint({0, 0});
  EXPECT_FLOAT_EQ(mask->ErasePercent(), 0.2f) << "7,845 of 40,000 pixels, to two decimals";
  // The rim at distance 50 belongs to the disc, while (36, 36) lies 50.9 away and does not.
  EXPECT_TRUE(IsErased(50, 0));
  EXPECT_FALSE(IsErased(36, 36)) << "outside the disc";
  mask->ErasePoint({0, 0});
  EXPECT_FLOAT_EQ(mask->ErasePercent(), 0.2f) << "nothing is erased twice";
  // Such a value fits no int, and converting it to one is undefined in C++, so it has to be ruled
  // out while it is still a float.
  mask->ErasePoint({1e30f, -1e30f});
  EXPECT_FALSE(mask->IsFinish()) << "a point far off the mask does nothing";

  // Three overlapping discs in a row, the outer two cut off by the mask's edges, erase about
  // 18,270 of 40,000 pixels, or 0.46, which is still below 0.5.
  for (const float x : {-60.f, 60.f}) mask->ErasePoint({x, 0});
  EXPECT_FALSE(mask->IsFinish());
  // The first of these brings the share to about 0.56 and finishes the mask. The second then meets
  // a finished mask, and the event must still have come only once.
  for (const float y : {-60.f, 60.f}) mask->ErasePoint({0, y});
  EXPECT_TRUE(mask->IsFinish());
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(finished, 1);
  // This point is 60 from the nearest stamped centres, outside every disc, so only this press
  // could have erased it.
  Press({-60, -60});
  EXPECT_FALSE(IsErased(-60, -60)) << "a finished mask ignores the finger";

  // Undoes the finish as a whole: the image shows again, the pixels are opaque and the share
  // returns to 0.
  mask->ResetShow();
  EXPECT_TRUE(image->Enabled());
  EXPECT_FALSE(IsErased(0, 0));
  EXPECT_EQ(mask->ErasePercent(), 0);
}

// The share is rounded as the float that the division gives: 0.8949999 is 0.89, though 89.5 in floats would be 0.9.
TEST_F(EraseMask, TheShareIsRoundedAsItsOwnFloatAndFinishesAtTheFirstPixelThatReachesIt) {
  struct Case {
    int opaque;
    float share;
    bool finished;
  };
  AllowLog("100 - 100");
  // 8951 gives 89.51, which rounds to 0.9 and finishes at the default finishPercent. 1250 gives
  // exactly 12.5, and the tie goes to the even 12, where rounding halves up would give 0.13.
  for (const Case& c : {Case{8950, 0.89f, false}, Case{8951, 0.9f, true}, Case{1250, 0.12f, false}}) {
    // Only the opaque pixels can be erased, so one stamp that covers the whole mask erases exactly those.
    Picture picture = Picture::Filled(100, 100, Color32::Clear());
    for (int i = 0; i < c.opaque; ++i) picture.pixels[static_cast<size_t>(i)] = Color32::White();
    SceneObject& object = *New<SceneObject>("Small", RectTransform::kType);
    object.AddComponent<RawImage>()->SetTexture(New<Texture2D>(std::move(picture)));
    auto& small = *object.AddComponent<EraseHandler>();
    int heard = 0;
    small.eraseFinishEvent = [&heard] { ++heard; };
    small.brushRadius = 200;
    RunFrames();
    small.ErasePoint({0, 0});
    // Compared exactly, not approximately, because the rounded float itself is what decides
    // whether the mask is finished.
    EXPECT_EQ(small.ErasePercent(), c.share) << c.opaque << " of 10,000";
    EXPECT_EQ(small.IsFinish(), c.finished) << c.opaque;
    EXPECT_EQ(heard, c.finished ? 1 : 0) << c.opaque;
    DestroyImmediate(&object);
  }
}

TEST_F(EraseMask, ADragFillsTheWayBetweenItsEventsButNotAShortMove) {
  mask->brushRadius = 10;
  Press({-80, 0});
  Drag({-80, 0});
  Drag({-75, 0});
  // The stamp at -80 with radius 10 reaches -70. A stamp at -75 would reach -65 and erase this
  // pixel, so it shows that the move of 5 was skipped.
  EXPECT_FALSE(IsErased(-68, 0)) << "closer than drawOffset: nothing more is stamped";
  Drag({80, 0});
  for (const int x : {-60, 0, 45, 80}) EXPECT_TRUE(IsErased(x, 0)) << x;
  // The filled way is a band 10 to either side of the line, so 15 above it stays opaque.
  EXPECT_FALSE(IsErased(0, 15));
}

TEST_F(EraseMask, TheFirstDragAfterAPressStampsThePointerWithoutFillingTheWay) {
  mask->brushRadius = 10;
  Press({-80, 0});
  Drag({-40, 0});
  EXPECT_TRUE(IsErased(-40, 0)) << "stamped where the pointer is";
  // -60 is 20 away from both -80 and -40, so only a stamp in between could reach it with a radius
  // of 10. The same holds for -20 after the next drag.
  EXPECT_FALSE(IsErased(-60, 0)) << "no points in between on the first drag";
  Drag({0, 0});
  EXPECT_TRUE(IsErased(-20, 0)) << "later drags fill the way from the last stamp";
}

TEST_F(EraseMask, AFadeFinishesTheMask) {
  mask->FixErase(10);
  RunFrames(30);
  EXPECT_TRUE(mask->IsFinish());
  // Nothing was stamped here: the fade itself sets the share to 1 and reports the finish once.
  EXPECT_EQ(mask->ErasePercent(), 1);
  EXPECT_EQ(finished, 1);
}

/// A screen of 400 by 400 pixels that a camera sees one pixel to a unit, under a guide mask.
class GuideMaskTest : public PixelTest {
 protected:
  GuideMaskTest() : PixelTest(400, 400) { InstallClassicGraphics(); }

  static RectTransform& AddRect(Vector2 centre, Vector2 size) {
    SceneObject& object = *New<SceneObject>("Rect", RectTransform::kType);
    RectTransform& rect = *object.GetRectTransform();
    // The pivot in the middle makes the position below the rectangle's centre. The position is set
    // after the layout, which would otherwise overwrite it.
    rect.SetLayout({{0, 0}, {0, 0}, {}, size, {0.5f, 0.5f}});
    rect.SetPosition(ToVector3(centre));
    return rect;
  }

  GuideMask& AddMask(bool withMaterial) {
    SceneObject& object = *New<SceneObject>("Guide", RectTransform::kType);
    Image& image = *object.AddComponent<Image>();
    // Left out, the image has no material of its own for the mask to drive, which is the case the
    // logging test needs.
    if (withMaterial) image.SetMaterial(&material);
    GuideMask& mask = *object.AddComponent<GuideMask>();
    mask.rootRect = &AddRect({200, 200}, {400, 400});
    mask.uiRect = &AddRect({250, 200}, {100, 50});
    mask.cam = &camera;
    // No delay, so the hole starts to shrink within the few frames the tests run.
    mask.waitTime = 0;
    mask.Acceleration = 1;
    return mask;
  }

  Camera& camera = AddPixelCamera();
  // Serves as a store for the numbers the mask writes; the tests read them back and do not look at
  // what it draws.
  Material& material = *New<Material>(Shader::Find("UI/Default"));
};

TEST_F(GuideMaskTest, TheHoleShrinksOntoAWideElementWithTwoCentresInsetByHalfItsHeight) {
  GuideMask& mask = AddMask(true);
  EXPECT_EQ(GuideMask::Instance(), &mask);
  mask.DoChangeEffect();
  RunFrames(2);
  // After two frames the hole is already smaller than at its start, which separates a gradual
  // shrink from one that never begins.
  EXPECT_LT(material.GetFloat("_Radius"), GuideMask::kRadius);
  RunFrames(150);
  // The element spans 200 to 300 across the screen, and is 50 high.
  EXPECT_NEAR(material.GetFloat("_Center_X") * 400, 225, 0.01);
  EXPECT_NEAR(material.GetFloat("_Center_XR") * 400, 275, 0.01);
  EXPECT_NEAR(material.GetFloat("_Center_Y"), 0.5f, 1e-5);
  // Height and width of the element as shares of the 400 pixel screen: 50 / 400 and 100 / 400. The
  // formula below gives 0.0884 + 0.1976 = 0.286.
  const float a = 0.125f, b = 0.25f;
  EXPECT_NEAR(material.GetFloat("_Radius"), std::sqrt(a * a / 2) + std::sqrt(a * a / 2 + b * b - a * b), 1e-5)
      << "it stops at the smallest circle around the element";
}

TEST_F(GuideMaskTest, WithoutAMaterialItLogsAndNeverRuns) {
  // Announced before the mask exists, so the message is expected whether making the mask or
  // starting the effect logs it.
  ExpectLog("Can not find GuideMaskShader!");
  GuideMask& mask = AddMask(false);
  mask.DoChangeEffect();
  RunFrames(3);
  EXPECT_EQ(mask.GetMaterial(), nullptr);
}

// On a camera, the camera's picture reaches its target through the mask: dark, here white, but for the hole.
TEST_F(GuideMaskTest, OnACameraThePictureGoesThroughTheMaskToItsTarget) {
  AddQuad({0, 0, 400, 400}, 0, Unlit(Color::Red()));
  Material& hole = *New<Material>(Shader::Find("UI/GuideMask"));
  // A tenth of 400 is 40 pixels, so the centre probed below lies in the hole and the point 60
  // above it does not.
  hole.SetFloat("_Radius", 0.1f);
  camera.GetObject().AddComponent<GuideMask>()->SetMaterial(&hole);
  for (const bool toTexture : {false, true}) {
    RenderTexture* texture =
        toTexture ? New<RenderTexture>(RenderTextureDescriptor{.width = 400, .height = 400}) : nullptr;
    camera.targetTexture = texture;
    DrawFrame();
    const Picture picture = texture ? texture->ReadPixels() : frame;
    // Drawing through the mask may need another target for a while, so the check makes sure that
    // the camera has its own back, null included.
    EXPECT_EQ(camera.targetTexture.Get(), texture) << "the camera keeps its own target";
    EXPECT_TRUE(HasPixel(picture, 200, 200, Color::Red())) << "the hole, to a texture: " << toTexture;
    EXPECT_TRUE(HasPixel(picture, 200, 260, Color::White())) << "outside the hole, to a texture: " << toTexture;
  }
}

TEST(CornerToCornerRect, FollowsTheSpaceAsItMovesAndAsAnotherTakesItsPlace) {
  // Asked again and again for the same space, it remembers that space's inverse.
  SceneObject& canvas = *New<SceneObject>("Canvas", RectTransform::kType);
  SceneObject& other = *New<SceneObject>("Other", RectTransform::kType);
  SceneObject& element = *New<SceneObject>("Element", RectTransform::kType);
  RectTransform& rect = *element.GetRectTransform();
  rect.SetParent(&canvas.GetTransform(), false);
  rect.SetSizeDelta({20, 10});
  EXPECT_EQ(CornerToCornerRect(rect, &canvas.GetTransform()), (Rect{-10, -5, 20, 10}));
  // The same question twice in a row, so the second answer may come from the remembered inverse
  // and must not differ.
  EXPECT_EQ(CornerToCornerRect(rect, &canvas.GetTransform()), (Rect{-10, -5, 20, 10}));
  other.GetTransform().SetPosition({100, 0, 0});
  // The element stays at x = 0 in the world, so its left edge at -10 is -10 - 100 = -110 from the
  // other space.
  EXPECT_EQ(CornerToCornerRect(rect, &other.GetTransform()), (Rect{-110, -5, 20, 10})) << "another space";
  canvas.GetTransform().SetLocalScale({2, 2, 1});
  // In the world the left edge is now at -20, and the canvas's scale of 2 turns it back into -10.
  // An inverse remembered from before the scaling would give -20.
  EXPECT_EQ(CornerToCornerRect(rect, &canvas.GetTransform()), (Rect{-10, -5, 20, 10})) << "scaled with its child";
  // Keeps the place and size in the world, so the element stays twice as large after it leaves the
  // canvas.
  rect.SetParent(nullptr, true);
  canvas.GetTransform().SetPosition({0, 50, 0});
  // The bottom edge is at -10 in the world, 60 below the canvas, and 60 / 2 = 30.
  EXPECT_EQ(CornerToCornerRect(rect, &canvas.GetTransform()), (Rect{-10, -30, 20, 10})) << "moved alone";
  // This test has no fixture, so it removes its objects itself.
  for (SceneObject* object : {&canvas, &other, &element}) DestroyImmediate(object);
}

/// The spotlight's shader on a mask twice as wide as it is high, white over a black screen.
class GuideMaskShader : public PixelTest {
 protected:
  GuideMaskShader() : PixelTest(400, 200) {
    InstallClassicGraphics();
    SceneObject& object = *New<SceneObject>("Guide", RectTransform::kType);
    object.GetTransform().SetParent(&canvas.GetTransform(), false);
    // With anchors and pivot at the lower left corner, the mask covers the screen from pixel (0,
    // 0) to (400, 200).
    object.GetRectTransform()->SetLayout({{0, 0}, {0, 0}, {0, 0}, {400, 200}, {0, 0}});
    object.AddComponent<Image>()->SetMaterial(&material);
  }

  void SetHole(float radius, Vector2 from, Vector2 to) {
    material.SetFloat("_Radius", radius);
    material.SetFloat("_Center_X", from.x);
    material.SetFloat("_Center_Y", from.y);
    material.SetFloat("_Center_XR", to.x);
    material.SetFloat("_Center_YR", to.y);
  }

  // Members are initialised before the constructor's body runs, so the canvas and the material are
  // ready when it uses them.
  Canvas& canvas = *New<SceneObject>("UILayer", RectTransform::kType)->AddComponent<Canvas>();
  Material& material = *New<Material>(Shader::Find("UI/GuideMask"));
};

TEST_F(GuideMaskShader, TheHoleIsRoundAboutItsSegmentInUnitsOfTheSideAlongIt) {
  struct Probe {
    int x, y;
    bool inHole;
  };
  const struct {
    const char* hole;
    Vector2 from, to;
    std::vector<Probe> probes;
  } cases[] = {
      // A radius of 0.1 of the width is 40 pixels across and down alike.
      {"across",
       {0.25f, 0.5f},
       {0.75f, 0.5f},
       {{200, 100, true}, {200, 130, true}, {200, 150, false}, {70, 100, true}, {40, 100, false}, {100, 135, true}}},
      // Along the height, 0.1 is 20 pixels.
      {"upright",
       {0.5f, 0.25f},
       {0.5f, 0.75f},
       {{200, 100, true}, {215, 100, true}, {230, 100, false}, {200, 35, true}, {200, 20, false}}},
  };
  for (const auto& [hole, from, to, probes] : cases) {
    SetHole(0.1f, from, to);
    DrawFrame();
    for (const auto& [x, y, inHole] : probes) {
      // Black is the empty screen seen through the hole, and white is the mask.
      EXPECT_TRUE(PixelIs(x, y, inHole ? Color::Black() : Color::White(), 8)) << hole << " at " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace Engine
