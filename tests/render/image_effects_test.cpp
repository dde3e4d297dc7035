/*
 * Draws small scenes through the pipeline and reads pixels back to check bloom, the combining
 * pass, blur, height fog, ambient occlusion and configurable passes. The bloom tests put a Volume
 * with its own profile on an object and look at pixels just outside a white square, where only
 * glow can bring light. Others probe from inside a pass, count draw calls or compare the colours
 * of known world points. Some effects need permission as well as values: a flag on the asset for
 * bloom, an allowed setting for fog.
 */
#include "platform/graphics/device/device.h"
#include "render/features/blur.h"
#include "render/features/height_fog.h"
#include "render/features/scriptable_passes.h"
#include "render/features/ssao.h"
#include "render/post/uber_post.h"
#include "render/post/volume_components.h"
#include "tests/render/scene_test.h"

namespace Quorvel {
namespace {

Bloom& AddBloom(SceneObject& object, float intensity) {
  auto* bloom = New<Bloom>();
  bloom->intensity.Override(intensity);
  Volume& volume = *object.AddComponent<Volume>();
  volume.sharedProfile = New<VolumeProfile>();
  volume.sharedProfile->components = {bloom};
  return *bloom;
}

/// A white square in the middle of a black screen.
class ImageEffects : public PipelineTest {
 protected:
  ImageEffects() {
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::PostProcessingFlag::Bloom;
  }

  Color32 At(int x, int y) const { return frame.pixels[y * frame.width + x]; }

