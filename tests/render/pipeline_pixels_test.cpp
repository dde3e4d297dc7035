/*
 * Draws small scenes through the whole pipeline and checks the colours that arrive in the window
 * or in a target texture. Tests place flat quads whose rectangles match window pixels, set options
 * on the pipeline asset or add features, call DrawFrame and read single pixels. Layers divide the
 * quads among cameras, so a colour tells which camera drew it and whether its image survived the
 * later ones. Device counters and texture names are used where two paths would give the same
 * picture.
 */
#include "platform/assets/embedded_files.h"
#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/render_settings.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_util.h"
#include "render/core/shader_names.h"
#include "render/core/steps/depth_map.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"
#include "tests/render/pipeline_test.h"

namespace Quorvel {
namespace {

// Covers the 64 by 64 window exactly, so a quad of this size fills the picture.
constexpr Rect kWhole{0, 0, 64, 64};

class PipelinePixels : public PipelineTest {
 protected:
  PipelinePixels() {
    // Limits the main camera to layer 0, which leaves layers 4 and 5 to the cameras that tests add
    // later. The member is initialised before this body, so it can be used here.
    main.cullingMask = 1;
    // Without black ambient light, lit surfaces would not match the exact colours expected.
    RenderSettings::Current().ambientSkyColor = Color::Black();
  }

  // Uses a blended material because the interface camera draws no opaque surfaces.
  static void AddQuadOnLayer(int layer, Rect area, Color color) {
    AddQuad(area, 0, Blended(color)).GetObject().SetLayer(layer);
  }

  Camera& main = AddPixelCamera();
};

TEST_F(PipelinePixels, EveryPassOfEveryBuiltInShaderCompilesWithAndWithoutItsKeywords) {
  int passes = 0;
  for (const EmbeddedEntry& file : EmbeddedFiles()) {
    Shader* shader = Shader::Find(ShaderSource::DeclaredName(file.text));
    // Files that yield no shader are skipped by the null test. Each pass is built twice, once with
    // no keywords and once with all of its keywords together.
    for (int pass = 0; shader && pass < shader->PassCount(); ++pass, ++passes) {
      EXPECT_TRUE(shader->Program(pass, {}) && shader->Program(pass, shader->Pass(pass).keywords)) << file.name;
    }
  }
  // Keeps the test from passing when no shader is found and the loops do nothing.
  EXPECT_GE(passes, 17);
}

TEST_F(PipelinePixels, SurfacesTakeTheMainLightNearLightsAndAmbientLight) {
  AddQuad(kWhole, 0, Lit(Color::White()));
  // Sits 5 units in front of the centre of pixel (8, 8). That is half the range, so the falloff is
  // (1 - 0.5 * 0.5) squared, or 0.75 * 0.75. Pixel (56, 56) lies out of reach.
  Light& point = AddLight(LightType::Point, Color::Green(), {8.5f, 8.5f, -5});
  AddLight(LightType::Directional, Color::Red()).GetTransform().SetEulerAngles({60, 0, 0});
  RenderSettings::Current().ambientSkyColor = {0, 0, 0.25f};
  DrawFrame();
  EXPECT_TRUE(PixelIs(56, 56, {0.5f, 0, 0.25f})) << "the cosine of 60 degrees";
  EXPECT_TRUE(PixelIs(8, 8, {0.5f, 0.75f * 0.75f, 0.25f})) << "at half the range";

  // Clears the bit of layer 0, where the quad lies, so the point light no longer touches it.
  point.cullingMask = ~1;
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, {0.5f, 0, 0.25f}));

  // The mask is opened again so that the low shader quality alone can explain the missing green.
  point.cullingMask = -1;
  asset->quality.shaderQuality = ShaderQuality::Low;
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, {0.5f, 0, 0.25f})) << "the low pass has no additional lights";
}

TEST_F(PipelinePixels, LightmapsAndFogApplyPerRenderer) {
  RenderSettings& scene = RenderSettings::Current();
  // 64 of 255 is about a quarter, and the surface shows 0.5, so the stored value counts double.
  scene.lightmaps = {New<Texture2D>(Picture::Filled(1, 1, {0, 64, 0}))};
  scene.fog = true;
  scene.fogMode = FogMode::Linear;
  scene.fogColor = Color::Blue();
  scene.fogStartDistance = 10;
  scene.fogEndDistance = 50;
  Material* shared = Lit(Color::White());
  AddQuad({0, 0, 16, 64}, 0, shared).lightmapIndex = 0;
  // The list holds one lightmap, so index 7 is out of range and must give black rather than fail
  // or borrow the first map.
  AddQuad({16, 0, 16, 64}, 0, shared).lightmapIndex = 7;
  // The camera stands 10 units before z = 0. This quad is thus 30 away, halfway between 10 and 50,
  // and half fogged, while the quads at z = 0 lie just where the fog begins.
  AddQuad({32, 0, 16, 64}, 20, shared);
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 32, {0, 0.5f, 0}));
  EXPECT_TRUE(PixelIs(24, 32, Color::Black()));
  EXPECT_TRUE(PixelIs(40, 32, {0, 0, 0.5f}));
}

