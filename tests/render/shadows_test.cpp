/*
 * Checks two ways of shading the ground: the sun's shadow map with its cascades and screen-space
 * variant, and projector features that throw a picture or a shadow straight down. Casters are
 * placed so that the spot they shade can be worked out by hand. Each test draws a frame and
 * compares that spot, and often a neighbour that must stay bright, with a known colour. Settings
 * carry over from one DrawFrame to the next, so the order of the steps matters.
 */
#include "foundation/tables/game_layers.h"
#include "render/shadows/projection.h"
#include "tests/render/scene_test.h"

namespace Quorvel {
namespace {

/// White ground under a sun that shines down at 45 degrees towards +x: a shadow lies as far along x as its caster is
/// high.
class Shadows : public SceneTest {
 protected:
  Shadows() {
    sun.GetTransform().SetForward({1, -1, 0});
    sun.shadows = LightShadows::Soft;
    asset->shadow.isSupportShadow = true;
  }

  static MeshRenderer& AddSlab(Vector3 center, float size) {
    return AddBox(center, {size, 0.1f, size}, Lit(Color::Red()), RenderingLayerMask::ShadowCaster);
  }

  // Shaded ground keeps the 0.2 that does not come from the sun; lit ground adds the cosine of 45
  // degrees, 0.707, for a total of 0.907.
  const Color kShade = Grey(0.2f);
  const Color kLit = Grey(0.2f + 0.707f);
  Light& sun = AddLight(LightType::Directional, Color::White());
  MeshRenderer& ground = AddGround(Lit(Color::White()), RenderingLayerMask::ShadowCaster);
};

TEST_F(Shadows, FallWhereTheLightSaysInEachCascade) {
  View({0, 1.5f, 0}, {0, 0, 6});
  // The splits cut the view at 3, 8 and 20, so the shadows at 2.2, 6, 14 and 40 fall into four
  // different cascades.
  asset->shadow.csSplit1 = 3, asset->shadow.csSplit2 = 8, asset->shadow.csSplit3 = 20;
  // Distance and size of one shadow in each cascade. The casters hang out of view.
  const Vector2 shadows[] = {{2.2f, 0.6f}, {6, 1.5f}, {14, 4}, {40, 20}};
  // At height 60 and x = -60, a slab throws its shadow 60 along x, which centres it on x = 0.
  for (const auto [z, size] : shadows) AddSlab({-60, 60, z}, size);

  using enum ShadowCascadesOption;
  for (const auto& [cascades, isSoft] :
       {std::pair{FourCascades, false}, {FourCascades, true}, {TwoCascades, true}, {NoCascades, false}}) {
    SCOPED_TRACE(static_cast<int>(cascades));
    asset->shadow.shadowCascades = cascades;
    asset->shadow.isSupportSoftShadow = isSoft;
    DrawFrame();
    for (const auto [z, size] : shadows) {
      EXPECT_TRUE(Shows({0, 0, z}, kShade)) << z;
      // A slab reaches 0.5 of its size from the centre. Probing at 0.8 leaves room for a soft
      // edge: for size 1.5 the edge is near 0.75 and the probe at 1.2.
      EXPECT_TRUE(Shows({size * 0.8f, 0, z}, kLit)) << z;
      EXPECT_TRUE(Shows({-size * 0.8f, 0, z}, kLit)) << z;
    }
  }
  asset->shadow.shadowDistance = 10;
  DrawFrame();
  // The loop has just found this same spot shaded, so only the shorter distance can have lit it.
  EXPECT_TRUE(Shows({0, 0, 40}, kLit)) << "beyond the shadow distance";
}

TEST_F(Shadows, LitGroundDoesNotShadeItself) {
  for (const auto resolution : {ShadowmapResolution::Resolution2048, ShadowmapResolution::Resolution1024}) {
    View({0, 2, 0}, {0, 0, 2});
    asset->shadow.shadowmapResolution = resolution;
    asset->shadow.isSupportSoftShadow = true;
    DrawFrame();
    // Lit ground comes out at 0.907 * 255, about 231, and full shade at 51. The limit of 225
    // forgives rounding but catches faint stripes of self-shadowing.
    EXPECT_EQ(std::ranges::count_if(frame.pixels, [](Color32 pixel) { return pixel.r < 225; }), 0);
  }
}

TEST_F(Shadows, EachSwitchTakesThemAway) {
  // Height 2 at x = -2 puts the shadow on the origin, which is the point that Shows({}) probes.
  MeshRenderer& caster = AddSlab({-2, 2, 0}, 2);
  // The type of `off` is taken from `value` alone, so a plain 0 or false converts to it. The first
  // swap stores the old value in `off` and the second puts it back, so each switch is tested
  // against a scene that is otherwise shaded.
  const auto expectLitWith = [&](const char* why, auto& value, std::remove_reference_t<decltype(value)> off) {
    DrawFrame();
    ASSERT_TRUE(Shows({}, kShade)) << "before " << why;
    std::swap(value, off);
    DrawFrame();
    EXPECT_TRUE(Shows({}, kLit)) << why;
    std::swap(value, off);
  };
  expectLitWith("setting", asset->shadow.isSupportShadow, false);
  expectLitWith("light", sun.shadows, LightShadows::None);
  expectLitWith("strength", sun.shadowStrength, 0);
  expectLitWith("caster's layers", caster.renderingLayerMask, RenderingLayerMask::Default);
  expectLitWith("casting mode", caster.shadowCastingMode, ShadowCastingMode::Off);
  expectLitWith("receiver", ground.receiveShadows, false);

  caster.shadowCastingMode = ShadowCastingMode::ShadowsOnly;
  DrawFrame();
  EXPECT_TRUE(Shows({}, kShade));
  // The line of sight through the unseen slab meets the ground at {-3, 0, 4}, well outside the
  // shadow.
  EXPECT_TRUE(Shows({-2, 2, 0}, kLit));
}

TEST_F(Shadows, InScreenSpaceTheyDarkenAnySurfaceAndKeepItsDepth) {
  // Unlit ground takes no light from the sun, so the darkening must come from the screen-space
  // pass.
  ground.SetSharedMaterial(Unlit(Color::White()));
  AddSlab({-2, 2, 0}, 2);
  // Blended boxes below and above the ground show whether its depth is still there after that
  // pass.
  AddBox({3, -3, 3}, Vector3::One(), Blended(Color::Blue()));
  AddBox({3, 1, -3}, Vector3::One(), Blended(Color::Green()));
  asset->shadow.useScreenShadow = true;
  DrawFrame();
  EXPECT_TRUE(Shows({}, Grey(0.5f)));
  EXPECT_TRUE(Shows({3, -3, 3}, Color::White())) << "hidden under the ground";
  EXPECT_TRUE(Shows({3, 1, -3}, Color::Green()));
}

// A projector 5 above the ground, turned to look straight down. In orthographic mode it covers 2
// units to each side of the origin.
class Projectors : public SceneTest {
 protected:
  Projectors() {
    projector.GetTransform().SetPosition({0, 5, 0});
    projector.GetTransform().SetEulerAngles({90, 0, 0});
    projector.orthographicSize = 2;
    projector.farClipPlane = 1000;
  }

