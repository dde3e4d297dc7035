#include "ui/effects/ui_effect.h"

#include "foundation/tables/game_layers.h"
#include "foundation/time/srp_time.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvases.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/shader.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "pools/scene/material_property_blocks.h"
#include "render/modules/keyword_table.h"
#include "tests/support/pixel_test.h"
#include "ui/order/ui_override_order.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/ui_grey.h"
#include "widgets/masks/clear_mask_graphic.h"
#include "widgets/masks/mask.h"
#include "widgets/masks/rect_mask_2d.h"

namespace Quorvel {
namespace {

/// A node of the window covering `area` of the 64 by 64 screen, from the bottom left.
SceneObject& Child(Transform& parent, std::string_view name, Rect area) {
  SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
  object.GetTransform().SetParent(&parent, false);
  object.GetRectTransform()->SetLayout({{0, 0}, {0, 0}, {area.x, area.y}, {area.width, area.height}, {0, 0}});
  return object;
}

/// A window of one canvas, drawn by the pixel camera, with an effect whose one still red particle covers the screen.
class UIEffectTest : public PixelTest {
 protected:
  UIEffectTest() {
    Canvases::Install();
    CanvasUpdateRegistry::Initialize();
    OverrideOrderGroupMgr::Instance().OnGameStartup();
    auto& keywords = *New<OptimizeShaderKeywordAsset>();
    keywords.keywords = {{1 << 3, "Mask_ClipRect"}};
    keywords.OnLoaded();
    window.AddComponent<Canvas>();
    canvas().SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas().SetWorldCamera(&camera);
    canvas().SetPlaneDistance(50);
    canvas().SetSortingOrder(10);
    // Set before it is enabled, which is when it scales the canvas.
    window.SetActive(false);
    window.AddComponent<CanvasScaler>()->referenceResolution = {64, 64};
    window.SetActive(true);
  }
  ~UIEffectTest() override {
    OverrideOrderGroupMgr::Instance().OnGameStop();
    OptimizeShaderKeywordAsset::ClearInstance();
  }

  Canvas& canvas() { return *window.GetComponent<Canvas>(); }

  /// The effect under `parent`, its particle at the screen's middle in front of the canvas.
  UIEffect& AddEffect(Transform& parent) {
    SceneObject& holder = Child(parent, "Effect", {0, 0, 64, 64});
    holder.SetActive(false);
    auto* particles = New<SceneObject>("Particles");
    particles->GetTransform().SetParent(&holder.GetTransform(), false);
    particles->GetTransform().SetPosition({32, 32, 45});
    auto& system = *particles->AddComponent<ParticleSystem>();
    system.main.startLifetime = 100;
    system.main.startSpeed = 0;
    system.main.startSizeX = 64;
    system.main.startColor = Color::Red();
    system.shape.enabled = false;
    system.emission.rateOverTime = 0;
    system.emission.bursts = {{.time = 0, .count = 1}};
    auto& renderer = *particles->AddComponent<ParticleSystemRenderer>();
    renderer.maxParticleSize = 1;  // the whole screen, above the usual limit of half of it
    auto* material = New<Material>(Shader::Find("Quorvel/Particle"));
    material->SetFloat("_SrcBlend", 5);   // source alpha
    material->SetFloat("_DstBlend", 10);  // one minus source alpha
    renderer.SetSharedMaterial(material);
    particle = &renderer;
    auto& effect = *holder.AddComponent<UIEffect>();
    holder.SetActive(true);
    return effect;
  }

  void Draw() {
    RunFrames(2);
    OverrideOrderGroupMgr::Instance().Update();
    // As the interface and the render pipeline do before a frame is drawn.
    CanvasUpdateRegistry::PerformUpdate();
    MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
    DrawFrame();
  }

