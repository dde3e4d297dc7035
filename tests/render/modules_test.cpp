/*
 * Covers the pipeline's modules and a few scene tools: effects and bounding boxes that are worked
 * through a part at a time per frame, a keyword table, instanced drawing, the depth pyramid, the
 * fly camera and terrain layer lookup. Effects and boxes register with singletons and record what
 * they are told, and RunFrames moves the work forward, so the number of frames run before a check
 * decides how much may have happened. The drawing tests instead count pixels of exact colours or
 * read a texture's levels, and the fly camera is fed scripted input.
 */
#include "platform/graphics/device/device.h"
#include "render/modules/bounds_cullings.h"
#include "render/modules/effects.h"
#include "render/modules/gpu_instances.h"
#include "render/modules/keyword_table.h"
#include "render/tools/fly_camera.h"
#include "render/tools/terrain_tools.h"
#include "tests/render/scene_test.h"
#include "tests/support/replay.h"

namespace Quorvel {
namespace {

using Modules = SceneTest;

// An effect that registers itself and records calls. It registers in the constructor's body, when
// the members already have their start values, so an order given out during registration is kept.
struct TestEffect : ISrpEffect {
  explicit TestEffect(std::string_view name = "Spark", int32_t assetMask = AssetMaskFlag::Default)
      : object(New<SceneObject>(name)), mask(assetMask) {
    Effects::Instance().AddEffect(*this);
  }

  void DisableOptimizeInUI() override {}
  int32_t GetAssetMask() override { return mask; }
  int GetOverdraw() override { return 0; }
  SceneObject* GetGameObject() override { return object; }
  int UpdateRendererOrder(int startOrder) override { return order = startOrder, 20000; }
  void SetDirtyScreenSizeCulling() override {}
  int TryDisableScreenSizeCulling(bool) override { return isCulled = false; }
  void TryDisableQualityLod() override {}
  bool IsActive() override { return isActive; }
  int SetQualityLevel(SRPQualityLevel) override { return ++visits, 3000; }
  int TryCalcBounds(const EffectSetting&) override { return 1000; }
  int TryEnableScreenSizeCulling(const EffectSetting&) override { return isCulled = true, 1000; }
  int UpdateQualityLod(const EffectSetting&, Vector3, SRPQualityLevel) override { return 0; }

  SceneObject* object;
  int32_t mask;
  std::optional<int> order;
  int visits = 0;
  bool isActive = true;
  bool isCulled = false;
};

TEST_F(Modules, EffectsAreVisitedInTurnWithinTheBudget) {
  asset->Modules().effect.useCulling = true;
  TestEffect effects[4];
  effects[1].isActive = false;
  // Registers and is destroyed before the first frame; a registry still holding its address would
  // visit freed memory.
  auto gone = std::make_unique<TestEffect>();
  gone.reset();
  const auto visits = [&] { return effects[0].visits + effects[1].visits + effects[2].visits + effects[3].visits; };
  RunFrames();
  // The calls of a visit return thousands, 3000 for the quality level alone, and two visits fill
  // the first frame. The second takes the one active effect left and does not start again at the
  // first.
  EXPECT_EQ(visits(), 2);
  RunFrames();
  EXPECT_EQ(visits(), 3);
  EXPECT_TRUE(effects[0].isCulled && effects[2].isCulled && effects[3].isCulled);

  asset->Modules().effect.useCulling = false;
  asset->Modules().MarkDirty();
  RunFrames();
  EXPECT_FALSE(effects[0].isCulled || effects[2].isCulled || effects[3].isCulled);
}

TEST_F(Modules, EffectsOfOneNameShareASortingOffsetThatWrapsRound) {
  asset->Modules().effect.useOrder = true;
  // No frame is run: the orders are given out on registration, so useOrder has to be set before.
  // An update returns 20000, so much that the second name already wraps to -30000.
  const TestEffect fire("Fire"), secondFire("Fire"), ice("Ice"), mist("Mist", AssetMaskFlag::Scene);
  EXPECT_EQ(secondFire.order, fire.order);
  EXPECT_EQ(ice.order, -30000);
  EXPECT_FALSE(mist.order);
}

TEST_F(Modules, AnEnabledSoftParticleEffectBringsTheDepthTexture) {
  TestEffect smoke("Smoke", AssetMaskFlag::SoftParticle);
  bool hasDepth = false;
  TestFeature probe;
  probe.onPass = [&](auto, auto&) { hasDepth = Shader::Globals().GetTexture("_CameraDepthTexture") != nullptr; };
  probe.Add(PassEvent::BeforeRenderingTransparents);
  Effects::Instance().OnEffectEnable(smoke);
  RunFrames();
  EXPECT_TRUE(hasDepth);
  Effects::Instance().OnEffectDisable(smoke);
  RunFrames();
  EXPECT_FALSE(hasDepth);
}

struct Boxes : IBoundsCullingObserver {
  // The bounds are registered with this object as their observer, so their slots go back before it
  // dies.
  ~Boxes() {
    for (const int slot : slots) WebGLBoundsCullings::Instance().RemoveCullingBounds(slot);
  }
  int Add(Vector3 center, float extent) {
    // The arguments are evaluated before the slot is appended, so the last one is the box's own
    // index in slots.
    return slots.emplace_back(WebGLBoundsCullings::Instance().AddCullingBounds(
        center, Vector3::One() * extent, 10, 0.1f, this, static_cast<int>(slots.size())));
  }
  int OnCullingInvoke(bool active, int param) override { return heard.emplace_back(param, active), 0; }
  bool IsActive() override { return true; }

