/*
 * Runs the render pipeline without looking at its pictures and checks its decisions: what runs and
 * in what order, which light leads, which sizes and formats are chosen, and what is freed. A test
 * changes the scene, the pipeline asset or a static service, calls RunFrames, and then reads what
 * the frame left behind in feature callbacks, shader globals, device counters or the log. Those
 * services are shared, so settings stay in force from one RunFrames to the next within a test, and
 * several tests depend on that to compare successive frames.
 */
#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/render_settings.h"
#include "render/core/cameras.h"
#include "render/core/executers.h"
#include "render/core/steps/forward_light.h"
#include "render/core/targets/render_buffer_action.h"
#include "render/core/targets/render_textures.h"
#include "render/features/features_profile.h"
#include "render/render_types.h"
#include "tests/render/pipeline_test.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/script_test.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

// Reaches the pipeline through the asset's renderFeatures list instead of by registering itself.
// The string from FeatureTypeName is what a profile component must carry in typeFeatureFullName to
// switch it on.
class ConfiguredFeature : public BaseScriptableRender {
  ENGINE_OBJECT(ConfiguredFeature, BaseScriptableRender);

 public:
  std::string_view FeatureTypeName() const override { return "Quorvel.ConfiguredFeature"; }
  void Execute(PassEvent, PipelineContext&) override {
    isDirty = false;
    ++runs;
  }

  int runs = 0;
};

/// The pipeline on the null device.
class Pipeline : public ScriptTest {
 protected:
  // Default member initialisers run before this body, so the main camera already exists when the
  // engine is told that the program has loaded.
  Pipeline() { QuorvelEngine::OnProgramLoaded(); }

  // Dereferences the engine's asset, so it may be used only while the engine has one.
  static QuorvelRenderPipelineAsset& Settings() { return *QuorvelEngine::GetPipelineAsset(); }

  // Places the light at a fixed point. Tests that need another direction or distance move the
  // returned light afterwards.
  static Light& AddLight(LightType type, float intensity) {
    Light& light = *New<SceneObject>()->AddComponent<Light>();
    light.type = type;
    light.intensity = intensity;
    light.GetTransform().SetPosition({100, 100, 0});
    return light;
  }

  static SrpFeaturesComponent* Component(std::string name, bool active) {
    auto* component = New<SrpFeaturesComponent>();
    component->typeFeatureFullName = std::move(name);
    component->active = active;
    return component;
  }

  Camera& main = PixelTest::AddPixelCamera();
  TestFeature feature;
};

// The trace mixes digits for process steps with letters for pass events, 'a' being event 0. The
// main camera gives "12abcd3" and the interface camera "12acd3", because event 1 is not run for
// the latter.
TEST_F(Pipeline, RunsPhasesAndPassEventsInOrderForEachCamerasRole) {
  PixelTest::AddPixelCamera("UICamera").depth = 1;
  std::string trace;
  struct Executer : IExecute {
    void Execute(ProcessStep step, PipelineContext&) override { *trace += std::to_string(static_cast<int>(step)); }
    std::string* trace;
  } executer;
  executer.trace = &trace;
  Executers::Instance().AddExecuter(executer, true);
  // The expected message has to be announced before the call that logs it. The second registration
  // must also have no effect, or the digits in the trace would be doubled.
  ExpectLog("不允许重复添加Executer");
  Executers::Instance().AddExecuter(executer, true);
  feature.onPass = [&](PassEvent passEvent, PipelineContext&) {
    trace += static_cast<char>('a' + static_cast<int>(passEvent));
  };
  // Registers from the last event to the first, so the rising letters in the trace can only come
  // from the pipeline's own ordering.
  for (int passEvent = 3; passEvent >= 0; --passEvent)
    feature.Add(static_cast<PassEvent>(passEvent), CameraTagFlag::MainCamera | CameraTagFlag::UICamera);

  RunFrames();
  // Dropping the asset before the comparison puts any step that this triggers into the trace as
  // well.
  Graphics::SetPipelineAsset(nullptr);
  EXPECT_EQ(trace,
            "0"
            "12abcd3"
            "12acd3"
            "4"
            "5");
}