  Camera& camera = AddPixelCamera();
  SceneObject& window = *New<SceneObject>("Window", RectTransform::kType);
  ParticleSystemRenderer* particle = nullptr;
};

TEST_F(UIEffectTest, ARectMaskClipsTheEffectsParticles) {
  SceneObject& list = Child(window.GetTransform(), "List", {0, 0, 32, 64});
  auto& mask = *list.AddComponent<RectMask2D>();
  UIEffect& effect = AddEffect(list.GetTransform());
  Draw();
  EXPECT_EQ(particle->GetObject().Layer(), GameLayers::UIEffect1());
  EXPECT_EQ(particle->sortingOrder, 11) << "in the window's band, over its canvas";
  EXPECT_TRUE(effect.IsCliped());
  EXPECT_TRUE(PixelIs(16, 32, Color::Red())) << "inside the list";
  EXPECT_TRUE(PixelIs(48, 32, Color::Black())) << "outside the list";

  // Without the mask the particle covers the screen again, and its shared material is given back.
  mask.SetEnabled(false);
  Draw();
  EXPECT_FALSE(effect.Core().Items()[0].isClipRect);
  EXPECT_TRUE(PixelIs(48, 32, Color::Red()));
}

// A culled effect hides the particle systems below it, also those that its own list does not hold.
TEST_F(UIEffectTest, ACulledEffectHidesEveryParticleSystemBelowIt) {
  UIEffect& effect = AddEffect(window.GetTransform());
  Draw();
  auto* late = New<SceneObject>("Late");
  late->GetTransform().SetParent(&effect.GetTransform(), false);
  late->AddComponent<ParticleSystem>();
  auto& unlisted = *late->AddComponent<ParticleSystemRenderer>();
  ASSERT_EQ(effect.Core().Items().size(), 1u) << "taken when the effect woke";

  effect.SetCulled(true);
  EXPECT_FALSE(particle->Enabled());
  EXPECT_FALSE(unlisted.Enabled());
  effect.SetCulled(false);
  EXPECT_TRUE(particle->Enabled());
  EXPECT_TRUE(unlisted.Enabled());
}

TEST_F(UIEffectTest, AGreyedBranchLeavesItsEffectsMaterialAlone) {
  SceneObject& panel = Child(window.GetTransform(), "Panel", {0, 0, 64, 64});
  const Image& image = *panel.AddComponent<Image>();
  const UIEffect& effect = AddEffect(panel.GetTransform());
  ASSERT_NE(effect.GetObject().Tag(), "UIEffect");
  ASSERT_NE(effect.GetObject().Layer(), GameLayers::UIEffect1()) << "known as an effect by its type alone";
  Material* const own = effect.GetMaterial();
  Material& grey = *New<Material>(Shader::Find(InterfaceShaders::Grey));
  panel.AddComponent<UIGrey>()->SetIsGrey(true, &grey);
  EXPECT_EQ(image.GetMaterial(), &grey);
  EXPECT_EQ(effect.GetMaterial(), own);
}

TEST_F(UIEffectTest, AStencilMaskClipsTheEffectsParticles) {
  // The mask's graphic is the lower half of the screen; its picture is not shown.
  SceneObject& panel = Child(window.GetTransform(), "Panel", {0, 0, 64, 32});
  panel.AddComponent<Image>();
  auto& mask = *panel.AddComponent<Mask>();
  mask.SetShowMaskGraphic(false);
  UIEffect& effect = AddEffect(panel.GetTransform());
  effect.SetIsSupportMask(true);
  Draw();
  EXPECT_TRUE(effect.IsMasked());
  EXPECT_TRUE(PixelIs(32, 16, Color::Red())) << "inside the mask";
  EXPECT_TRUE(PixelIs(32, 48, Color::Black())) << "outside the mask";
}

// The mask's stencil is kept for the renderers, so one clearing graphic, last under the mask, ends it; it lasts while
// any effect under the mask needs it.
TEST_F(UIEffectTest, OneClearingGraphicEndsTheMaskWhileAnEffectNeedsIt) {
  SceneObject& panel = Child(window.GetTransform(), "Panel", {0, 0, 64, 32});
  panel.AddComponent<Image>();
  panel.AddComponent<Mask>();
  UIEffect& first = AddEffect(panel.GetTransform());
  UIEffect& second = AddEffect(panel.GetTransform());
  const auto clearings = [&] { return panel.GetComponentsInChildren<ClearMaskGraphic>(true); };
  EXPECT_TRUE(clearings().empty()) << "no effect asks for the mask yet";

  first.SetIsSupportMask(true);
  second.SetIsSupportMask(true);
  ASSERT_EQ(clearings().size(), 1u);
  ClearMaskGraphic& clearing = *clearings()[0];
  EXPECT_EQ(first.ClearMask(), &clearing);
  EXPECT_EQ(second.ClearMask(), nullptr) << "it found the first one's";
  EXPECT_EQ(clearing.GetObject().Name(), "ClearMask");
  EXPECT_FALSE(clearing.RaycastTarget());
  Draw();
  EXPECT_TRUE(PixelIs(32, 16, Color::Red())) << "the clearing graphic draws no colour";

  EXPECT_EQ(&clearing.GetTransform(), panel.GetTransform().GetChild(panel.GetTransform().ChildCount() - 1));

  first.GetObject().SetActive(false);
  EXPECT_EQ(clearings().size(), 1u) << "the second effect still needs it";
  first.GetObject().SetActive(true);
  second.SetIsSupportMask(false);
  EXPECT_EQ(clearings().size(), 1u) << "the first one still needs it";
  first.SetIsSupportMask(false);
  EXPECT_TRUE(clearings().empty()) << "gone with the last effect that wanted it";
}

TEST_F(UIEffectTest, TheEffectFadesWithTheCanvasGroupsAboveIt) {
  SceneObject& outer = Child(window.GetTransform(), "Outer", {0, 0, 64, 64});
  outer.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  SceneObject& inner = Child(outer.GetTransform(), "Inner", {0, 0, 64, 64});
  inner.AddComponent<CanvasGroup>()->SetAlpha(0.4f);
  UIEffect& effect = AddEffect(inner.GetTransform());
  Draw();
  EXPECT_FLOAT_EQ(effect.Core().canvasGroupAlpha, 0.2f);
  EXPECT_TRUE(PixelIs(32, 32, Color(0.2f, 0, 0, 1), 4));
  // The window fading out takes the effect with it.
  outer.GetComponent<CanvasGroup>()->SetAlpha(0);
  Draw();
  EXPECT_TRUE(PixelIs(32, 32, Color::Black()));
}

// Enabling primes the clock, so that the first step at a standing time is one frame long, not the time since start-up.
TEST_F(UIEffectTest, AtTimeScaleZeroTheFirstStepIsOneFrameLong) {
  UIEffect& effect = AddEffect(window.GetTransform());
  effect.IsIgnoreTimeScale = true;
  SRPTime::Update();
  ASSERT_GT(SRPTime::GetFrameTime(), 0);
  effect.SetEnabled(false);
  effect.SetEnabled(true);
  effect.UpdateEffectInTimeScaleZero(SRPTime::GetFrameTime() + 0.1f, 0);
  EXPECT_NEAR(effect.Core().deltaTime, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace Quorvel