TEST_F(PipelinePixels, TheDepthPassAndTheMiddleLevelLeaveThePictureAsItIs) {
  Material* cutOut = Unlit(Color::Red());
  auto* rightHalf = New<Texture2D>(2, 1, PixelFormat::Alpha8);
  // Only the right texel is made opaque, so the left half of the front quad is cut away and the
  // green quad behind shows through.
  rightHalf->SetPixel(1, 0, Color32::White());
  cutOut->SetMainTexture(rightHalf);
  cutOut->EnableKeyword("_ALPHATEST_ON");
  cutOut->SetRenderQueue(RenderQueue::AlphaTest);
  AddQuad(kWhole, 0, cutOut);
  AddQuad(kWhole, 5, Unlit(Color::Green())).renderingLayerMask = RenderingLayerMask::DefaultMidLod;

  struct Case {
    PreZSetting preZ;
    bool midLod;
    int draws;
  };
  // Two quads need two draws, and the middle level adds none. A depth pass adds one draw with
  // {true, true} and two with {true, false}, while the picture has to stay the same.
  for (const auto& [preZ, midLod, draws] :
       {Case{{false}, false, 2}, {{false}, true, 2}, {{true, true}, false, 3}, {{true, false}, true, 4}}) {
    asset->optimizeSetting->preZSetting = preZ;
    asset->optimizeSetting->useForwardMidLod = midLod;
    const int64_t before = GraphicsDevice::Current().Counters().draws;
    DrawFrame();
    EXPECT_EQ(GraphicsDevice::Current().Counters().draws - before, draws);
    EXPECT_TRUE(PixelIs(8, 32, Color::Green())) << draws;
    EXPECT_TRUE(PixelIs(56, 32, Color::Red())) << draws;
    // Global keywords last beyond the frame, so one left on would also affect the next case.
    EXPECT_FALSE(Shader::IsGlobalKeywordEnabled(ShaderKeywordStrings::OffAlphaTest));
  }
}

TEST_F(PipelinePixels, QualityLimitedRenderersVanishBelowTheirLevelExceptInTheInterface) {
  AddLaterCamera("UICamera", 5);
  const uint32_t limits[] = {RenderingLayerMask::DefaultLimitInPQ, RenderingLayerMask::DefaultLimitInGQ,
                             RenderingLayerMask::DefaultLimitInNQ};
  // Quad i carries the i-th limit and should be visible while i >= level. At level 2, for example,
  // only the third of these remains.
  for (int i = 0; i < 3; ++i) AddQuad({i * 16.f, 0, 16, 64}, 0, Unlit(Color::Red())).renderingLayerMask = limits[i];
  MeshRenderer& interface = AddQuad({48, 0, 16, 64}, 0, Blended(Color::Red()));
  interface.renderingLayerMask = limits[0];
  interface.GetObject().SetLayer(5);
  AddQuad(kWhole, -1, Unlit(Color::Blue())).GetObject().SetLayer(5);  // The interface camera draws nothing opaque.

  for (int level = 0; level <= 3; ++level) {
    asset->quality.qualityLevel = static_cast<SRPQualityLevel>(level);
    DrawFrame();
    // Index 3 is the interface quad. Since 3 >= level holds throughout, it is expected at each
    // level although it carries the strictest limit.
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(PixelIs(i * 16 + 8, 32, i >= level ? Color::Red() : Color::Black())) << level;
  }
}