// The flags are bit sets. HDR gives the main camera 32, and the interface camera's need gives 9.
// While the main camera renders, the union is 32 | 9 = 41 with 9 still to come; for the last
// camera the union is its own 9 and nothing follows.
TEST_F(Pipeline, EachCameraSeesItsOwnNeedsAndThoseOfTheLaterOnes) {
  PixelTest::AddPixelCamera("UICamera").depth = 1;
  TestFeature interface;
  interface.needs = AttributeFlag::IncludeTransparentDepthMap;
  interface.Add(PassEvent::BeforeEarlyDrawPass, CameraTagFlag::UICamera);
  feature.needs = AttributeFlag::HDR;
  feature.Add(PassEvent::BeforeEarlyDrawPass);
  std::vector<std::array<int, 3>> seen;
  // Both features share one callback, and each is registered for a different camera, so the list
  // gains one row per camera in rendering order.
  feature.onPass = interface.onPass = [&](PassEvent, PipelineContext& c) {
    seen.push_back({int(c.curCameraAtrributeFlag), int(c.camerasAttributeFlag), int(c.nextCamerasAttributeFlag)});
  };
  RunFrames();
  EXPECT_THAT(seen, ElementsAre(std::array{32, 41, 9}, std::array{9, 9, 0}));
}

TEST_F(Pipeline, RenderSizesAreTruncatedFloatProductsWithinTheCamerasPixels) {
  // A target texture fixes the camera's pixel size at 1920 by 1080, whatever size the window has.
  main.targetTexture = New<RenderTexture>(RenderTextureDescriptor{1920, 1080});
  Settings().quality.mainCameraResolution = RtDimensionSize::Percent80;
  RunFrames();
  // Eighty percent of 1920 is 1536 on paper. The float product falls just short of it and is
  // truncated, so a change to rounding would show up here.
  EXPECT_EQ(Cameras::MainCameraWidth(), 1535);
  // 0.75 gives 1080 * 0.75 = 810, a scale of 2 is held at the camera's own 1080, and a scale of 0
  // still leaves one pixel.
  for (const auto& [scale, height] : {std::pair{0.75f, 810}, {2.f, 1080}, {0.f, 1}}) {
    Cameras::SetMainCameraScale(scale);
    RunFrames();
    EXPECT_EQ(Cameras::MainCamerHeight(), height);
  }
  // The last scale was 0, yet the vector holds the camera's full size: z is 1 + 1/1920 and w is 1
  // + 1/1080.
  EXPECT_TRUE(Near(Shader::Globals().GetVector("_ScreenParams"), {1920, 1080, 1.000521f, 1.000926f}));
}

TEST_F(Pipeline, TheGlossyEnvironmentIsTheAmbientProbesLinearAverageInGammaSpace) {
  RenderSettings& scene = RenderSettings::Current();
  // The scene's settings are one shared object, so a copy is kept to put back.
  const RenderSettings kept = scene;
  scene.ambientMode = AmbientMode::Flat;
  scene.ambientSkyColor = {0.5f, 0.25f, 0};
  scene.reflectionIntensity = 0.5f;
  const Vector4 average = scene.AmbientProbe()[0];
  RunFrames();
  const Color glossy = Shader::Globals().GetColor("_GlossyEnvironmentColor");
  // Restored before the checks, because a failing ASSERT leaves the test at once and would skip a
  // later restore.
  scene = kept;
  // Guards the comparisons below, which would prove little if the probe were black.
  ASSERT_GT(average.x, 0.1f);
  // The intensity multiplies the linear value and the conversion comes last. Converting first and
  // scaling afterwards would give a different number.
  EXPECT_NEAR(glossy.r, Math::LinearToSrgb(average.x * 0.5f), 1e-5f);
  EXPECT_NEAR(glossy.g, Math::LinearToSrgb(average.y * 0.5f), 1e-5f);
  EXPECT_NEAR(glossy.b, 0, 1e-6f);
  EXPECT_NEAR(glossy.a, 0.5f, 1e-6f) << "the intensity itself";
}

