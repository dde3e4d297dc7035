/*
 * Opens small windows of coloured boxes and pictures, draws them and reads back the colour at
 * chosen points, counted from the centre of the screen. PaintedPng makes 32 pixel pictures whose
 * colours tell which part of a picture landed where, and PackedGraphics publishes them with the
 * window and opens it. Pictures arrive later than the window, so a test that probes them first
 * waits for them, through AwaitPictures or a condition of its own. The gallery and both mask tests
 * then open the same window in its classic form and repeat their probes; the first two also
 * compare the two frames pixel by pixel.
 */
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/sprite.h"
#include "platform/script/script_module.h"
#include "platform/tween/tween_bindings.h"
#include "tests/ui/graphics/packed_window_test.h"
#include "ui/graphics/graphic_kinds.h"
#include "ui/graphics/images/rgui_image.h"
#include "ui/graphics/images/rgui_picture_attachments.h"
#include "ui/graphics/images/rgui_raw_image.h"
#include "widgets/masks/mask.h"

namespace Quorvel {
namespace {

// In the probes black means that nothing was drawn at that point, so boxes here use the other
// colours.
constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kYellow{1, 1, 0}, kBlack{0, 0, 0};

// The rows of a Picture count upwards, so y = 0 is the bottom row that colorAt is asked about. The
// picture starts out clear and is then painted over at each pixel, clear results included.
std::string PaintedPng(const std::function<Color(int x, int y)>& colorAt) {
  constexpr int kSide = 32;
  Picture picture = Picture::Filled(kSide, kSide, Color32::Clear());
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) picture.At(x, y) = ToColor32(colorAt(x, y));
  }
  return std::string(AsText(EncodePng(picture)));
}

/// Red at the bottom left, then clockwise green, blue and yellow.
Color Quarters(int x, int y) { return x < 16 ? (y < 16 ? kRed : kGreen) : (y < 16 ? kYellow : kBlue); }
// Yellow within 8 pixels of the nearest edge and blue inside that: (7, 20) has a distance of 7 and
// is yellow, (8, 20) has 8 and is blue. The 8 must match the border that Open publishes for
// frame.png, or slices would cut through the blue.
Color Frame(int x, int y) { return std::min({x, y, 31 - x, 31 - y}) < 8 ? kYellow : kBlue; }
// The centre is 15.5 because 32 pixels count from 0 to 31. A radius just under 15.5 leaves the
// outermost pixels clear: (0, 15) is 15.51 away and clear, (1, 15) is 14.51 away and white. The
// clear corners let a stencil mask show that it follows the picture and not its box.
Color Disc(int x, int y) { return Length(Vector2{x - 15.5f, y - 15.5f}) < 15 ? Color::White() : Color::Clear(); }

// Gives a graphic and the attachment that fetches its sprite, as bare fields without outer braces,
// so a caller can add another component behind them with a leading comma. The name comes without
// its ending, as ".png" is added here.
std::string Sprited(std::string_view sprite, std::string_view imageFields = {}, std::string_view kind = "Image") {
  return fmt::format(R"("{}": {{{}}}, "ImageAttach": {{"sprite": "{}.png"}})", kind, imageFields, sprite);
}

class PackedGraphics : public PackedWindowTest {
 protected:
  // The pictures are published in three places, and the tests depend on which: sprites named by
  // ImageAttach lie in icons_atlas, textures for RawImageAttach in photos, and leaf.png in a
  // folder of its own for the attachment that names a loose sprite. The window opens before its
  // pictures have come.
  RGUINode& Open(const std::vector<std::string>& children) {
    Boot({{"content/ui/test.entity.json", WindowOf(children)},
          {"content/icons_atlas/quarters.png", PaintedPng(Quarters)},
          {"content/icons_atlas/disc.png", PaintedPng(Disc)},
          {"content/icons_atlas/frame.png", PaintedPng(Frame)},
          {"content/icons_atlas/frame.png.json", R"({"border": [8, 8, 8, 8]})"},
          {"content/photos/photo.png", PaintedPng(Quarters)},
          {"content/loose/leaf.png", PngFile(4, 4, ToColor32(kGreen))}});
    return OpenTestWindow();
  }