  static void Register(IFeature& feature, CameraTagFlag cameras, std::initializer_list<PassEvent> events) {
    for (const PassEvent event : events) Features::Instance().AddFeature(&feature, cameras, event, true, nullptr, true);
  }

  Projector& projector = *New<SceneObject>("Projector")->AddComponent<Projector>();
  MeshRenderer& ground = AddGround(Unlit(Color::White()), RenderingLayerMask::ShadowReceive);
};

TEST_F(Projectors, APictureLandsTheRightWayRoundInsideTheFrustum) {
  Picture picture = Picture::Filled(2, 2, ToColor32(Color::Blue()));
  // Pixel 1 is the right one of the first row. That row is the bottom of the picture, and the
  // projector's up direction is +z, so red belongs at positive x and negative z.
  picture.pixels[1] = ToColor32(Color::Red());
  projector.material = New<Material>(Shader::Find("Quorvel/Projector"));
  projector.material->SetMainTexture(New<Texture2D>(picture));
  // Without blending between texels, a probe one unit from the centre reads one pure colour.
  projector.material->MainTexture()->filterMode = FilterMode::Point;
  Projection projection;
  Register(projection, CameraTagFlag::MainCamera, {PassEvent::AfterRenderingOpaques});

  for (const bool orthographic : {true, false}) {
    projector.orthographic = orthographic;
    projection.SetProjector(&projector);
    DrawFrame();
    EXPECT_TRUE(Shows({1, 0, -1}, Color::Red())) << orthographic;
    EXPECT_TRUE(Shows({-1, 0, -1}, Color::Blue())) << orthographic;
    EXPECT_TRUE(Shows({1, 0, 1}, Color::Blue())) << orthographic;
    EXPECT_TRUE(Shows({3.5f, 0, 0}, Color::White())) << orthographic;
  }
  // This is a bit mask that covers the ground, which then keeps its white where red was before.
  projector.ignoreLayers = 1;
  DrawFrame();
  EXPECT_TRUE(Shows({1, 0, -1}, Color::White()));
}

TEST_F(Projectors, AShadowGoesFromMarkedCastersToMarkedReceivers) {
  projector.orthographic = true;
  projector.material = New<Material>(Shader::Find("Quorvel/ProjectorShadowReceiver"));
  AddBox({1, 2, 1}, Vector3::One(), Unlit(Color::Green()), RenderingLayerMask::ShadowCaster);
  // This box lacks the caster bit and is put on the UI3D layer instead, so isInUI decides which of
  // the two boxes throws the shadow.
  MeshRenderer& model = AddBox({-1, 2, 1}, Vector3::One(), Blended(Color::Green()));
  model.GetObject().SetLayer(RGameLayers::UI3D());
  QZShadowProject shadow;
  shadow.SetProjector(&projector, New<Material>(Shader::Find("Quorvel/ProjectorShadowCaster")), RtDimensionSize::Full);
  using enum PassEvent;
  Register(shadow, CameraTagFlag::MainCamera,
           {BeforeEarlyDrawPass, AfterRenderingOpaques, BeforeRenderingTransparents});

  for (const bool isInUI : {false, true}) {
    shadow.isInUI = isInUI;
    DrawFrame();
    EXPECT_TRUE(Shows({1, 0, 1}, Grey(isInUI ? 1 : 0.5f)));
    EXPECT_TRUE(Shows({-1, 0, 1}, Grey(isInUI ? 0.5f : 1)));
    EXPECT_TRUE(Shows({1, 0, -1}, Color::White()));
  }
  // The loop ended with isInUI on and a shadow under the model; without its receiver bit the
  // ground must lose it.
  ground.renderingLayerMask = RenderingLayerMask::Default;
  DrawFrame();
  EXPECT_TRUE(Shows({-1, 0, 1}, Color::White()));
}

}  // namespace
}  // namespace Quorvel