// Three additions leave two entries, because the second "Blur" takes the place of the first. The
// key passed in wins over the featureName inside the setting, so "Other" is never found, and an
// unknown name counts as disabled.
TEST_F(Pipeline, FeatureSettingsAnswerByNameAndANewOneOfANameReplacesTheOld) {
  auto& settings = *New<FeaturesSettings>();
  settings.AddFeatureSetting("Blur", {.enable = true});
  settings.AddFeatureSetting("Fog", {.enable = true});
  settings.AddFeatureSetting("Blur", {.enable = false, .featureName = "Other"});
  ASSERT_EQ(settings.featureSettingDic.size(), 2u);
  EXPECT_EQ(settings.featureSettingDic[1].featureName, "Blur") << "the name it was added under";
  EXPECT_FALSE(settings.IsQualityEnable("Blur"));
  EXPECT_TRUE(settings.IsQualityEnable("Fog"));
  EXPECT_FALSE(settings.IsQualityEnable("Other"));
  EXPECT_FALSE(settings.IsQualityEnable(FeaturesSettings::kType)) << "by class, these settings say no";
}

// Only directional lights compete to be the main light, so the point light of intensity 9 does not
// win. Of the two directional lights of intensity 2 the earlier one does, recognisable by its 90
// degree turn.
TEST_F(Pipeline, TheSunOrTheFirstBrightestLightIsMainAndThirtyTwoOthersAreMapped) {
  AddLight(LightType::Point, 9);
  Light& dim = AddLight(LightType::Directional, 1);
  AddLight(LightType::Directional, 2).GetTransform().SetEulerAngles({90, 0, 0});
  AddLight(LightType::Directional, 2);
  for (int i = 0; i < 31; ++i) AddLight(LightType::Spot, 1);
  // Far outside the view, so it is culled: 36 lights exist but the map has 35 entries.
  AddLight(LightType::Point, 1).GetTransform().SetPosition({-500, 0, 0});
  std::vector<int> map;
  feature.onPass = [&](PassEvent, PipelineContext& c) {
    // Copied out here because the context is at hand only inside the callback.
    map.assign(c.cullingResults.LightIndexMap().begin(), c.cullingResults.LightIndexMap().end());
  };
  feature.Add(PassEvent::AfterRenderingOpaques);
  // Held by reference, so the checks after each later frame read the values of that frame.
  const MaterialPropertyBlock& globals = Shader::Globals();

  RunFrames();
  ASSERT_EQ(map.size(), 35u);
  // The map gives each visible light its additional index, and -1 marks the main light, third in
  // line. The 31 spots continue from 3; indices stop at 31, so the last two spots get -1.
  EXPECT_THAT(std::vector(map.begin(), map.begin() + 4), ElementsAre(0, 1, -1, 2));
  EXPECT_THAT(std::vector(map.end() - 3, map.end()), ElementsAre(31, -1, -1));
  EXPECT_EQ(globals.GetInt(LightConstantBuffer::AdditionalLightsCount), 32);
  ASSERT_NE(ForwardLight::impl, nullptr) << "the pipeline's step";
  EXPECT_EQ(ForwardLight::impl->additionalLightCount, 32);
  // Turned 90 degrees about x, the light shines straight down, and the vector points back towards
  // it.
  EXPECT_TRUE(Near(globals.GetVector(LightConstantBuffer::MainLightDirection), {0, 1, 0, 0}));

  // An explicit sun outranks brightness: the light of intensity 1 now leads the two of intensity
  // 2.
  RenderSettings::Current().sun = &dim;
  RunFrames();
  EXPECT_EQ(globals.GetFloat(LightConstantBuffer::MainLightInstensity), 1);

  // With nothing left for the camera to see, the light values of the previous frame must be
  // overwritten and not merely left alone.
  main.cullingMask = 0;
  RunFrames();
  EXPECT_EQ(globals.GetVector(LightConstantBuffer::MainLightColor), Vector4{});
  EXPECT_FALSE(Shader::IsGlobalKeywordEnabled("_ADDITIONAL_LIGHTS"));
}

