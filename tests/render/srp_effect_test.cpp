/*
 * Checks when an effect hides its renderers: by quality level, by screen size and by size against
 * the average of the effect. Some tests call the effect directly, while others run frames so that
 * the Effects manager passes on the quality level or registers culling boxes. The outcome is read
 * from the renderers' forceRenderingOff flag and from the state of their particle systems.
 * Settings that act on activation or registration are made before Make or RunFrames.
 */
#include "render/modules/srp_effect.h"
#include "platform/particles/particle_system.h"
#include "pools/scene/renderer_visibles.h"
#include "render/modules/bounds_cullings.h"
#include "tests/render/scene_test.h"

namespace Quorvel {
namespace {

using Flag = SRPEffect::CalcRenderingFlag;

class Effect : public SceneTest {
 protected:
  /// An effect of `count` renderers of the given sizes and extra layer bits, each with a looping particle system.
  SRPEffect& Make(std::vector<std::pair<float, uint32_t>> renderers, int32_t mask = AssetMaskFlag::Default) {
    auto* root = New<SceneObject>("Spell");
    // The root stays inactive while it is filled, so the effect first becomes active with its mask
    // and its whole list in place.
    root->SetActive(false);
    auto& effect = *root->AddComponent<SRPEffect>();
    effect.assetMask = mask;
    for (const auto& [size, layers] : renderers) {
      MeshRenderer& renderer = AddBox({}, Vector3::One(), nullptr, layers);
      renderer.GetTransform().SetParent(&root->GetTransform());
      auto& system = *renderer.GetObject().AddComponent<ParticleSystem>();
      system.main.loop = true;
      // The size is just a number in the list; the box itself is one unit wide whatever the
      // number.
      effect.cullingRendererList.push_back({&renderer, size});
    }
    root->SetActive(true);
    return effect;
  }