  std::vector<int> slots;
  std::vector<std::pair<int, bool>> heard;
};

TEST_F(Modules, BoxesHearOnceWhenTheyLeaveTheViewOrGetTooSmall) {
  using Heard = std::vector<std::pair<int, bool>>;
  View({}, {0, 0, 1});
  Boxes boxes;
  // Box 0 is tiny but at distance 5, under the 10 passed with it, and is not reported. Boxes 1 and
  // 2 lie equally far away, and only the one half as large is too small. Box 3 is behind the
  // camera.
  boxes.Add({0, 0, 5}, 0.01f);
  boxes.Add({0, 0, 50}, 4);
  const int small = boxes.Add({0, 0, 50}, 2);
  boxes.Add({0, 0, -5}, 1);
  RunFrames(5);
  std::ranges::sort(boxes.heard);
  // Five frames give one entry per hidden box, since only a change is told. The exchange empties
  // the record for the next step.
  EXPECT_EQ(std::exchange(boxes.heard, {}), (Heard{{2, false}, {3, false}}));

  WebGLBoundsCullings& cullings = WebGLBoundsCullings::Instance();
  cullings.UpdateCullingBounds(small, {0, 0, 20}, {2, 2, 2}, 10, 0.1f);
  RunFrames(5);
  EXPECT_EQ(boxes.heard, (Heard{{2, true}}));

  cullings.RemoveCullingBounds(small);
  cullings.RemoveCullingBounds(small);
  EXPECT_EQ(boxes.Add({}, 1), small);
  EXPECT_NE(boxes.Add({}, 1), small) << "a second removal does not hand the slot out twice";
}

TEST_F(Modules, BoundsCullingTestsFiftyBoxesAFrame) {
  Boxes boxes;
  for (int i = 0; i < 120; ++i) boxes.Add({0, 0, -50}, 1);
  for (const size_t hidden : {50, 100, 120}) {
    RunFrames();
    // Each box is out of view, so its first test reports it and the size counts the boxes tested
    // so far.
    EXPECT_EQ(boxes.heard.size(), hidden);
  }
}

TEST_F(Modules, TheKeywordTableSwitchesBitsAndTheOneKeyword) {
  using Table = OptimizeShaderKeywordAsset;
  auto* shader = New<Shader>();
  ASSERT_TRUE(shader->SetText("#pragma shader Test/Actor\n#pragma property _PostEffectType float 0\n#pragma pass A\n"));
  Material* material = New<Material>(shader);
  const auto state = [&] {
    return std::pair(material->GetInt("_PostEffectType"), material->IsKeywordEnabled("ENABLE_POST_EFFECT"));
  };
  Table::EnableKeyword(material, "NormalGray", false);
  EXPECT_EQ(state(), std::pair(0, false)) << "no table yet";

  auto* table = New<Table>();
  // The numbers are bits in _PostEffectType: 2 and 4 together give 6.
  table->keywords = {{2, "NormalGray"}, {4, "Mask_ClipRect"}};
  table->OnLoaded();
  Table::EnableKeyword(material, "NormalGray", false);
  Table::EnableKeyword(material, "Mask_ClipRect", false);
  EXPECT_EQ(state(), std::pair(6, true));
  Table::DisableKeyword(material, "NormalGray");
  EXPECT_EQ(state(), std::pair(4, true));
  // With true, the other bits are cleared, which turns 4 into 2. The unknown Gold leaves that as
  // it is.
  Table::EnableKeyword(material, "NormalGray", true);
  ExpectLog("EnableKeyword Fail! Not Exist Key:Gold");
  Table::EnableKeyword(material, "Gold", true);
  EXPECT_EQ(state(), std::pair(2, true));
  Table::DisableKeyword(material, 2);
  EXPECT_EQ(state(), std::pair(0, false));

  material = Unlit(Color::White());
  Table::EnableKeyword(material, 2, true);
  EXPECT_EQ(state(), std::pair(0, false)) << "its shader has no effects";
}

class Instancing : public PipelineTest {
 protected:
  Instancing() : PipelineTest(200, 200) { AddPixelCamera(); }