TEST_F(Pipeline, ChangesFromInsideAFeatureWaitForTheEndOfTheFrame) {
  TestFeature added;
  feature.Add(PassEvent::BeforeEarlyDrawPass);
  feature.Add(PassEvent::AfterRenderingOpaques);
  // The feature is still registered when it adds itself again, since its removal waits for the end
  // of the frame. The second add is therefore refused as a duplicate.
  ExpectLog("不允许重复添加Feature到同个pass中");
  feature.onPass = [&](PassEvent passEvent, PipelineContext&) {
    if (passEvent != PassEvent::BeforeEarlyDrawPass) return;
    added.Add(PassEvent::AfterRenderingOpaques);
    Features::Instance().RemoveFeature(&feature);
    feature.Add(passEvent);
  };
  // In frame one the feature runs for both of its events while the newcomer waits. In frame two
  // the feature is gone and the newcomer runs once.
  RunFrames(2);
  EXPECT_EQ(feature.runs, 2) << "both of the first frame, and removed in spite of the second add";
  EXPECT_EQ(added.runs, 1);
}

TEST_F(Pipeline, AFeatureFreedInMidFrameIsNotCalledAgain) {
  auto doomed = std::make_unique<TestFeature>();
  int calls = 0;
  doomed->onPass = [&](PassEvent, PipelineContext&) { ++calls; };
  // This feature is registered first for the event, so it destroys the other one just before that
  // one's turn. The pipeline must not follow a pointer it gathered earlier in the frame. In the
  // second frame reset finds nothing to free.
  feature.onPass = [&](PassEvent, PipelineContext&) { doomed.reset(); };
  feature.Add(PassEvent::AfterRenderingOpaques);
  doomed->Add(PassEvent::AfterRenderingOpaques);
  RunFrames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(feature.runs, 2);
}

TEST_F(Pipeline, AFrameCutShortByAnErrorDoesNotSpoilTheNext) {
  // Half resolution makes the camera draw into an intermediate texture, which the failing frame is
  // holding when the exception cuts it short.
  Cameras::SetMainCameraScale(0.5f);
  feature.onPass = [](PassEvent, PipelineContext&) { throw std::runtime_error("feature failed"); };
  feature.Add(PassEvent::AfterRenderingOpaques);
  ExpectLog("feature failed");
  RunFrames();
  feature.onPass = nullptr;
  // Taken after the failed frame, so only the healthy one is counted. The scene has no renderers,
  // which leaves a single draw, and the texture count of 1 shows that the failed frame's texture
  // was not left behind beside a new one.
  const int64_t before = GraphicsDevice::Current().Counters().draws;
  RunFrames();
  EXPECT_EQ(GraphicsDevice::Current().Counters().draws - before, 1) << "the final copy";
  EXPECT_EQ(RenderTextures::GetTotalRtCount(), 1);
}

TEST_F(Pipeline, TriggersAndSingleInPassEventDecideWhoRuns) {
  struct Trigger : IFeatureTrigger {
    bool OnCheckTrigger(PipelineContext&) override { return open; }
    bool open = true;
  } trigger;
  TestFeature twin;
  // With this flag on both, one feature at most runs in the event. The first registered runs while
  // its trigger is open, in frames one and two; once the trigger closes, the twin gets its turn in
  // frame three.
  feature.needs = twin.needs = AttributeFlag::SingleInPassEvent;
  feature.Add(PassEvent::AfterRenderingOpaques, CameraTagFlag::MainCamera, &trigger);
  twin.Add(PassEvent::AfterRenderingOpaques);
  RunFrames(2);
  trigger.open = false;
  RunFrames();
  EXPECT_EQ(feature.runs, 2);
  EXPECT_EQ(twin.runs, 1);
}