  static bool Shown(const SRPEffect& effect, int i) {
    return !effect.cullingRendererList[i].renderer->forceRenderingOff;
  }
  static ParticleSystem& SystemOf(const SRPEffect& effect, int i) {
    return *effect.cullingRendererList[i].renderer->GetObject().GetComponent<ParticleSystem>();
  }
};

// Good hides bit 0x20, Normal also 0x40 and Low also 0x80. The renderer without extra bits stays
// at every level tested. The returned number is the cost of the change, which the manager charges
// to its frame budget.
TEST_F(Effect, QualityLevelsHideRenderersByTheirLayerBits) {
  SRPEffect& effect = Make({{1, 0}, {1, 0x20}, {1, 0x40}, {1, 0x80}});
  const auto shown = [&] {
    return std::vector{Shown(effect, 0), Shown(effect, 1), Shown(effect, 2), Shown(effect, 3)};
  };
  EXPECT_EQ(shown(), (std::vector{true, true, true, true}));
  EXPECT_GT(effect.SetQualityLevel(SRPQualityLevel::Good), 0);
  EXPECT_EQ(shown(), (std::vector{true, false, true, true}));
  effect.SetQualityLevel(SRPQualityLevel::Normal);
  EXPECT_EQ(shown(), (std::vector{true, false, false, true}));
  effect.SetQualityLevel(SRPQualityLevel::Low);
  EXPECT_EQ(shown(), (std::vector{true, false, false, false}));
  EXPECT_EQ(effect.SetQualityLevel(SRPQualityLevel::Low), 0) << "no change, no cost";
  EXPECT_FALSE(SystemOf(effect, 3).IsPlaying()) << "a renderer hidden by quality is stopped";

  // The bias moves a requested level down: two steps from Perfect, past Good, is Normal.
  asset->Modules().webGLEffect.qualityLodBias = 2;
  effect.SetQualityLevel(SRPQualityLevel::Perfect);
  EXPECT_EQ(effect.qualityLevel, SRPQualityLevel::Normal);
}

TEST_F(Effect, TheManagerPassesQualityOnWithinItsBudgetOfAFrame) {
  // Each change of level costs 10 a renderer: 400 an effect, so a budget of 10,000 reaches 25 of them in a frame.
  std::vector<SRPEffect*> effects;
  for (int i = 0; i < 30; ++i) effects.push_back(&Make(std::vector(40, std::pair{1.f, 0u})));
  // Lets the manager take in the new effects first, so the next frame's budget goes to the change
  // of level alone.
  RunFrames();
  asset->quality.qualityLevel = SRPQualityLevel::Good;
  const auto reached = [&] {
    return std::ranges::count_if(effects, [](SRPEffect* e) { return e->qualityLevel == SRPQualityLevel::Good; });
  };
  RunFrames();
  EXPECT_EQ(reached(), 25);
  RunFrames();
  // The second frame has 5 effects left, which cost 2,000 and fit easily.
  EXPECT_EQ(reached(), 30);
}

// An override of -1 means none, and 0 holds the effect at Perfect. The level is Perfect all along
// here, so the override must be lifted even though the level itself does not change.
TEST_F(Effect, LeavingTheInterfaceLiftsTheOverrideEvenAtPerfect) {
  SRPEffect& effect = Make({{1, 0x20}});
  EXPECT_EQ(effect.qualityLevel, SRPQualityLevel::Perfect);
  effect.DisableOptimizeInUI();
  EXPECT_EQ(effect.overrideQualityLevel, 0);
  effect.ResumeOptimizeInUI();
  EXPECT_EQ(effect.overrideQualityLevel, -1);
  effect.SetQualityLevel(SRPQualityLevel::Good);
  EXPECT_FALSE(Shown(effect, 0)) << "quality changes apply again";
  effect.SetOverrideQualityLevel(0);
  // The override wins over the stored level: Good still hides bit 0x20, yet the renderer shows.
  EXPECT_TRUE(Shown(effect, 0));
}

TEST_F(Effect, AnInterfaceEffectStaysOutOfTheManager) {
  SRPEffect& world = Make({{1, 0}});
  SRPEffect& window = Make({{1, 0}}, AssetMaskFlag::UI);
  EXPECT_TRUE(Effects::Instance().EffectDic().contains(&world));
  EXPECT_FALSE(Effects::Instance().EffectDic().contains(&window));
  world.GetObject().SetActive(false);
  world.GetObject().SetActive(true);
  EXPECT_TRUE(Effects::Instance().EffectDic().contains(&world)) << "only destruction removes it";
}

TEST_F(Effect, ScreenSizeCullingPausesLoopingSystemsAndPlaysThemAgain) {
  SRPEffect& effect = Make({{1, 0}, {1, 0}});
  SystemOf(effect, 0).Play();
  effect.TryEnableScreenSizeCulling(asset->Modules().effect);
  // The second argument is the index in cullingRendererList, so renderer 1 must not be touched.
  effect.OnCullingInvoke(false, 0);
  EXPECT_FALSE(Shown(effect, 0));
  EXPECT_TRUE(Shown(effect, 1));
  EXPECT_TRUE(SystemOf(effect, 0).IsPaused());
  // A paused system is not counted, which leaves one of the two.
  EXPECT_EQ(effect.GetActParticleSystemCount(), 1);
  effect.OnCullingInvoke(true, 0);
  EXPECT_TRUE(Shown(effect, 0));
  EXPECT_TRUE(SystemOf(effect, 0).IsPlaying());
  EXPECT_EQ(effect.OnCullingInvoke(false, 7), 1) << "an index outside the list";
}

TEST_F(Effect, EachCullingSlotKeepsToItsRendererAfterAnotherIsDestroyed) {
  // Set before the effects are made, so that the frame run in makeWithoutFirst registers their
  // boxes.
  asset->Modules().effect.useCulling = true;
  const auto makeWithoutFirst = [&] {
    SRPEffect& effect = Make({{1, 0}, {1, 0}});
    RunFrames();  // the manager registers its boxes
    // The list keeps its entry for the destroyed renderer, so the living one is still at index 1
    // and must still match its own slot.
    DestroyImmediate(&effect.cullingRendererList[0].renderer->GetObject());
    return &effect;
  };
  // Moved out of view, the living renderer's own slot takes its new box and is culled.
  SRPEffect& moved = *makeWithoutFirst();
  EXPECT_TRUE(Shown(moved, 1));
  // Far behind the camera, which stands at z = -8 and looks towards the origin.
  moved.GetTransform().SetPosition({0, 0, -100});
  RunFrames(3);
  EXPECT_FALSE(Shown(moved, 1));

  // Destruction frees both slots, that of the gone renderer too: the next two boxes take them back.
  struct Probe : IBoundsCullingObserver {
    int OnCullingInvoke(bool, int) override { return 0; }
    bool IsActive() override { return true; }
  } probe;
  WebGLBoundsCullings& cullings = WebGLBoundsCullings::Instance();
  SRPEffect* destroyed = makeWithoutFirst();
  // Marks the first slot past those in use. Say the effect holds 2 and 3 and the probe gets 4,
  // which is freed again. If destruction freed both, the next two boxes fit into 2 and 3; if one
  // were still held, a box would have to take 4.
  const int newest = cullings.AddCullingBounds({}, Vector3::One(), 0, 0, &probe, 0);
  cullings.RemoveCullingBounds(newest);
  DestroyImmediate(&destroyed->GetObject());
  const int first = cullings.AddCullingBounds({}, Vector3::One(), 0, 0, &probe, 0);
  const int second = cullings.AddCullingBounds({}, Vector3::One(), 0, 0, &probe, 0);
  EXPECT_LT(std::max(first, second), newest) << "a slot was left holding the destroyed effect";
  // The probe is a local object, so its boxes must go before it does.
  cullings.RemoveCullingBounds(first);
  cullings.RemoveCullingBounds(second);
}

TEST_F(Effect, TheSmallestRenderersGoWhenThereAreEnough) {
  auto& settings = asset->Modules().webGLEffect;
  settings.useParticleAvageSizeCulling = true;
  settings.avageSizeCountLimit = 3;
  settings.avageSizePercent = 1;
  // Three renderers do not exceed the limit of 3. Their average is also 3, so without the limit
  // sizes 1 and 2 would be hidden.
  SRPEffect& three = Make({{1, 0}, {2, 0}, {6, 0}});
  EXPECT_TRUE(Shown(three, 0) && Shown(three, 1) && Shown(three, 2)) << "not more than the limit";
  // The threshold is the average times avageSizePercent: 12 / 4 * 1 = 3. Size 1 is below it and
  // goes.
  SRPEffect& four = Make({{1, 0}, {3, 0}, {4, 0}, {4, 0}});  // average 3
  EXPECT_FALSE(Shown(four, 0));
  EXPECT_TRUE(Shown(four, 1)) << "the size equal to the threshold stays";
  EXPECT_TRUE(Shown(four, 3));
}

}  // namespace
}  // namespace Quorvel