TEST_F(PipelinePixels, AReducedResolutionCoarsensTheSceneButNotTheInterfaceAndFollowsAResize) {
  asset->quality.mainCameraResolution = RtDimensionSize::Percent50;
  AddLaterCamera("UICamera", 5);
  AddQuad({0, 0, 32, 32}, 0, Unlit(Color::Red()));
  AddQuadOnLayer(5, {0, 32, 32, 32}, Color::Green());
  DrawFrame();
  EXPECT_EQ(Cameras::MainCameraWidth(), 32);
  EXPECT_TRUE(PixelIs(8, 8, Color::Red()));
  // Pixel 32 has its centre at 32.5, which is 16.25 in the half-size image. That lies a quarter of
  // the way from the black texel's centre at 16.5 to the red one's at 15.5, hence 0.25 red.
  EXPECT_TRUE(PixelIs(32, 8, {0.25f, 0, 0})) << "an edge stretched from half the size";
  EXPECT_TRUE(PixelIs(31, 48, Color::Green()));
  // The interface edge stays sharp between pixels 31 and 32, because that camera draws at full
  // size.
  EXPECT_TRUE(PixelIs(32, 48, Color::Black()));

  // The view keeps its extent, so the edge at 32 moves to pixel 64. A target kept at the old size
  // would show up here.
  window->Resize(128, 128);
  DrawFrame();
  EXPECT_TRUE(PixelIs(60, 60, Color::Red()));
  EXPECT_TRUE(PixelIs(68, 60, Color::Black()));
}

TEST_F(PipelinePixels, ThreeCamerasShareOneIntermediateTextureUntilTheirSizesDiffer) {
  AddLaterCamera("UISceneCamera", 4);
  AddLaterCamera("UICamera", 5);
  AddQuad(kWhole, 0, Unlit(Color::Red()));
  AddQuadOnLayer(4, {16, 0, 48, 64}, Color::Green());
  AddQuadOnLayer(5, {40, 0, 24, 64}, {0, 0, 1, 0.5f});
  std::vector<std::string> targets;
  TestFeature watcher;
  // Records the name of the texture being drawn into, once per camera, because the final picture
  // alone could not tell whether the cameras share it.
  watcher.onPass = [&](PassEvent, PipelineContext&) {
    targets.push_back(RenderTarget::Instance()->GetActiveColorRT().texture->Name());
  };
  watcher.Add(PassEvent::BeforeRenderingTransparents,
              CameraTagFlag::MainCamera | CameraTagFlag::UISceneCamera | CameraTagFlag::UICamera);
  TestFeature lastOneAsks;
  lastOneAsks.needs = AttributeFlag::Intermediate;
  // Registered for the last camera alone, yet the first must already draw into the intermediate,
  // since its image has to be there for the last one to draw over.
  lastOneAsks.Add(PassEvent::BeforeEarlyDrawPass, CameraTagFlag::UICamera);

  // At full size all three cameras share one texture. At 50 percent the first two still do, but
  // the interface stays at full size and needs a second.
  for (const auto& [resolution, last] :
       {std::pair{RtDimensionSize::Full, "IntermediateColor1"}, {RtDimensionSize::Percent50, "IntermediateColor2"}}) {
    asset->quality.mainCameraResolution = resolution;
    targets.clear();
    DrawFrame();
    EXPECT_THAT(targets, testing::ElementsAre("IntermediateColor1", "IntermediateColor1", last));
    EXPECT_TRUE(PixelIs(8, 32, Color::Red()));
    EXPECT_TRUE(PixelIs(28, 32, Color::Green()));
    // Half-transparent blue over green gives equal halves of both.
    EXPECT_TRUE(PixelIs(56, 32, {0, 0.5f, 0.5f}));
  }
}

TEST_F(PipelinePixels, AnIntermediateImageIsCopiedOnceAndIntoItsOwnCamerasRectangle) {
  Cameras::SetMainCameraScale(0.5f);
  main.backgroundColor = Color::Red();
  // Covers the upper right quarter, from pixel 32 on, and so shows both which rectangle the copy
  // uses and whether it is repeated.
  AddLaterCamera("Untagged", 4).rect = {0.5f, 0.5f, 0.5f, 0.5f};
  AddLaterCamera("UICamera", 5);
  AddQuadOnLayer(4, kWhole, Color::Green());
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Red())) << "not squeezed into the next camera's rectangle";
  EXPECT_TRUE(PixelIs(48, 48, Color::Green())) << "not covered by a second copy";
}

TEST_F(PipelinePixels, ACameraWithATargetTextureGetsItsImageThoughALaterOneNeedsAnIntermediate) {
  Cameras::SetMainCameraScale(0.5f);
  // The main camera clears no colour, so green in the window would mean that the portrait's image
  // had leaked into it.
  main.clearFlags = CameraClearFlags::Depth;
  Camera& portrait = AddPixelCamera("Untagged");
  portrait.backgroundColor = Color::Green();
  portrait.targetTexture = New<RenderTexture>(RenderTextureDescriptor{16, 16});
  DrawFrame();
  EXPECT_TRUE(HasPixel(portrait.targetTexture->ReadPixels(), 8, 8, Color::Green()));
  EXPECT_TRUE(PixelIs(32, 32, Color::Black()));
}

