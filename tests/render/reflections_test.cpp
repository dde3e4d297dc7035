/*
 * Draws a lake with planar mirrors through the forward pipeline and reads pixels back by world
 * position. The fixture builds water, mirrors and two marked boxes; a test then changes the scene
 * or a setting, calls DrawFrame and probes the new frame with Shows. A probe below the surface
 * looks where a reflection would seem to lie.
 */
#include "platform/graphics/device/device.h"
#include "render/features/reflections/planar_reflections.h"
#include "tests/render/scene_test.h"

namespace Quorvel {
namespace {

/// Still water at height 1 that mirrors everything, under a blue sky, with a red box above it and a green one below.
class Reflections : public SceneTest {
 protected:
  Reflections() {
    View({0, 6, -8}, {0, 1, 0});
    water->SetFloat("_Reflectivity", 1);
    water->SetFloat("_WaveStrength", 0);
    water->SetColor("_SkyColor", Color::Blue());
    camera.backgroundColor = Color::Blue();
    setting.useReflectionTex = true;
    mirrors.planars = {&lake.GetObject()};
    AddBox({2, 3, 0}, Vector3::One(), Unlit(Color::Red()), RenderingLayerMask::Reflection);
    AddBox({-2, -0.5f, 0}, Vector3::One(), Unlit(Color::Green()), RenderingLayerMask::Reflection);
  }

  // The red box at height 3, mirrored in the surface at height 1: 2 * 1 - 3 = -1.
  static constexpr Vector3 kMirrorImage{2, -1, 0};

  Material* water = New<Material>(Shader::Find("Quorvel/Water"));
  MeshRenderer& lake = AddBox({0, 1, 0}, {30, 0.001f, 30}, water);
  SRPSceneReflectionSetting& setting = Allow<SRPSceneReflectionSetting>();
  SRPScenePlanarReflections& mirrors = *New<SceneObject>("Mirrors")->AddComponent<SRPScenePlanarReflections>();
};

TEST_F(Reflections, AreMirroredAndClippedAtTheSurface) {
  AddBox({0, 3, 0}, Vector3::One(), Unlit(Color::Red()));
  // Seen from below, so its front faces show only if culling is turned round.
  AddQuad({3.5f, 2, 1, 1}, 0, Unlit(Color::Red())).renderingLayerMask |= RenderingLayerMask::Reflection;
  DrawFrame();
  EXPECT_TRUE(Shows(kMirrorImage, Color::Red()));
  EXPECT_TRUE(Shows({4, -0.5f, 0}, Color::Red()));
  EXPECT_TRUE(Shows({4, 2.5f, 0}, Color::Red())) << "the camera's own culling is back";
  // The green box at -0.5 would be mirrored to 2 + 0.5 = 2.5 if it were not clipped.
  EXPECT_TRUE(Shows({-2, 2.5f, 0}, Color::Blue())) << "what lies under water";
  EXPECT_TRUE(Shows({0, -1, 0}, Color::Blue())) << "what is not marked";
}

TEST_F(Reflections, ComeBackWhenEnabledAgainAndReleaseEachTextureOnce) {
  DrawFrame();
  const Ref<Texture> sky = Shader::Globals().GetTexture("_SkyReflectionTexture");
  const RenderTextureDescriptor skyKind = Cast<RenderTexture>(sky.Get())->Descriptor();
  mirrors.SetEnabled(false);
  EXPECT_EQ(lake.SharedMaterial(), water);
  // Switched off, the mirrors have given their sky texture back, so a request of the same kind
  // gets that very texture, and the test now holds it.
  RenderTexture* taken = RenderTexture::GetTemporary(skyKind);
  ASSERT_EQ(sky, taken);
  DrawFrame();
  EXPECT_TRUE(Shows(kMirrorImage, Color::Blue()));

  mirrors.SetEnabled(true);
  DrawFrame();
  EXPECT_TRUE(Shows(kMirrorImage, Color::Red()));
  EXPECT_NE(Shader::Globals().GetTexture("_SkyReflectionTexture"), taken);
  // A texture released twice could be handed out again here, while the test still holds it.
  EXPECT_NE(RenderTexture::GetTemporary(skyKind), taken);
}

TEST_F(Reflections, AMirrorOutOfViewCostsNoDraws) {
  View({0, 6, -40}, {0, 6, -50});
  // The lake ends at z = -15, behind the camera. This box is in view and marked, so a mirror pass
  // would draw it a second time.
  AddBox({0, 3, -60}, Vector3::One(), Unlit(Color::Red()), RenderingLayerMask::Reflection);
  const int64_t before = GraphicsDevice::Current().Counters().draws;
  DrawFrame();
  EXPECT_EQ(GraphicsDevice::Current().Counters().draws - before, 1);
}

TEST_F(Reflections, RefractionShowsTheBedAndDepthFadesTheShore) {
  water->SetFloat("_Reflectivity", 0);
  water->SetMainColor(Color::Clear());
  setting.useRefractionTex = true;
  DrawFrame();
  EXPECT_TRUE(Shows({-2, -0.5f, 0}, Color::Green(), 16));

  water->SetFloat("_Reflectivity", 1);
  water->EnableKeyword("ENABLE_DEPTH");
  setting.useDepthTex = true;
  setting.MarkDirty();
  // Its top is at 0.98, only 0.02 under water, while the other green box lies a full unit down.
  AddBox({0, 0.48f, -2}, Vector3::One(), Unlit(Color::Green()));
  DrawFrame();
  DrawFrame();
  EXPECT_TRUE(Shows({0, 1, -2}, Color::Green(), 16));
  EXPECT_TRUE(Shows({-2, -0.5f, 0}, Color::Blue()));
}

}  // namespace
}  // namespace Quorvel
