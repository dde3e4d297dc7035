/*
 * Renders frames under a configuration of two quality levels and checks what a switch between them
 * leaves behind: textures, objects, shader keywords, materials and listeners. The fixture builds a
 * scene in which level 0 has something to draw for its shadows, bloom and reflections, then loads
 * the configuration. The chosen level, the host and the platform are static, so the destructor
 * puts them back for the tests that follow.
 */
#include "foundation/tables/host_choice.h"
#include "foundation/tables/system_infos.h"
#include "hosts/device/webgl_device.h"
#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "render/features/reflections/planar_reflections.h"
#include "render/features/ssao.h"
#include "render/post/volume_components.h"
#include "scenes/quality/quality_config.h"
#include "tests/render/scene_test.h"
#include "tests/support/allocation_counter.h"

namespace Quorvel {
namespace {

/// Level 0 has every feature that holds a texture; level 1 has none.
class Quality : public SceneTest {
 protected:
  Quality() {
    asset->shadow.isSupportShadow = true;
    asset->shadow.shadowmapResolution = ShadowmapResolution::Resolution1024;
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::PostProcessingFlag::Bloom;
    asset->cullingSetting = New<CullingSetting>();
    asset->cullingSetting->hiz = {.useHiz = true, .hizResolution = HizSetting::HizResolution::SIZE_256_128};
    Configure<SSAO>().useSSAO = true;
    auto& reflections = Allow<SRPSceneReflectionSetting>();
    reflections.useReflectionTex = reflections.useRefractionTex = true;

    auto* bloom = New<Bloom>();
    bloom->intensity.Override(1);
    auto* profile = New<VolumeProfile>();
    profile->components = {bloom};
    camera.GetObject().AddComponent<Volume>()->sharedProfile = profile;
    AddLight(LightType::Directional, Color::White()).shadows = LightShadows::Hard;
    AddBox({0, 2, 0}, Vector3::One(), Lit(Color::Red()),
           RenderingLayerMask::Reflection | RenderingLayerMask::ShadowCaster);
    camera.GetObject().AddComponent<SRPScenePlanarReflections>()->planars = {&lake.GetObject()};

    config->levels = {{.editorRenderPipeline = asset}, {.editorRenderPipeline = New<QuorvelRenderPipelineAsset>()}};
    config->levels[1].switches.vSyncCount = 0;
    // OnGameStop leaves the level at 2, for which this configuration has no entry, so a valid
    // level is chosen before loading.
    QualityConfig::SetQualityLevel(0);
    config->OnLoaded();
  }

  ~Quality() override {
    QualityConfig::OnGameStop();
    SystemInfos::Reset();
    HostChoice::platType = WebGLPlatType::Editor;
    WebGLDevice::platform.clear();
  }