TEST_F(Pipeline, AConfiguredFeatureRunsOnlyWhileTheProfilesFirstComponentForItIsActive) {
  auto* configured = New<ConfiguredFeature>();
  // The leading null entry must be skipped without stopping the features after it.
  Settings().renderFeatures = {nullptr, configured};
  RunFrames();
  EXPECT_EQ(configured->runs, 0) << "no profile";

  auto* profile = New<SrpFeaturesProfile>();
  // The first component with the matching name decides: the active second entry wins and the
  // inactive third is ignored.
  profile->components = {Component("Quorvel.Other", false), Component("Quorvel.ConfiguredFeature", true),
                         Component("Quorvel.ConfiguredFeature", false)};
  Settings().srpFeaturesSetting = profile;
  RunFrames();
  // Changing the flag directly goes unnoticed, because the answer has been remembered, so this
  // frame brings the runs to 2. MarkDirty makes the profile be consulted again, and the count then
  // stays there.
  profile->components[1]->active = false;
  RunFrames();
  EXPECT_EQ(configured->runs, 2) << "the first answer holds";
  profile->MarkDirty();
  RunFrames();
  EXPECT_EQ(configured->runs, 2);
}

// Cameras 0 to 3 render in the order they were added. The main camera gets the sky without asking
// for it here, camera 2 through its Skybox flag, and the UISceneCamera is passed over despite
// having the same flag.
TEST_F(Pipeline, AnOverrideSkyIsDrawnForSkyCamerasAndForTheMainCamera) {
  struct Sky : ISkybox {
    bool Draw(PipelineContext& context) override { return cameras.push_back(context.cameraRenderIndex), true; }
    std::vector<int> cameras;
  } sky;
  Features::Instance().SetOverrideSkybox(&sky);
  PixelTest::AddPixelCamera("Untagged");
  PixelTest::AddPixelCamera("Untagged").clearFlags = CameraClearFlags::Skybox;
  PixelTest::AddPixelCamera("UISceneCamera").clearFlags = CameraClearFlags::Skybox;
  RunFrames();
  EXPECT_THAT(sky.cameras, ElementsAre(0, 2));
}