TEST_F(PipelinePixels, ALaterDepthOnlyCameraOverItsOwnTextureKeepsWhatItDrewBefore) {
  // Cameras with textures of their own come first; this one makes the next one not the frame's first.
  AddPixelCamera("Untagged").targetTexture = New<RenderTexture>(RenderTextureDescriptor{16, 16});
  Camera& portrait = AddLaterCamera("Untagged", 4);
  portrait.backgroundColor = Color::Red();
  portrait.targetTexture = New<RenderTexture>(RenderTextureDescriptor{16, 16});
  MeshRenderer& quad = AddQuad({-100, -100, 300, 300}, 0, Unlit(Color::Green()));
  quad.GetObject().SetLayer(4);
  DrawFrame();
  // With the quad hidden nothing is drawn in the second frame. Green can then only be left from
  // the first, and red would mean that the colour had been cleared.
  quad.GetObject().SetActive(false);
  DrawFrame();
  EXPECT_TRUE(HasPixel(portrait.targetTexture->ReadPixels(), 8, 8, Color::Green())) << "cleared for a new target";
}

TEST_F(PipelinePixels, ATargetPushedBeforeTheLastCamerasOwnIsNotCopiedToTheScreen) {
  Cameras::SetMainCameraScale(0.5f);
  main.backgroundColor = Color::Red();
  AddLaterCamera("UICamera", 5);
  auto* own = New<RenderTexture>(RenderTextureDescriptor{8, 8});
  TestFeature feature;
  // Draws to another target and returns from it before the last camera has set up its own, while
  // the main camera's red image still waits in the intermediate. The window must show that red and
  // not the blue of the pushed texture.
  feature.onPass = [&](PassEvent, PipelineContext& context) {
    RenderTarget::Instance()->PushColorRt(
        context, own, {RenderBufferType::Color, RenderBufferActionType::Load_Store, ClearFlag::All, Color::Blue()});
    RenderTarget::Instance()->Pop(context);
  };
  feature.Add(PassEvent::BeforeEarlyDrawPass, CameraTagFlag::UICamera);
  DrawFrame();
  EXPECT_TRUE(HasPixel(own->ReadPixels(), 4, 4, Color::Blue()));
  EXPECT_TRUE(PixelIs(32, 32, Color::Red()));
}

TEST_F(PipelinePixels, AFeatureMaySwapTheIntermediateOrSupplyItsOwn) {
  TestFeature feature;
  feature.needs = AttributeFlag::Intermediate;
  feature.onPass = [&](PassEvent, PipelineContext& context) {
    // Swaps twice in one pass. The second colour must win, and the count of 2 shows that the swaps
    // reuse a pair of textures instead of taking a new one each time.
    for (const Color color : {Color::Green(), Color::Blue()}) {
      RenderTarget::Instance()->NextIntermediateColorRT(
          context, {RenderBufferType::Color, RenderBufferActionType::Load_Store, ClearFlag::All, color});
    }
  };
  feature.Add(PassEvent::AfterRenderingTransparents);
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::Blue()));
  EXPECT_EQ(RenderTextures::GetTotalRtCount(), 2);

  auto* own = New<RenderTexture>(RenderTextureDescriptor{8, 8});
  // The override takes effect through the OverrideIntermediate flag set below. The camera then
  // draws into this 8 by 8 texture, which is stretched over the window at the end.
  RenderTarget::Instance()->SetOverrideIntermediate(own);
  feature.needs = AttributeFlag::Intermediate | AttributeFlag::OverrideIntermediate;
  feature.onPass = nullptr;
  main.backgroundColor = Color::Red();
  DrawFrame();
  EXPECT_TRUE(HasPixel(own->ReadPixels(), 4, 4, Color::Red()));
  EXPECT_TRUE(PixelIs(32, 32, Color::Red()));
}