  // Waits until no image or raw image attachment is left in the update sets of either shell.
  // Counting both shells lets one call serve before and after OpenClassicInstead.
  void AwaitPictures() {
    ASSERT_TRUE(Await([] {
      return std::ranges::all_of(std::array{AttachShell::Entity, AttachShell::Classic}, [](AttachShell shell) {
        return ImageAttachLogic::UpdateSet(shell).Count() + RawImageAttachLogic::UpdateSet(shell).Count() == 0;
      });
    }));
  }
};

TEST_F(PackedGraphics, DrawsEveryImageTypeAndFillMethodAsTheClassicWindowDoes) {
  // The fill method doubles as the name of the box, so two boxes with one method would share a
  // path. The quarters picture shows both how far the fill reaches and that the picture is cut and
  // not squeezed.
  const auto filled = [](std::string_view method, Vector2 position, float amount) {
    const std::string fields =
        fmt::format(R"("imageType": "Filled", "fillMethod": "{}", "fillAmount": {})", method, amount);
    return Box(method, position, {100, 100}, Sprited("quarters", fields));
  };
  // Boxes are placed by their centre. The sizes differ from the pictures' 32 pixels on purpose of
  // the probes below: a box of 100 by 200 tells kept proportions and fixed borders from plain
  // stretching, and 96 holds exactly three tiles a side.
  RGUINode& gallery = Open({
      Box("Simple", {-240, 300}, {100, 100}, Sprited("quarters")),
      Box("Aspect", {-120, 300}, {100, 200}, Sprited("quarters", R"("preserveAspect": true)")),
      Box("Sliced", {0, 300}, {100, 200}, Sprited("frame", R"("imageType": "Sliced")")),
      Box("Tiled", {120, 300}, {96, 96}, Sprited("quarters", R"("imageType": "Tiled")")),
      Box("Tinted", {240, 300}, {100, 100}, Sprited("frame", R"("color": "#FF00FF")")),
      filled("Horizontal", {-240, 100}, 0.6f),
      filled("Vertical", {-120, 100}, 0.6f),
      filled("Radial90", {0, 100}, 0.5f),
      filled("Radial180", {120, 100}, 0.5f),
      filled("Radial360", {240, 100}, 0.625f),
      Box("Raw", {-240, -100}, {100, 100}, R"("RawImage": {}, "RawImageAttach": {"texture": "photo.png"})"),
      Box("Empty", {-120, -100}, {100, 100}, R"("RawImage": {})"),
  });
  // Points sit close to both sides of an expected edge. The aspect picture shrinks to 100 by 100,
  // so y = 340 is inside and 360 is not. The sliced border stays narrow: stretched, its 8 of 32
  // pixels would cover 50 of 200 and turn y = 380 yellow. Horizontal at 0.6 ends at x = -290 + 60
  // = -230, between -235 and -225. The full turn covers 225 degrees clockwise from the bottom,
  // which takes in (250, 140) at 194 degrees but not (280, 110) at 256. The tint multiplies:
  // yellow times magenta leaves red.
  const std::vector<Probe> probes{
      {"simple", {-265, 275}, kRed},        {"simple", {-215, 325}, kBlue},
      {"aspect", {-145, 340}, kGreen},      {"aspect leaves room", {-145, 360}, kBlack},
      {"sliced border", {0, 395}, kYellow}, {"sliced centre", {0, 380}, kBlue},
      {"first tile", {80, 260}, kRed},      {"second tile", {112, 260}, kRed},
      {"second tile", {128, 276}, kBlue},   {"tint", {200, 300}, kRed},
      {"horizontal", {-235, 75}, kYellow},  {"horizontal", {-225, 75}, kBlack},
      {"vertical", {-145, 105}, kGreen},    {"vertical", {-145, 115}, kBlack},
      {"quarter turn", {-25, 125}, kGreen}, {"quarter turn", {25, 75}, kBlack},
      {"half turn", {95, 75}, kRed},        {"half turn", {145, 125}, kBlack},
      {"full turn", {250, 140}, kBlue},     {"full turn", {280, 110}, kBlack},
      {"raw", {-215, -125}, kYellow},       {"raw without a texture", {-120, -100}, kBlack},
  };
  AwaitPictures();
  // The frame is kept because the entity window is replaced below; the later comparison covers the
  // pixels that no probe names.
  const Picture asEntities = Expect(probes);

  OpenClassicInstead(gallery);
  // The classic window has attachments of its own, so its pictures have to be waited for again.
  AwaitPictures();
  // Only there does a raw image without a texture show, as a white box.
  SceneObject::Find("Classic/Empty")->SetActive(false);
  EXPECT_TRUE(Expect(probes).pixels == asEntities.pixels);
}

// Probes lie on diagonals, where a circle and its box differ. The disc has a radius of 100 around
// (-120, 0): (-180, -60) is 85 away and drawn, (-200, -80) is 113 away and bare although it is
// inside the box. With four segments the circle becomes a diamond that holds points whose
// distances across and up add up to less than 100: (40, 340) gives 80, while (60, 360) gives 120,
// a point that a round circle would still cover. A fill of 50 percent keeps the lower half, and a
// negative segment count draws nothing.
TEST_F(PackedGraphics, CutsCirclesFromSpritesAndTextures) {
  Open({Box("Disc", {-120, 0}, {200, 200}, Sprited("quarters", {}, "CircleImage")),
        Box("Half", {120, 0}, {200, 200},
            R"("CircleRawImage": {"fillPercent": 50}, "RawImageAttach": {"texture": "photo.png"})"),
        Box("Diamond", {0, 300}, {200, 200}, R"("CircleImage": {"color": "#FF0000", "segmentCount": 4})"),
        Box("None", {0, -300}, {200, 200}, R"("CircleImage": {"segmentCount": -1})")});
  AwaitPictures();
  Expect({{"disc", {-180, -60}, kRed},
          {"disc", {-60, 60}, kBlue},
          {"its corner", {-200, -80}, kBlack},
          {"lower half", {180, -60}, kYellow},
          {"upper half", {180, 60}, kBlack},
          {"diamond", {40, 340}, kRed},
          {"diamond's side", {60, 360}, kBlack},
          {"no segments", {0, -300}, kBlack}});
}

TEST_F(PackedGraphics, NestedStencilMasksClipAndLeaveNoBitBehind) {
  // Begins with a comma because it is added behind a graphic's fields. The mask needs that graphic
  // for its shape even though it is not to be shown.
  const std::string hiddenMask = R"(, "Mask": {"showMaskGraphic": false})";
  // Order matters here. After follows Inner, so it shows only if Inner's clipping ends with
  // Inner's children. Later follows Round and holds a child of 2000 by 2000, which would cover the
  // disc if the first mask left its mark in the stencil or if Later did not clip.
  RGUINode& masks = Open({
      Box("Round", {0, 0}, {200, 200}, Sprited("disc") + hiddenMask,
          {Box("Left", {-100, 0}, {200, 400}, Fill("#FF0000")),
           Box("Inner", {100, 0}, {160, 60}, Fill("#0000FF") + R"(, "Mask": {})",
               {Box("Deep", {0, 100}, {400, 200}, Fill("#00FF00"))}),
           Box("After", {50, -60}, {20, 20}, Fill("#FFFF00"))}),
      Box("Later", {0, 400}, {100, 100}, Fill("#0000FF") + hiddenMask,
          {Box("Huge", {}, {2000, 2000}, Fill("#FFFF00"))}),
  });
  // The sprite's circle is 15 / 32 of its 200 wide box, a radius of 93.75. The corner (-90, 90) is
  // 127 away and is clipped, though Left reaches it; After at (50, -60) is 78 away and stays. (10,
  // 60) is inside the disc but under no child, so colour there would be the mask's own graphic.
  // Deep starts at y = 0, which is why Inner's own blue is looked for at y = -15 and Deep's green
  // at y = 15.
  const std::vector<Probe> probes{
      {"inside the disc, and not covered by the later mask's child", {-50, 0}, kRed},
      {"the disc's transparent corner", {-90, 90}, kBlack},
      {"the hidden mask itself", {10, 60}, kBlack},
      {"the inner mask shows", {50, -15}, kBlue},
      {"inside both", {50, 15}, kGreen},
      {"inside the outer one only", {50, 50}, kBlack},
      {"inside the inner one only", {150, 15}, kBlack},
      {"a sibling after the inner mask", {50, -60}, kYellow},
      {"the later mask", {0, 400}, kYellow},
  };
  AwaitPictures();
  const Picture asEntities = Expect(probes);

  SceneObject& classic = OpenClassicInstead(masks);
  AwaitPictures();
  EXPECT_TRUE(Expect(probes).pixels == asEntities.pixels);
  SceneObject::Find("Classic/Later")->SetActive(false);
  // The mask found first is that of Round. With it off, Left shows out to (-150, 150), well beyond
  // the disc, while Inner must go on clipping Deep by itself: its upper edge is at y = 30, so 15
  // is drawn and 50 is not, although Deep reaches both.
  classic.GetComponentInChildren<Mask>()->SetEnabled(false);
  Expect({{"a disabled classic mask clips nothing", {-150, 150}, kRed},
          {"the inner one still does", {150, 15}, kGreen},
          {"and now it is the outermost", {150, 50}, kBlack}});
}

TEST_F(PackedGraphics, NestedRectangleMasksFollowWhatMoves) {
  // The padding counts left, bottom, right, top, so Outer lets through x from -100 to 100 and y
  // from -100 to 90. Inner covers x from 50 to 150 and shares only 50 to 100 with it. Free lies
  // wholly outside and shows because it opts out of masking.
  RGUINode& masks =
      Open({Box("Outer", {}, {220, 220}, R"("RectMask2D": {"padding": [10, 10, 10, 20]})",
                {Box("Back", {}, {600, 600}, Fill("#FF0000")),
                 Box("Inner", {100, 0}, {100, 40}, Fill("#0000FF") + R"(, "RectMask2D": {})",
                     {Box("Deep", {0, 100}, {600, 200}, Fill("#00FF00"))}),
                 Box("Free", {0, 250}, {40, 40}, Fill("#FFFF00", R"("maskable": false, "maskStencilable": false)"))})});
  // The steps build on one another: each move starts from where the last one left the boxes. How a
  // box is moved is passed in because the two kinds of window reach their nodes in different ways,
  // while the probes stay the same.
  const auto check = [&](const std::function<void(std::string_view, Vector2)>& move) {
    Expect({{"inside", {-95, 85}, kRed},
            {"in the top padding", {-95, 95}, kBlack},
            {"in the left padding", {-105, 0}, kBlack},
            {"inside both", {75, 10}, kGreen},
            {"inside the outer one only", {25, 10}, kRed},
            {"inside the inner one only", {125, 10}, kBlack},
            {"not maskable", {0, 250}, kYellow}});
    // Both clip rectangles have to move along, though only the parent was moved. Outer now lets
    // through y from -400 to -210 and Inner covers -320 to -280, with Deep beginning at -300;
    // hence blue at -310 and green at -290.
    move("Outer", {0, -300});
    Expect({{"the inner mask's own graphic", {75, -310}, kBlue}, {"its child", {75, -290}, kGreen}});
    // Inner now covers x from 250 to 350 and no longer meets Outer. The two rectangles have
    // nothing in common, so Deep must vanish too, and not show within just one of them.
    move("Outer/Inner", {300, 0});
    Expect({{"the inner mask is out of view", {75, -290}, kRed}, {"and so is its child", {300, -290}, kBlack}});
    // Tests the way back from being culled. Inner covers x from -100 to 0 now, so (25, -290) is
    // red again even though Deep itself stretches that far.
    move("Outer/Inner", {-50, 0});
    Expect({{"it is back", {-50, -310}, kBlue},
            {"with its child", {-50, -290}, kGreen},
            {"only there", {25, -290}, kRed}});
  };
  check([&](std::string_view path, Vector2 to) { At(masks, path).rectTransform->SetAnchoredPosition(to); });

  // The first probes of check expect the layout as written, so the classic window has to open with
  // the original positions and not with those the entity window was moved to.
  OpenClassicInstead(masks);
  check([](std::string_view path, Vector2 to) {
    SceneObject::Find(fmt::format("Classic/{}", path))->GetRectTransform()->SetAnchoredPosition(to);
  });
}

// A node that had no graphic when its attachment was enabled gets a script's picture on a plain image or raw image
// added since, and never on a circle.
TEST_F(PackedGraphics, ALoadWithoutAGraphicAtEnableEndsOnAPlainGraphicOnly) {
  RGUINode& window = Open({Box("Image", {}, {100, 100}, R"("ImageAttach": {})"),
                           Box("CircleImage", {}, {100, 100}, R"("ImageAttach": {})"),
                           Box("RawImage", {}, {100, 100}, R"("RawImageAttach": {})"),
                           Box("CircleRawImage", {}, {100, 100}, R"("RawImageAttach": {})")});
  const auto node = [&](std::string_view path) -> RGUINode& { return At(window, path); };
  // The graphics are added only now, after the window has opened and the attachments are in place.
  // A circle uses the same class as its plain counterpart and differs in the ComType alone, so the
  // type of the pointer does not tell them apart.
  auto& image = *node("Image").GetOrAddCom<RGUIImage>(ComType::Image);
  auto& circleImage = *node("CircleImage").GetOrAddCom<RGUIImage>(ComType::CircleImage);
  auto& rawImage = *node("RawImage").GetOrAddCom<RGUIRawImage>(ComType::RawImage);
  auto& circleRawImage = *node("CircleRawImage").GetOrAddCom<RGUIRawImage>(ComType::CircleRawImage);
  // Counts the callbacks of the four loads, the circles' two included: a load reports back even
  // where its picture is not given to the graphic. Waiting for 4 is what gives the two negative
  // checks below a meaning, since before that a picture could simply be late.
  int done = 0;
  for (const char* path : {"Image", "CircleImage"})
    ComAt<RGUIImageAttach>(window, path, ComType::ImageAttach).LoadSprite("icons_atlas", "quarters", [&] { ++done; });
  for (const char* path : {"RawImage", "CircleRawImage"})
    ComAt<RGUIRawImageAttach>(window, path, ComType::RawImageAttach).LoadTexture("photos", "photo.png", [&] {
      ++done;
    });
  ASSERT_TRUE(Await([&] { return done == 4; }));

  EXPECT_TRUE(image.GetSprite());
  EXPECT_FALSE(circleImage.GetSprite());
  EXPECT_TRUE(rawImage.GetTexture());
  EXPECT_FALSE(circleRawImage.GetTexture());
}

TEST_F(PackedGraphics, AttachmentsHideTheirGraphicUntilThePictureComesAndGiveItBack) {
  // Three boxes name a picture and two have an attachment without one. Those two differ only in
  // colour: the plain white image stays hidden until a script loads something, while the tinted
  // one is shown as a box.
  RGUINode& shop = Open(
      {Box("Icon", {-200, 0}, {100, 100}, Sprited("frame")),
       Box("Loose", {0, 0}, {100, 100}, R"("Image": {}, "SpriteAttach": {"sprite": "leaf.png"})"),
       Box("Packed", {200, 0}, {100, 100}, R"("Image": {}, "SpriteAttach": {"sprite": "frame.png", "useAtlas": true})"),
       Box("White", {0, 200}, {100, 100}, R"("Image": {}, "ImageAttach": {})"),
       Box("Tinted", {0, -200}, {100, 100}, Fill("#FF0000") + R"(, "ImageAttach": {})")});
  const auto image = [&](std::string_view path) -> RGUIImage& { return ComAt<RGUIImage>(shop, path, ComType::Image); };
  const auto atlasRefs = [&] { return atlases.pools.GetRefCount("icons_atlas", SpriteAtlasPools::imageAtlasName); };
  // Has to run before any frames do, as a picture that has come lifts the hiding. The flag is the
  // attachment's own kind, apart from other reasons to switch a graphic off.
  for (const char* path : {"Icon", "Loose", "Packed"}) {
    EXPECT_TRUE(image(path).GetIsForceRenderingOff(ForceRenderingOffType::Attach)) << path;
  }

  // Asks the images themselves for their sprites, since AwaitPictures watches only the sets of
  // ImageAttach and RawImageAttach, and two of these boxes use SpriteAttach.
  ASSERT_TRUE(
      Await([&] { return image("Icon").GetSprite() && image("Loose").GetSprite() && image("Packed").GetSprite(); }));
  Expect({{"by names", {-200, 0}, kBlue},
          {"by identifier", {0, 0}, kGreen},
          {"by identifier, from the atlas", {200, 0}, kBlue},
          {"a white image without names waits for a script", {0, 200}, kBlack},
          {"a tinted one is a box", {0, -200}, kRed}});

  // The references into shop end here; atlasRefs stays usable because it asks the pools and not
  // the window. Drain comes before the counts so that work put off by the destruction is done,
  // after which neither an atlas reference nor a mesh may be left.
  RGUIGameObjects::Destroy(shop.GetGameObject());
  Drain();
  EXPECT_EQ(atlasRefs(), 0);
  EXPECT_EQ(RGUIGraphicMeshPool::GetCounters().totalGraphicMeshCount, 0);
}

TEST_F(PackedGraphics, ScriptsLoadPicturesAndTweenImages) {
  Open({Box("Icon", {-200, 0}, {100, 100}, R"("Image": {"imageType": "Filled"}, "ImageAttach": {})"),
        Box("Photo", {200, 0}, {100, 100}, R"("RawImage": {}, "RawImageAttach": {})")});
  ScriptState script;
  ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindTweens(globals);
  BindEntityCore(globals);
  BindEntityGraphics(globals);
  // Looks through the whole tree below the root, so scripts can name a node without its path. The
  // kind must be a known component name, as the result of the lookup is dereferenced at once.
  globals.Function("Com", [](std::string_view name, std::string_view kind) {
    return RGUINode::RootNode().FindChildNodeByName(name, true)->GetCom(*ComTypeNamed(kind));
  });
  // An assert that fails inside the script comes back as error text, which is compared with the
  // empty string and so fails the test.
  const auto run = [&](std::string_view lua) { EXPECT_EQ(script.RunText(lua).Error(), ""); };

  // The counter is a global so that the second script can read it; the function is local and lives
  // on through the two loads that hold it.
  run(R"(loaded = 0
         local function Loaded() loaded = loaded + 1 end
         Com("Icon", "ImageAttach"):LoadSprite("icons_atlas", "quarters", Loaded)
         Com("Photo", "RawImageAttach"):LoadTexture("photos", "photo.png", Loaded))");
  AwaitPictures();
  // An amount of -1 is clamped to 0, from where the tween runs to 0.5 in 0.1 seconds.
  run(R"(assert(loaded == 2)
         local icon = Com("Icon", "Image")
         assert(icon.material == nil and icon.raycastTarget)
         icon.fillMethod = RGUIImage.FillMethod.Horizontal
         icon.fillAmount = -1
         assert(icon.fillAmount == 0)
         icon:DOFillAmount(0.5, 0.1)
         Com("Photo", "RawImage"):SetNativeSize())");
  // The frames run here must add up to at least the tween's 0.1 seconds. After that the icon is
  // filled from x = -250 to -200. The photo has shrunk from 100 to its own 32 pixels, x from 184
  // to 216, so (208, 8) is in its blue quarter and (220, 20) is bare.
  RunFrames(10);
  Expect({{"filled half", {-225, -25}, kRed},
          {"other half", {-175, -25}, kBlack},
          {"native size", {208, 8}, kBlue},
          {"beyond it", {220, 20}, kBlack}});
}

TEST_F(PackedGraphics, AProxyDrawsAboveLaterSiblingsAndFollowsItsSource) {
  // Cover comes later and spans the badge, so without its own canvas order the badge would be
  // hidden. Group has no size; it is there to be moved, scaled and faded as the badge's parent.
  RGUINode& shop = Open({Box("Group", {}, {}, R"("CanvasGroup": {})",
                             {Box("Badge", {100, 0}, {50, 50},
                                  Fill("#FF0000", R"("useOverrideCanvas": true, "overrideCanvasOrder": 5)"))}),
                         Box("Cover", {}, {400, 400}, Fill("#0000FF"))});
  auto& badge = ComAt<RGUIImage>(shop, "Group/Badge", ComType::Image);
  Expect({{"above the cover", {100, 0}, kRed}, {"only there", {0, 0}, kBlue}});

  // The changes are made to the parent only. The badge's centre goes to (100 * 2, 0 * 2 + 100) =
  // (200, 100) and its size to 100, so it covers x from 150 to 250 and y from 50 to 150. The probe
  // (160, 140) is near a corner that the badge reaches only when both the move and the scale
  // arrive.
  At(shop, "Group").rectTransform->SetAnchoredPosition({0, 100});
  At(shop, "Group").transform->SetLocalScale({2, 2, 1});
  badge.SetColor(kGreen);
  Expect({{"moved, scaled and recoloured", {160, 140}, kGreen}, {"and gone from here", {100, 0}, kBlue}});

  // Half of the green badge over the blue cover gives (0, 0.5, 0.5), so the parent's alpha must
  // reach the badge although it is drawn in a place of its own.
  At(shop, "Group").GetGameObject()->GetComponent<CanvasGroup>()->SetAlpha(0.5f);
  Expect({{"faded with its window", {160, 140}, {0, 0.5f, 0.5f}}});
  badge.SetIsForceRenderingOff(true, ForceRenderingOffType::Toggle);
  Expect({{"forced off", {160, 140}, kBlue}});
}

// A classic gradient whose template leaves out every field runs down each quad of its image from white at the top to
// black at the bottom, over the image's own colour.
TEST_F(PackedGraphics, AClassicGradientWithItsFieldsLeftOutRunsDownEachQuadFromWhite) {
  // Boots a prefab directly, as no entity window is needed. The image is red, and none of the
  // expected colours is: the gradient replaces that colour and does not multiply it, which would
  // leave red at the top.
  Boot({{"content/ui/graded.prefab.json",
         WindowOf({Box("Graded", {}, {200, 200}, R"("Image": {"color": "#FF0000"}, "UIGradient": {})")})}});
  Instantiate(*Fetch("ui").bundle->Load<ObjectTemplate>("graded.prefab")->Root());
  Expect({{"the top", {0, 98}, Color::White()}, {"half way", {0, 0}, Color::Gray()}, {"the bottom", {0, -98}, kBlack}});
}

}  // namespace
}  // namespace Quorvel