TEST_F(Pipeline, ReleasedTexturesStayCountedForASecondAndLeaveOneAFrame) {
  // The script reaches the texture pool through these bindings, so they must be in place before it
  // runs.
  BindGraphics(globals);
  BindRenderTextures(globals);
  RunFrames();
  const int64_t memory = WebGLMemory::graphicMem, framesOwn = RenderTextures::GetTotalRtSize();
  // A released texture can be handed out again at once, as the RGB565 request shows. The script
  // ends with two textures released and the 2 by 2 one still held, and releasing nil must do no
  // harm.
  EXPECT_TRUE(RunLua(R"(
    local Textures, Format = Quorvel.RenderTextures, Engine.RenderTextureFormat
    local first = Textures.GetTemporary(8, 4, 0)
    Textures.ReleaseTemporary(first)
    assert(Textures.GetTemporary(8, 4, 0, Format.RGB565) == first)
    local half = Textures.GetTemporary(Quorvel.RtDimensionSize.Percent50, 0, Format.Default)
    assert(half.width == Engine.Screen.width / 2)
    kept = Textures.GetTemporary(Engine.RenderTextureDescriptor.New(2, 2))
    Textures.ReleaseTemporary(first)
    Textures.ReleaseTemporary(half)
    Textures.ReleaseTemporary(nil))"));
  EXPECT_EQ(WebGLMemory::graphicMem - memory, RenderTextures::GetTotalRtSize());
  // Frames last 0.6 seconds. After the first no released texture is a second old, so 3 remain; at
  // 1.2 seconds one goes, at 1.8 the other, and the held texture stays.
  for (const int count : {3, 2, 1, 1}) {
    RunFrames(1, 0.6f);
    EXPECT_EQ(RenderTextures::GetTotalRtCount(), count);
  }
  // What remains is the held texture: 2 by 2 pixels of 4 bytes each.
  EXPECT_EQ(WebGLMemory::graphicMem - memory, 2 * 2 * 4);
  RenderTextures::Dispose();
  EXPECT_EQ(WebGLMemory::graphicMem, memory - framesOwn) << "what it forgets is no longer counted";
  // The pool is started again so that whatever runs after this test finds it usable.
  RenderTextures::Initialize();
}

TEST_F(Pipeline, FormatsGainAlphaAndFallBackOneStep) {
  DeviceCapabilities weak = GraphicsDevice::Current().Capabilities();
  // Asked before the device is restricted, so that the answer is already remembered when the
  // capabilities change.
  EXPECT_EQ(RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB111110Float, true), RenderTextureFormat::ARGBHalf);
  weak.halfFloatTargets = weak.floatTargets = false;
  GraphicsDevice::Current().Restrict(weak);
  EXPECT_EQ(RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB111110Float, true), RenderTextureFormat::ARGBHalf)
      << "the device is asked once per format, until the engine starts again";
  RenderTextures::Dispose();
  RenderTextures::Initialize();
  using Case = std::tuple<ColorRtForamt, bool, RenderTextureFormat>;
  // The fallback takes a single step and does not test its result: RHalf becomes RFloat although
  // float targets are switched off too. A request for alpha moves RGB565 to Default.
  for (const auto& [wanted, alpha, given] : {Case{ColorRtForamt::RGB565, true, RenderTextureFormat::Default},
                                             {ColorRtForamt::DefaultHDR, true, RenderTextureFormat::Default},
                                             {ColorRtForamt::RGB111110Float, false, RenderTextureFormat::DefaultHDR},
                                             {ColorRtForamt::RHalf, false, RenderTextureFormat::RFloat}}) {
    EXPECT_EQ(RenderTextures::GetRenderTextureFormat(wanted, alpha), given);
  }
  // Creating a texture settles what the device can really hold, so DefaultHDR ends up as plain
  // RGBA8.
  EXPECT_EQ(RenderTextures::GetTemporary(4, 4, 0, RenderTextureFormat::DefaultHDR)->Format(), PixelFormat::RGBA8);
  GraphicsDevice::Install(nullptr);
}

TEST_F(Pipeline, ClearedBuffersAreNotLoadedAndUnneededDepthIsNotStored) {
  using enum RenderBufferActionType;
  EXPECT_EQ(RenderBufferAction::ColorLoadStoreClearAll().actionType, NoLoad_Store);
  PipelineContext context(Settings());
  using Case = std::tuple<ClearFlag, AttributeFlag, RenderBufferActionType>;
  // Each depth action starts as Load_Store. Clearing depth removes the load, and the absence of a
  // need for the depth map removes the store. Clearing colour alone leaves the depth load in
  // place.
  for (const auto& [clear, needs, expected] : {Case{ClearFlag::Color, AttributeFlag::HDR, Load_NoStore},
                                               {ClearFlag::Depth, AttributeFlag::None, NoLoad_NoStore},
                                               {ClearFlag::None, AttributeFlag::DepthMap, Load_Store}}) {
    RenderBufferAction depth(RenderBufferType::Depth, Load_Store, clear, {});
    context.camerasAttributeFlag = needs;
    depth.OptimizeAction(context);
    EXPECT_EQ(depth.actionType, expected);
  }
}

