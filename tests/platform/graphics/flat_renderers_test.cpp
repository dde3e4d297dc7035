/*
 * Checks the renderers that make flat shapes out of points, pictures and text. A test places one
 * component in the scene, sets its fields, runs frames and probes pixels on and just beside the
 * expected shape. The trail also depends on time, so its frames run with a fixed step. The text
 * test draws nothing: it rebuilds the mesh itself and measures its bounds.
 */
#include "platform/canvas/sprite.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/canvas/text_mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/line_renderer.h"
#include "platform/graphics/scene/trail_renderer.h"
#include "platform/objects/scene_object.h"
#include "tests/support/pixel_test.h"
#include "tests/support/test_font.h"

namespace Engine {
namespace {

/// Lines, trails, sprites and texts of the scene, drawn by a camera for which world x and y are pixels.
class FlatSceneRenderers : public PixelTest {
 protected:
  // The object is moved before the component is added, so the component never finds itself at the
  // origin first. The object owns the component, so the reference is good only while the object
  // lives.
  template <class T>
  static T& Add(std::string_view name, Vector3 at = {}) {
    auto* object = New<SceneObject>(name);
    object->GetTransform().SetPosition(at);
    return *object->AddComponent<T>();
  }

  Camera& camera = AddPixelCamera();
};

TEST_F(FlatSceneRenderers, ALineIsARibbonOfItsWidthThroughItsPointsAndALoopClosesIt) {
  auto& line = Add<LineRenderer>("line");
  line.SetSharedMaterial(Unlit(Color::Red()));
  const Vector3 corners[] = {{8, 8, 0}, {56, 8, 0}, {56, 56, 0}};
  line.SetPositions(corners);
  // The curve starts out at 1, so the ribbon is 6 wide and covers 5 to 11 about y = 8; row 14 is
  // clear of it.
  line.widthMultiplier = 6;
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 8, Color::Red()));
  EXPECT_TRUE(PixelIs(56, 32, Color::Red()));
  EXPECT_TRUE(PixelIs(32, 14, Color::Black())) << "three pixels to a side";
  EXPECT_TRUE(PixelIs(32, 32, Color::Black())) << "open";

  // The closing side runs from (56, 56) back to (8, 8), straight through (32, 32), which was black
  // before.
  line.loop = true;
  // Half of 6 is 3, so the ribbon now ends at 9.5 and row 10 is free.
  line.widthCurve.keys = {{.time = 0, .value = 0.5f}};  // A curve takes the place of the width of 1.
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::Red())) << "the closing side runs through the middle";
  EXPECT_TRUE(PixelIs(32, 10, Color::Black())) << "half as wide";

  line.useWorldSpace = false;
  // The right side moves from x = 56 to 48, and with a width of 3 it no longer touches column 56.
  line.GetTransform().SetPosition({-8, 0, 0});
  DrawFrame();
  EXPECT_TRUE(PixelIs(48, 32, Color::Red())) << "local points move with the transform";
  EXPECT_TRUE(PixelIs(56, 32, Color::Black()));
}

TEST_F(FlatSceneRenderers, ATrailFollowsItsTransformAndItsPointsFadeAfterTheirTime) {
  auto& trail = Add<TrailRenderer>("trail", {8, 32, 0});
  trail.SetSharedMaterial(Unlit(Color::Green()));
  trail.time = 1;
  trail.startWidth = trail.endWidth = 4;
  // This frame lays down the first point at x = 8; the four steps below add 20, 32, 44 and 56,
  // which makes five.
  RunFrames(1, 0.1f);
  for (int step = 1; step <= 4; ++step) {
    trail.GetTransform().SetPosition({8.f + 12 * step, 32, 0});
    RunFrames(1, 0.1f);
  }
  EXPECT_EQ(trail.PositionCount(), 5);
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::Green()));
  EXPECT_TRUE(PixelIs(32, 40, Color::Black()));

  // The move from 56 to 60 is only 4 long, far below the new minimum of 100.
  trail.minVertexDistance = 100;
  trail.GetTransform().SetPosition({60, 32, 0});
  RunFrames(1, 0.1f);
  EXPECT_EQ(trail.PositionCount(), 5) << "too short a move lays no point down";

  trail.emitting = false;
  trail.autodestruct = true;
  trail.GetTransform().SetPosition({8, 8, 0});
  RunFrames(1, 0.1f);
  EXPECT_EQ(trail.PositionCount(), 5) << "no point while it does not emit";
  // The reference does not keep the trail alive; it turns empty once the object is destroyed.
  const Ref<TrailRenderer> held = &trail;
  // Twelve frames of 0.1 make 1.2 seconds, longer than the lifetime of 1, so even the newest point
  // expires.
  RunFrames(12, 0.1f);
  EXPECT_FALSE(held) << "its points aged out, and the object went with the last";
}