  // Members are initialised in the order of their declaration, before the constructor's body runs:
  // water has to stay above lake, which is built with it.
  Material* water = New<Material>(Shader::Find("Quorvel/Water"));
  MeshRenderer& lake = AddBox({}, {6, 0.01f, 6}, water);
  QualityConfig* config = New<QualityConfig>();
};

TEST_F(Quality, SwitchingAHundredTimesLeaksNothing) {
  const auto switchTo = [](int level) {
    QualityConfig::SetQualityLevel(level);
    RunFrames();
  };
  // Long enough for the pool to let go of the textures that are not on loan.
  const auto liveAtRest = [] {
    RunFrames(70);
    return std::pair(GraphicsDevice::Current().Counters().liveTextures, ObjectTable::Count());
  };
  // Both levels are shown once before the first count, so that what they create on first use is
  // not taken for a leak.
  RunFrames();
  switchTo(1);
  const auto before = liveAtRest();
  // The last pass has i = 99 and so ends at level 1, the level of the first count; the two counts
  // would not be comparable otherwise.
  for (int i = 0; i < 100; ++i) switchTo(i % 2);
  EXPECT_EQ(liveAtRest(), before);
  EXPECT_EQ(ObjectTable::Count(RenderTexture::kType), 0u);
  EXPECT_EQ(lake.SharedMaterial(), water);
  EXPECT_FALSE(Shader::IsGlobalKeywordEnabled(ShaderKeywordStrings::MainLightShadows));

  switchTo(0);
  EXPECT_TRUE(lake.SharedMaterial()->GetTexture("_WaterRefelctionTexture"));
}

TEST_F(Quality, OneLevelsConfiguredFeaturesDoNotRunOnInTheNext) {
  // Level 1 now shares the feature settings of level 0 and must still render without occlusion.
  config->levels[1].editorRenderPipeline->srpFeaturesSetting = asset->srpFeaturesSetting;
  bool isOccluded = false;
  TestFeature probe;
  // The keyword is global, so it is read inside a pass, while the frame is being drawn, and not
  // after the frame.
  probe.onPass = [&](auto, auto&) { isOccluded = Shader::IsGlobalKeywordEnabled("_SCREEN_SPACE_OCCLUSION"); };
  probe.Add(PassEvent::AfterRenderingTransparents);
  for (const int level : {0, 1, 0}) {
    QualityConfig::SetQualityLevel(level);
    RunFrames();
    EXPECT_EQ(isOccluded, level == 0);
  }
}

TEST_F(Quality, ASteadyFrameWithEveryFeatureAllocatesNothing) {
  GraphicsDevice::Install(nullptr);
  // These frames let caches and pools grow to their working size before the counting starts.
  RunFrames(10);
  const AllocationCounter allocations;
  RunFrames(4);
  EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(Quality, AChangeIsAppliedBeforeTheListenersHearOfIt) {
  std::vector<int> heard;
  // The listener removes itself while the listeners are being called, and the next one must still
  // hear of the same change. The capture is by reference because the id is not known until the
  // call returns.
  const ListenerId once =
      QualityConfig::ListenQualityChanged([&] { QualityConfig::UnlistenQualtiy(once), heard.push_back(-1); });
  QualityConfig::ListenQualityChanged([&] { heard.push_back(QualitySettings::Current().vSyncCount); });
  // Repeating the current level tells nobody, so the first 0 and the second 1 add nothing. Level 1
  // gives -1 and 0, the absent level 7 leaves the count at 0, and the return to level 0 gives 1.
  for (const int level : {0, 1, 1, 7, 0}) QualityConfig::SetQualityLevel(level);
  EXPECT_EQ(heard, (std::vector{-1, 0, 0, 1}));

  QualityConfig::OnGameStop();
  EXPECT_EQ(QualityConfig::GetQualityLevel(), 2);
  QualityConfig::SetQualityLevel(1);
  // The size is still 4 after another change, so stopping the game has dropped the listeners.
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_THROW(config->GetLevel(2), std::out_of_range);
}

// Neither applies anything here: the pipeline asset decides on shadows, and nothing shows or hides a control's target.
TEST_F(Quality, ARefreshOfTheShadowsAndALevelChangeToAControlApplyNothing) {
  config->RefreshShadow();
  EXPECT_TRUE(asset->shadow.isSupportShadow);
  EXPECT_EQ(asset->shadow.shadowmapResolution, ShadowmapResolution::Resolution1024);

  SceneObject& target = *New<SceneObject>("Target");
  auto& control = *New<SceneObject>("Controls")->AddComponent<QualityControlActive>();
  control.controls.resize(1);
  control.controls[0].Target = &target;
  control.controls[0].EnabledLevels.resize(2);  // off at both levels
  control.OnQualityLevelChanged(1);
  EXPECT_TRUE(target.ActiveSelf());
  EXPECT_EQ(control.overrideLevel, -1);
}

TEST_F(Quality, EachHostGetsItsOwnPipeline) {
  QualityLevel& level = config->levels[0];
  const struct {
    WebGLPlatType host;
    const char* platform;
    Ref<QuorvelRenderPipelineAsset>& expected;
  } cases[] = {{WebGLPlatType::IOS, "iOS", level.appRenderPipeline},
               {WebGLPlatType::Web, "pcWeb", level.pcWebRenderPipeline},
               {WebGLPlatType::ByteGame, "ios", level.iosWebRenderPipeline},
               {WebGLPlatType::Weixin, "android", level.androidWebRenderPipeline}};
  SystemInfos::s_isAssetBundle = true;
  // A new asset in each slot makes the comparison below tell exactly which slot was chosen. The
  // cases hold references to the slots, so they see these assets.
  for (const auto& each : cases) each.expected = New<QuorvelRenderPipelineAsset>();
  for (const auto& [host, platform, expected] : cases) {
    HostChoice::platType = host;
    WebGLDevice::platform = platform;
    QualityConfig::ForceOnEnable();
    EXPECT_EQ(expected, QuorvelEngine::GetPipelineAsset()) << platform;
  }
}

}  // namespace
}  // namespace Quorvel