TEST_F(PipelinePixels, EveryRoadGivesADepthTextureUpToTheLastRowAndColumn) {
  // The awkward size leaves a partial group at the right and top edges, which is why the pixels at
  // column 69 and row 39 are read.
  window->Resize(70, 40);  // No multiple of the kernel's group size.
  // With the near plane at 0 and the camera 10 before z = 0, depth runs evenly: the quad at 15
  // gives 25 / 100 = 0.25 and the one at 65 gives 0.75.
  main.nearClipPlane = 0;
  AddQuad({-100, 32, 300, 100}, 15, Unlit(Color::Red()));
  AddQuad({-100, -100, 300, 300}, 65, Unlit(Color::Green()));
  // Blended surfaces must stay out of the depth texture, or the lower part would read 0.5.
  AddQuad({-100, -100, 300, 300}, 40, Blended(Color::Blue()));
  auto* copy = New<RenderTexture>(RenderTextureDescriptor{70, 40});
  TestFeature reader;
  reader.onPass = [&](PassEvent, PipelineContext& context) {
    EXPECT_TRUE(Shader::Globals().GetTexture(DepthMap::kCameraDepthTexture));
    const PooledCommandList commands("ReadDepth");
    commands->Blit(DepthMap::GetDepthmapIdentifier(context), copy);
    context.context->Execute(*commands);
    // The copy above leaves another target bound, so the camera's own must be put back before the
    // frame goes on.
    RenderTarget::Instance()->RevertRenderTarget(context);
  };
  reader.Add(PassEvent::AfterRenderingTransparents);

  struct Case {
    const char* why;
    AttributeFlag needs;
    int32_t gpuDriven;
    bool compute;
    int dispatches;
  };
  // All four roads must yield the same depths and picture. The dispatch count is what tells the
  // compute kernel from the others.
  for (const Case& road : {Case{"kernel", AttributeFlag::DepthMap, GPUDrivenFlag::GenDepthMap, true, 1},
                           {"no compute", AttributeFlag::DepthMap, GPUDrivenFlag::GenDepthMap, false, 0},
                           {"kernel not asked for", AttributeFlag::DepthMap, 0, true, 0},
                           {"own pass", AttributeFlag::ExpensivePreDepthMap, GPUDrivenFlag::GenDepthMap, true, 0}}) {
    GraphicsDevice& device = GraphicsDevice::Current();
    DeviceCapabilities capabilities = device.Capabilities();
    // Set in each case, because a restriction stays on the device for the following ones.
    capabilities.compute = road.compute;
    device.Restrict(capabilities);
    reader.needs = road.needs;
    asset->gpuDrivenFlag = road.gpuDriven;
    const int64_t before = device.Counters().dispatches;
    DrawFrame();
    EXPECT_EQ(device.Counters().dispatches - before, road.dispatches) << road.why;
    const Picture depths = copy->ReadPixels();
    EXPECT_TRUE(HasPixel(depths, 69, 39, {0.25f, 0, 0})) << road.why;
    EXPECT_TRUE(HasPixel(depths, 69, 0, {0.75f, 0, 0})) << road.why;
    EXPECT_TRUE(PixelIs(8, 36, Color::Red())) << road.why;
    EXPECT_TRUE(PixelIs(8, 4, Color::Blue())) << road.why;
  }
}

TEST_F(PipelinePixels, OverrideMaterialsReplaceWhatEachPassDraws) {
  // Both quads start out red, so any red left over would mean that a pass ignored its override.
  // The first override serves the opaque quad, the overdraw material the blended one.
  AddQuad({0, 0, 32, 64}, 0, Unlit(Color::Red()));
  AddQuad({32, 0, 32, 64}, 0, Blended(Color::Red()));
  AllowLog("[RenderPipelineUtil]");
  RenderPipelineUtil::SetOverrideMaterial(Unlit(Color::Green()), nullptr);
  RenderPipelineUtil::SetOverdrawMaterial(Unlit(Color::Blue()));
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Green()));
  EXPECT_TRUE(PixelIs(56, 8, Color::Blue()));
}

TEST_F(PipelinePixels, AStoppedEngineShowsBlackAndARestartDrawsAgainWithTheFirstAsset) {
  main.backgroundColor = Color::Red();
  Graphics::SetPipelineAsset(New<QuorvelRenderPipelineAsset>());
  DrawFrame();
  QuorvelEngine::DisposeEngine();
  EXPECT_EQ(CountLog("[QuorvelRenderPipeline] Dispose"), 1);
  // Stopping the engine goes back to the first asset, not the one put in its place above.
  EXPECT_EQ(asset, QuorvelEngine::GetPipelineAsset());
  // Red from the earlier frame must not linger: a stopped engine has to present black.
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Black()));
  QuorvelEngine::StartUpEngine();
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Red()));
}

}  // namespace
}  // namespace Quorvel