TEST_F(Pipeline, SettingsSurviveAnArchiveAndUnloadingThemDisposesThePipeline) {
  auto* source = New<QuorvelRenderPipelineAsset>();
  source->quality.mainCameraResolution = RtDimensionSize::Percent50;
  source->srpFeaturesSetting = New<SrpFeaturesProfile>();
  // The null component is expected to be gone after loading, which leaves one.
  source->srpFeaturesSetting->components = {nullptr, Component("Quorvel.Blur", true)};
  source->terrainSetting = New<TerrainSetting>();
  source->terrainSetting->detail.cpuSetting.isSync = true;
  source->clusterSetting = New<ClusterSetting>();
  source->clusterSetting->cullingSize = {true, {.nearDistance = 5, .nearSize = 30, .farSize = 1}};
  source->clusterSetting->earlyZ.useSizeCulling = true;
  ArchiveWriter writer("misc");
  writer.Add("pipeline.asset", *source);
  Archive* archive = *Archive::Open(*writer.Finish());

  auto* loaded = archive->Load<QuorvelRenderPipelineAsset>("pipeline.asset");
  ASSERT_TRUE(loaded);
  Graphics::SetPipelineAsset(loaded);
  RunFrames();
  EXPECT_EQ(Cameras::MainCameraWidth(), Screen::Width() / 2);
  EXPECT_EQ(loaded->srpFeaturesSetting->components.size(), 1u);
  EXPECT_TRUE(loaded->terrainSetting->detail.cpuSetting.isSync);
  // The early pass has no sizes of its own set above. Once loaded and used, its near values equal
  // those of cullingSize, while its far size is 50 and not 1.
  const auto& early = loaded->clusterSetting->earlyZ.sizeSetting;
  EXPECT_THAT((std::array{early.nearDistance, early.nearSize, early.farSize}), ElementsAre(5, 30, 50));

  // Destroys the asset that the pipeline is using. The pipeline must be disposed exactly once, and
  // the next frame must cope with the asset being gone.
  archive->Unload(true);
  EXPECT_EQ(CountLog("[QuorvelRenderPipeline] Dispose"), 1);
  RunFrames();
}

TEST_F(Pipeline, TheEngineStepRunsOnlyWhileTheEngineDoes) {
  QuorvelEngine::StartUpEngine();
  EXPECT_EQ(CountLog("[QuorvelEngine] StartUp"), 1);
  const int start = SRPTime::GetFrameCount();
  RunFrames();
  // A manual update while automatic updating is on has to be reported in the log.
  ExpectLog("必须关掉isAutoUpdate");
  QuorvelEngine::ExecuteUpdate();
  QuorvelEngine::isAutoUpdate = false;
  RunFrames();
  QuorvelEngine::DisposeEngine();
  QuorvelEngine::ExecuteUpdate();
  // Two calls to RunFrames and two manual updates together move the frame counter by two.
  EXPECT_EQ(SRPTime::GetFrameCount() - start, 2);
}

TEST_F(Pipeline, MarkedAssetsAreUnloadedAtASceneChangeOrARestart) {
  // A Ref tests false once its object is destroyed, so the handles can be examined after the
  // unloading.
  const Ref<Asset> scene = New<Mesh>(), game = New<Mesh>(), spared = New<Mesh>();
  QuorvelEngine::AddAsset(scene.Get(), true);
  QuorvelEngine::AddAsset(game.Get(), false);
  QuorvelEngine::AddAsset(spared.Get(), true);
  QuorvelEngine::RemoveAsset(spared.Get());
  // A scene change unloads what was added with true. The asset added with false lasts until
  // UnloadAllAssets, and the one taken off the list survives both.
  QuorvelEngine::OnPrepareChangeScene();
  EXPECT_TRUE(!scene && game);
  QuorvelEngine::UnloadAllAssets();
  EXPECT_TRUE(!game && spared);
}

TEST_F(Pipeline, ASteadyFrameAllocatesNothing) {
  Settings().depthmap = DepthMapOption::DelayBlit;
  PixelTest::AddPixelCamera("UICamera");
  AddLight(LightType::Directional, 1);
  AddLight(LightType::Point, 1);
  PixelTest::AddQuad({0, 0, 200, 200}, 0, New<Material>(Shader::Find("Quorvel/Lit")));
  PixelTest::AddQuad({0, 0, 200, 200}, 0, PixelTest::Blended(Color::Red()));
  feature.needs = AttributeFlag::SingleInPassEvent;
  feature.Add(PassEvent::AfterRenderingOpaques);
  // Warm-up frames let pools and caches grow to their working size, since counting starts only
  // when the counter is constructed below.
  RunFrames(3);
  const AllocationCounter allocations;
  RunFrames(3);
  EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
}  // namespace Quorvel