  Camera& camera = AddPixelCamera();
  MeshRenderer& square = AddQuad({24, 24, 16, 16}, 0, Unlit(Color::White()));
};

TEST_F(ImageEffects, BloomSpreadsFromWhatIsBright) {
  Bloom& bloom = AddBloom(camera.GetObject(), 2);
  bloom.tint.Override(Color::Red());
  asset->enableLimitFrameRate = false;
  DrawFrame();
  // (43, 32) lies 4 pixels past the square's last column, 39, and (32, 20) lies 4 rows short of
  // its first, 24, so the two should glow alike; (56, 32) lies 17 away and must be dimmer.
  EXPECT_GT(At(43, 32).r, At(56, 32).r);
  EXPECT_GT(At(56, 32).r, 10);
  EXPECT_EQ(At(43, 32).g, 0);
  EXPECT_NEAR(At(43, 32).r, At(32, 20).r, 4);
  EXPECT_TRUE(PixelIs(32, 32, Color::White()));

  bloom.dirtTexture.Override(&Texture2D::White());
  bloom.dirtIntensity.Override(1);
  DrawFrame();
  EXPECT_GT(At(43, 32).g, 40) << "dirt on the lens is lit by the glow, untinted";

  square.SharedMaterial()->SetMainColor(Color::Gray());
  DrawFrame();
  EXPECT_TRUE(PixelIs(43, 32, Color::Black())) << "below the threshold";
  EXPECT_TRUE(PixelIs(32, 32, Color::Gray()));

  square.SharedMaterial()->SetMainColor(Color::White());
  asset->postProcessing.scenePostProcessing = 0;
  DrawFrame();
  EXPECT_TRUE(PixelIs(43, 32, Color::Black())) << "not allowed";
}

TEST_F(ImageEffects, TheCombiningPassTakesAColourLookupAndAWaveDistortion) {
  UberData lookup{.colorLutIsActed = true, .lutParams = {1, 2, 3, 4}};
  EXPECT_TRUE(lookup.IsActive()) << "a colour lookup alone is work for the combining pass";
  // The copy keeps colorLutIsActed, so the flag for the user's lookup has to win: the second blit
  // expects _USER_COLOR_LUT on and _COLOR_LUT off.
  UberData wave = lookup;
  wave.isUserColorLut = true;
  wave.distortionIsActed = true;
  wave.distortionMode = DistortionMode::Wave;
  wave.distortionParams = {5, 6, 7, 8};
  wave.bloomDirtTexture = &Texture2D::Black();
  wave.bloomIsActed = true;
  UberData cleared = wave;
  cleared.Clear();
  EXPECT_FALSE(cleared.IsActive() || cleared.bloomDirtTexture);
  EXPECT_EQ(cleared.lutParams, lookup.lutParams) << "the inputs themselves stay";

  using Keywords = std::array<bool, 4>;
  const auto keywordsOf = [](const Material& m) {
    return Keywords{m.IsKeywordEnabled("_BLOOM"), m.IsKeywordEnabled("_COLOR_LUT"),
                    m.IsKeywordEnabled("_USER_COLOR_LUT"), m.IsKeywordEnabled("_DISTORTION_WAVE")};
  };
  std::vector<Keywords> seen;
  Vector4 lutParams, distortionParams;
  TestFeature probe;
  probe.onPass = [&](PassEvent, PipelineContext& context) {
    // Both blits go through this one shared material. The keywords are therefore read after each
    // blit, and the second reading also shows that _COLOR_LUT from the first was switched off.
    Material& material = *context.TryGetSharedMaterial(context.resources->postShaders.uber.Get());
    for (const UberData* data : {&lookup, &wave}) {
      UberPost(*data).BlitToBackBuffer(context, RenderTargetId::CameraTarget());
      seen.push_back(keywordsOf(material));
    }
    lutParams = material.GetVector("_Lut_Params");
    distortionParams = material.GetVector("_Distortion_Params");
  };
  probe.Add(PassEvent::AfterRenderingPostProcessing);
  RunFrames();
  EXPECT_EQ(seen, (std::vector{Keywords{false, true, false, false}, Keywords{true, false, true, true}}));
  EXPECT_EQ(lutParams, (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(distortionParams, (Vector4{5, 6, 7, 8}));
}

TEST_F(ImageEffects, BloomStillDrawsWithoutFloatTargets) {
  DeviceCapabilities weak = GraphicsDevice::Current().Capabilities();
  weak.compute = weak.floatTargets = weak.halfFloatTargets = false;
  GraphicsDevice::Current().Restrict(weak);
  asset->cullingSetting = New<CullingSetting>();
  asset->cullingSetting->hiz.useHiz = true;
  AddBloom(camera.GetObject(), 2);
  DrawFrame();
  EXPECT_GT(At(43, 32).r, 40);
  EXPECT_TRUE(PixelIs(32, 32, Color::White()));
}

TEST_F(ImageEffects, BloomKeepsItsOwnFrameRateButNeverAnotherCamerasGlow) {
  AddBloom(camera.GetObject(), 2);
  asset->postProcessing.bloomFrameRate = 1;
  DrawFrame();
  square.SetEnabled(false);
  DrawFrame();
  EXPECT_GT(At(43, 32).r, 40) << "the last result is kept";

  camera.cullingMask = 1;
  Camera& later = AddLaterCamera("UICamera", 5);
  // Tinted black, this bloom adds no light of its own, so the glow at (43, 32) in the next draw
  // comes from the first camera.
  AddBloom(later.GetObject(), 2).tint.Override(Color::Black());
  later.GetObject().SetLayer(5);
  AddQuad({24, 24, 16, 16}, 0, Blended(Color::White())).GetObject().SetLayer(5);
  asset->postProcessing.uiPostProcessing = PipelinePostProcessingSetting::PostProcessingFlag::Bloom;
  DrawFrame();
  EXPECT_GT(At(43, 32).r, 40) << "the later camera draws on the combined image";
  DrawFrame();
  EXPECT_TRUE(PixelIs(43, 32, Color::Black()));
  EXPECT_TRUE(PixelIs(32, 32, Color::White()));
}

TEST_F(ImageEffects, VolumesBlendByPriorityWeightLayerAndDistance) {
  SceneObject& cave = *New<SceneObject>("Cave");
  AddBloom(cave, 10).scatter.Override(7);
  Volume& local = *cave.GetComponent<Volume>();
  local.isGlobal = false, local.priority = 1, local.weight = 0.5f, local.blendDistance = 2;
  cave.GetTransform().SetLocalScale({4, 4, 4});
  AddBloom(camera.GetObject(), 2);

  VolumeStack stack;
  // The cave's cube reaches 2 units from its centre. At x = 0 its weight of 0.5 counts in full: 2
  // + (10 - 2) * 0.5 = 6. At x = 3 the point is 1 outside, and the squares are compared: 1 - 1 / 4
  // = 0.75, times 0.5 is 0.375, giving 2 + 8 * 0.375 = 5. At x = 9 it is beyond blendDistance, so
  // the camera's 2 remains.
  for (const auto& [x, intensity] : {std::pair{0.f, 6.f}, {3.f, 5.f}, {9.f, 2.f}}) {
    stack.Update({x, 0, 0}, 1);
    EXPECT_FLOAT_EQ(stack.Get<Bloom>()->intensity.Value(), intensity) << x;
  }
  EXPECT_FLOAT_EQ(stack.Get<Bloom>()->scatter.Value(), 0.7f);
  stack.Update({}, 1);
  // Scatter 7 is clamped to 1, and half of the way there from the default 0.7 is 0.85.
  EXPECT_FLOAT_EQ(stack.Get<Bloom>()->scatter.Value(), 0.85f);
  // Mask 2 is layer 1, where neither volume lies.
  stack.Update({}, 2);
  EXPECT_FALSE(stack.Get<Bloom>()->IsActive());
}

TEST_F(ImageEffects, BlurSoftensACopyAndClampsItsIterations) {
  auto* copy = New<RenderTexture>(RenderTextureDescriptor{64, 64});
  BlurNewF4 blur("MainCamera");
  blur.SetOverrideDestRt(copy, RtDimensionSize::Full);
  Features::Instance().AddFeature(&blur, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents, false,
                                  nullptr, true);
  // Counts the draws of a whole frame; the scene's share is the same each time, so a difference
  // can only come from the blur's iterations.
  const auto drawsWith = [&](int iterations) {
    blur.SetValueAll(12, iterations);
    const int64_t before = GraphicsDevice::Current().Counters().draws;
    DrawFrame();
    return GraphicsDevice::Current().Counters().draws - before;
  };

  drawsWith(2);
  const Picture soft = copy->ReadPixels();
  EXPECT_TRUE(HasPixel(soft, 40, 32, Color::Gray(), 40));
  EXPECT_TRUE(HasPixel(soft, 32, 23, Color::Gray(), 40));
  EXPECT_TRUE(PixelIs(40, 32, Color::Black())) << "the screen stays sharp";

  EXPECT_EQ(drawsWith(1000), drawsWith(10));
  // C++ leaves open which call runs first. Both run without iterations, so the copy read below is
  // sharp either way: white in column 39, black in column 40.
  EXPECT_EQ(drawsWith(-5), drawsWith(0));
  EXPECT_TRUE(HasPixel(copy->ReadPixels(), 39, 32, Color::White()));
  EXPECT_TRUE(HasPixel(copy->ReadPixels(), 40, 32, Color::Black()));
}

using SceneEffects = SceneTest;

TEST_F(SceneEffects, HeightFogLiesLowAndFarAndNeedsItsProfileEntry) {
  View({0, 5, -20}, {0, 5, 0});
  AddBox({0, 5, 0}, {4, 20, 1}, Unlit(Color::Red()));
  AddBox({1.5f, 3.5f, -16}, Vector3::One(), Unlit(Color::Red()));
  SrpMatHeightFog& fog = *New<SceneObject>("Fog")->AddComponent<SrpMatHeightFog>();
  fog.heightColor = Color::Blue();
  fog.fogRate = 0, fog.heightStart = 4, fog.heightEnd = 8, fog.depthStart = 10, fog.depthEnd = 15;
  DrawFrame();
  EXPECT_TRUE(Shows({}, Color::Red()));

  Allow<SrpMatHeightFogSetting>();
  DrawFrame();
  // The origin is below heightStart 4 and about 20 from the camera, past depthEnd 15. Height 10 is
  // above heightEnd 8, and the small box is low but only about 4 away, short of depthStart 10.
  EXPECT_TRUE(Shows({}, Color::Blue()));
  EXPECT_TRUE(Shows({0, 10, 0}, Color::Red()));
  EXPECT_TRUE(Shows({1.5f, 3.5f, -16}, Color::Red()));
  EXPECT_FALSE(Shader::IsGlobalKeywordEnabled("ENABLE_HEIGHT_FOG"));
}

TEST_F(SceneEffects, AmbientOcclusionDarkensCreasesOnly) {
  // Full white ambient light draws unoccluded white surfaces pure white, so a darker one shows
  // occlusion.
  RenderSettings::Current().ambientSkyColor = Color::White();
  AddGround(Lit(Color::White()));
  AddBox({0, 1, 1}, {4, 2, 2}, Lit(Color::White()));
  SSAO& ssao = Configure<SSAO>();
  ssao.useSSAO = true, ssao.intensity = 1, ssao.samleRadius = 1, ssao.sampleCount = 12;
  DrawFrame();
  DrawFrame();
  EXPECT_LT(ColorAt({0, 0, -0.15f}).r, 0.75f);
  EXPECT_TRUE(Shows({0, 0, -3}, Color::White()));
  EXPECT_TRUE(Shows({0, 2, 1}, Color::White()));

  ssao.useSSAO = false;
  DrawFrame();
  EXPECT_TRUE(Shows({0, 0, -0.15f}, Color::White()));
}

TEST_F(SceneEffects, ConfiguredPassesProcessTheImageAndDrawObjectsAgain) {
  auto* swap = New<Shader>();
  ASSERT_TRUE(swap->SetText(R"(#pragma shader Test/Swap
#include "fullscreen.glsl"
uniform sampler2D _Extra;
#pragma pass Forward
#ifdef FRAGMENT
void main() { outColor = texture(_MainTex, uv).grba; }
#endif
#pragma pass ShowExtra
#ifdef FRAGMENT
void main() { outColor = texture(_Extra, uv); }
#endif
)"));
  AddBox({}, Vector3::One(), Unlit(Color::Red()));
  AddBox({3, 0, 0}, Vector3::One(), Unlit(Color::Red())).GetObject().SetLayer(3);

  auto& objects = Configure<ScriptableRenderObjects>();
  objects.layer = 1 << 3;
  objects.overrideOpaqueMaterial = Unlit(Color::Blue());
  objects.overrideOpaquePassName = "";
  auto& generate = Configure<ScriptableRenderFeature>();
  auto& process = Configure<ScriptableRenderFeature>();
  process.renderType = ScriptableRenderFeature::RenderType::ProcessIRT;
  process.material = New<Material>(swap);
  DrawFrame();
  // The swizzle turns red into green and leaves blue as it is, so the second box keeps the
  // override's colour.
  EXPECT_TRUE(Shows({}, Color::Green()));
  EXPECT_TRUE(Shows({3, 0, 0}, Color::Blue()));

  objects.isRenderToRT = true, objects.renderTextureName = "_Extra", objects.MarkDirty();
  process.passName = "ShowExtra", process.MarkDirty();
  DrawFrame();
  // _Extra holds only layer 3, so the first box is missing from it.
  EXPECT_TRUE(Shows({}, Color::Black()));
  EXPECT_TRUE(Shows({3, 0, 0}, Color::Blue()));

  generate.material = process.material, generate.renderTextureName = "_Extra";
  DrawFrame();
  // The generating pass now fills _Extra with the swapped image. With the objects pass drawing
  // into a texture, the second box is red on the screen, hence green here.
  EXPECT_TRUE(Shows({3, 0, 0}, Color::Green()));
}

}  // namespace
}  // namespace Quorvel