  /// Quads of 2 by 2 pixels, in rows of 100 from the bottom left.
  static InstancingDrawItem Tiles(int count, Material* material, float scaleX = 2) {
    InstancingDrawItem item{&Mesh::Quad(), material, scaleX < 0};
    for (int i = 0; i < count; ++i) {
      const Vector3 center{static_cast<float>(i % 100 * 2 + 1), static_cast<float>(i / 100 * 2 + 1), 0};
      item.matrices.push_back(Matrix4x4::TRS(center, {}, {scaleX, 2, 1}));
    }
    return item;
  }

  int64_t Count(Color color) const { return std::ranges::count(frame.pixels, ToColor32(color)); }

  SRPScene& scene = *New<SceneObject>("Scenery")->AddComponent<SRPScene>();
};

TEST_F(Instancing, TenThousandCopiesDrawWholeInFewCallsAlsoOnASmallDevice) {
  scene.SetInstances({Tiles(10000, Unlit(Color::Red()))});
  GraphicsDevice& device = GraphicsDevice::Current();
  const int64_t before = device.Counters().draws;
  DrawFrame();
  // 10000 copies of 4 pixels fill the 200 by 200 picture exactly, so a single lost copy shows.
  EXPECT_EQ(Count(Color::Red()), 40000);
  EXPECT_LE(device.Counters().draws - before, 100);

  DeviceCapabilities least = device.Capabilities();
  least.maxVertexUniformVectors = 256;
  device.Restrict(least);
  // Under full white ambient light the lit green is exact, as Count needs.
  RenderSettings::Current().ambientSkyColor = Color::White();
  scene.SetInstances({Tiles(10000, Lit(Color::Green()))});
  DrawFrame();
  EXPECT_EQ(Count(Color::Green()), 40000);

  scene.SetEnabled(false);
  DrawFrame();
  EXPECT_EQ(Count(Color::Green()), 0);
}

TEST_F(Instancing, MirroredCopiesAndShadersWithoutInstancingStillShow) {
  scene.SetInstances({Tiles(300, Unlit(Color::Red()), -2), Tiles(100, New<Material>(&Shader::Error()))});
  DrawFrame();
  // The plain copies lie over the first 100 mirrored ones: 100 * 4 = 400 pixels in the error
  // shader's magenta, and 300 * 4 - 400 = 800 still red.
  EXPECT_EQ(Count({1, 0, 1}), 400);
  EXPECT_EQ(Count(Color::Red()), 800);
}

TEST_F(Instancing, EachScenesGroupsTakeThatScenesLightmap) {
  InstancingDrawItem tiles = Tiles(1000, Lit(Color::White()));
  tiles.lightmapIndex = 0;
  // A scale of 0 gathers a whole tile on one point of the 2 by 1 lightmap: u = 0.25 is the middle
  // of the left pixel, and 0.75, for the last tile, that of the right. So 999 * 4 = 3996 pixels
  // take the light and the 4 of the last tile, (199, 19) among them, are blue.
  tiles.lightmapScaleOffsets.assign(1000, {0, 0, 0.25f, 0.5f});
  tiles.lightmapScaleOffsets.back().z = 0.75f;
  for (const Color light : {Color::Red(), Color::Green()}) {
    Picture lightmap = Picture::Filled(2, 1, ToColor32(light));
    lightmap.pixels[1] = ToColor32(Color::Blue());
    RenderSettings::Current().lightmaps = {New<Texture2D>(lightmap)};
    scene.SetInstances({tiles});
    DrawFrame();
    EXPECT_EQ(Count(light), 3996);
    EXPECT_TRUE(PixelIs(199, 19, Color::Blue()));
    EXPECT_FALSE(Shader::IsGlobalKeywordEnabled("LIGHTMAP_ON"));
  }
}

using DepthPyramid = PipelineTest;

TEST_F(DepthPyramid, EachLevelHoldsTheFarthestDepthBeneathOnBothRoads) {
  if (!GraphicsDevice::Current().Capabilities().compute) GTEST_SKIP() << "this device has no compute";
  Camera& camera = AddPixelCamera();
  camera.nearClipPlane = 0, camera.farClipPlane = 40;
  // A wall at depth 0.25 with a slit one pixel wide, through which another at 0.5 shows. The top is empty.
  AddQuad({0, 0, 33, 48}, 0, Unlit(Color::Red()));
  AddQuad({34, 0, 30, 48}, 0, Unlit(Color::Red()));
  AddQuad({0, 0, 64, 48}, 10, Unlit(Color::Green()));
  Ref<RenderTexture> pyramid;
  TestFeature probe;
  probe.onPass = [&](auto, PipelineContext& context) { pyramid = context.lastHizMipmap; };
  probe.Add(PassEvent::AfterRenderingTransparents);
  asset->cullingSetting = New<CullingSetting>();
  HizSetting& hiz = asset->cullingSetting->hiz;
  hiz.useHiz = true;

  for (const bool withKernels : {true, false}) {
    SCOPED_TRACE(withKernels);
    hiz.isGPUDriven = withKernels;
    const int64_t before = GraphicsDevice::Current().Counters().dispatches;
    DrawFrame();
    EXPECT_EQ(GraphicsDevice::Current().Counters().dispatches - before, withKernels ? 5 : 0);
    EXPECT_TRUE(PixelIs(33, 10, Color::Green()));
    ASSERT_EQ(pyramid->MipCount(), 5);
    for (int level = 0; level < 5; ++level) {
      const Picture depths = pyramid->ReadPixels(level);
      // Level 0 has 8 by 4 texels for a screen pixel. At level 4 columns 32 and 33 fall together,
      // 256 >> 4 = 264 >> 4 = 16, so column 32 takes the slit's farther 128; at level 3 they are
      // still 32 and 33.
      const auto at = [&](int x, int y) { return depths.pixels[(y * 4 >> level) * depths.width + (x * 8 >> level)].r; };
      // Depths are scaled to 255: 0.25 is about 64, 0.5 about 128, and empty is 255.
      EXPECT_NEAR(at(10, 10), 64, 1) << level;
      EXPECT_NEAR(at(33, 10), 128, 1) << level;
      EXPECT_NEAR(at(32, 10), level < 4 ? 64 : 128, 1) << level;
      EXPECT_EQ(at(10, 56), 255) << level;
    }
  }
  hiz.useHiz = false;
  DrawFrame();
  EXPECT_FALSE(pyramid);
}

using Tools = EngineTest;

TEST_F(Tools, TheFlyCameraTurnsAndMovesOnlyWhileThePointerIsHeld) {
  Transform& transform = New<SceneObject>("Eye")->AddComponent<FlyCamera>()->GetTransform();
  Replay("0 keydown W\n1 move 100 100\n2 move 200 200");
  EXPECT_EQ(transform.Position(), Vector3());

  Replay("0 press 200 200\n1 move 560 320");
  // 360 pixels along x turn it by 90 degrees and 120 along y tilt it by 30, a quarter of a degree
  // for each pixel.
  EXPECT_NEAR(transform.EulerAngles().y, 90, 0.01f);
  EXPECT_NEAR(transform.EulerAngles().x, 30, 0.01f);

  Replay("0 keydown LeftShift\n0 keydown Space");
  RunFrames(98);
  const Vector3 before = transform.Position();
  RunFrames();
  const Vector3 speed = (transform.Position() - before) / kFrameSeconds;
  // W is still held from the first replay. Facing x and tilted 30 degrees, the move keeps the
  // level part, 750 * cos 30 = 649.5, and drops the vertical one.
  EXPECT_NEAR(speed.x, 750 * std::cos(30 * Math::kDegToRad), 1);
  EXPECT_EQ(speed.y, 0);
}

TEST_F(Tools, TheFirstActiveProxyOfALayerIsFound) {
  SceneObject* objects[3];
  for (SceneObject*& object : objects) {
    object = New<SceneObject>("Layer");
    object->AddComponent<TerrainLayerObjectProxy>()->orignalLayerPath = "grass";
  }
  objects[0]->SetActive(false);
  // The third is active too, but the second comes first.
  EXPECT_EQ(TerrainLayerObjectProxy::SearchLayerObject("grass"), objects[1]);
  EXPECT_EQ(TerrainLayerObjectProxy::SearchLayerObject("sand"), nullptr);
}

}  // namespace
}  // namespace Quorvel