TEST_F(FlatSceneRenderers, AFlippedSpriteMirrorsItsPictureAboutThePivotInItsTint) {
  auto* texture = New<Texture2D>(Picture{2, 1, {Color32::White(), {0, 0, 0, 255}}});
  texture->filterMode = FilterMode::Point;
  // At a sixteenth of a pixel per unit a texel is 16 units wide, so the sprite spans 16 to 48
  // about its place at 32, the white texel on the left.
  auto* sprite = New<Sprite>(SpriteData{.texture = texture, .textureRect = {0, 0, 2, 1}, .pixelsPerUnit = 1.f / 16});
  auto& renderer = Add<SpriteRenderer>("sprite", {32, 32, 0});
  renderer.SetSprite(sprite);
  renderer.color = Color::Blue();
  DrawFrame();
  EXPECT_TRUE(PixelIs(24, 32, Color::Blue())) << "the white half, tinted";
  EXPECT_TRUE(PixelIs(40, 32, Color::Black()));

  // The probes at 24 and 40 lie equally far from the pivot at 32, so the mirrored picture simply
  // swaps their colors.
  renderer.flipX = true;
  DrawFrame();
  EXPECT_TRUE(PixelIs(24, 32, Color::Black()));
  EXPECT_TRUE(PixelIs(40, 32, Color::Blue()));
}

TEST_F(FlatSceneRenderers, ATextStandsByItsAnchorAndSpacesATabAsWideAsItsSize) {
  auto& text = Add<TextMesh>("text");
  text.SetFont(&NewBoxFont(U"AB "));
  text.SetText("AB");
  text.anchor = TextAnchor::MiddleCenter;
  // The mesh is read without drawing a frame, so changes to the text or its fields must be
  // followed by a rebuild before it is measured.
  text.Rebuild();
  ASSERT_TRUE(text.GetMesh());
  EXPECT_EQ(text.GetMesh()->VertexCount(), 8);
  const Bounds centred = text.GetMesh()->GetBounds();
  EXPECT_NEAR(centred.center.x, 0, 1e-5f);
  EXPECT_NEAR(centred.center.y, 0, 1e-5f);
  // Extents are half the size: two boxes of one unit are 2 wide, which gives 1.
  EXPECT_NEAR(centred.extents.x, 1, 1e-5f) << "two boxes of 10 pixels, a tenth of a unit each";

  text.anchor = TextAnchor::LowerLeft;
  // The tab counts as two blanks, so B ends at 1 + 2 + 1 = 4.
  text.tabSize = 2;
  text.SetText("A\tB");
  text.Rebuild();
  const Bounds cornered = text.GetMesh()->GetBounds();
  EXPECT_NEAR(cornered.Min().x, 0, 1e-5f);
  EXPECT_NEAR(cornered.Min().y, 0, 1e-5f);
  EXPECT_NEAR(cornered.Max().x, 4, 1e-5f) << "A, two blanks and B";

  text.SetFont(nullptr);
  text.Rebuild();
  EXPECT_FALSE(text.GetMesh()) << "nothing to draw without a font";
}

}  // namespace
}  // namespace Engine
