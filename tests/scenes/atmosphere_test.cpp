/*
 * Drives atmosphere components in small scenes: fog areas, a light switch, footprints, a gradient
 * sky, background domes and the fog as a camera draws it. The value tests call the components or
 * advance frames by set times, then read the state back. The pixel tests, built on PipelineTest,
 * draw a frame and compare single pixels. Several checks sample a half-way point, to show that a
 * transition or blend is gradual and not a jump.
 */
#include "platform/objects/loop/time.h"
#include "platform/physics/rigidbody.h"
#include "scenes/atmosphere/background_dome.h"
#include "scenes/atmosphere/scene_light_switch.h"
#include "scenes/atmosphere/sky.h"
#include "scenes/atmosphere/vertical_fog.h"
#include "tests/render/pipeline_test.h"
#include "velmora/scene/footprints.h"

namespace Quorvel {
namespace {

template <class T>
T& Add() {
  return *New<SceneObject>()->AddComponent<T>();
}

Gradient Plain(Color color) { return {.colorKeys = {{color, 0}}}; }

using AtmosphereTest = EngineTest;

TEST_F(AtmosphereTest, TheFogFollowsTheInnermostAreaAndAlwaysFindsItsWayBack) {
  auto& fog = Add<VerticalFog>();
  const auto valuesOf = [&] {
    return std::tuple(fog.GetColor(), fog.GetDensity(), fog.GetStartHeight(), fog.GetEndHeight());
  };
  // Read before there is an area to act on the fog; the last check expects all four values back
  // exactly.
  const auto own = valuesOf();
  const auto addArea = [&](float top, float seconds, Vector3 at) -> AreaAtmosphere& {
    auto& area = Add<AreaAtmosphere>();
    area.verticalFog = &fog;
    area.vfogStartHeight = top;
    area.transmitTime = seconds;
    area.GetTransform().SetPosition(at);
    auto* volume = area.GetObject().AddComponent<BoxCollider>();
    volume->SetSize({10, 10, 10});
    volume->SetIsTrigger(true);
    return area;
  };
  // Visitors are moved by their transforms, like walkers; their bodies only make them count.
  const auto visitor = [](Vector3 at) -> Transform& {
    auto& body = Add<Rigidbody>();
    body.SetIsKinematic(true);
    body.GetObject().AddComponent<SphereCollider>();
    body.GetTransform().SetPosition(at);
    return body.GetTransform();
  };
  // Outside both volumes: the boxes are 10 wide, so the first ends at x = 5 and the other begins
  // at x = 95.
  constexpr Vector3 kAway{50, 0, 0};
  addArea(10, 0.5f, {});
  AreaAtmosphere& inner = addArea(20, 0, {100, 0, 0});

  Transform& first = visitor({});
  Transform& second = visitor({1, 0, 0});
  RunFrames();
  // 0.25 s of the area's 0.5 s transition is half the way, which gives 5 on the way to 10.
  RunFrames(1, 0.25f);
  EXPECT_NEAR(fog.GetStartHeight(), 5, 1e-3);
  // The area entered last wins, and its transmitTime of 0 brings the fog to 20 without steps
  // between.
  visitor({100, 0, 0});
  RunFrames(2);
  EXPECT_EQ(fog.GetStartHeight(), 20);
  // The area goes while its visitor is still inside, so the fog has to fall back to the first area
  // without that visitor walking out. The 0.75 s run below is longer than the 0.5 s transition.
  DestroyImmediate(&inner);
  first.SetPosition(kAway);
  RunFrames(3, 0.25f);
  EXPECT_EQ(fog.GetStartHeight(), 10) << "one of two visitors is still inside";

  // Entering and leaving again in the middle of the way back must not make the half-way values the
  // ones the fog returns to.
  second.SetPosition(kAway);
  RunFrames(2, 0.25f);
  second.SetPosition({});  // Half-way back.
  RunFrames();
  second.SetPosition(kAway);
  RunFrames();
  RunFrames(3, 0.25f);
  EXPECT_EQ(valuesOf(), own);
}

// An area's entry is what takes it out again: a stale or unknown entry changes nothing.
TEST_F(AtmosphereTest, AnAreaLeavesTheFogByItsEntry) {
  auto& fog = Add<VerticalFog>();
  auto& low = Add<AreaAtmosphere>();
  auto& high = Add<AreaAtmosphere>();
  low.vfogEndHeight = -20;
  high.vfogEndHeight = 30;
  // Without transition time a single frame reaches each target, so the checks can compare exactly.
  low.transmitTime = high.transmitTime = 0;
  const AtmosphereEntry first = fog.AddAreaAtmosphere(low);
  const AtmosphereEntry second = fog.AddAreaAtmosphere(high);
  ASSERT_NE(first, second);
  RunFrames();
  EXPECT_EQ(fog.GetEndHeight(), 30);
  fog.RemoveAreaAtmosphere(second);
  // The entry is already gone, so this call must not take out low in its place: -20 stays in
  // force.
  fog.RemoveAreaAtmosphere(second);
  RunFrames();
  EXPECT_EQ(fog.GetEndHeight(), -20);
  fog.RemoveAreaAtmosphere(first);
  RunFrames();
  EXPECT_EQ(fog.GetEndHeight(), -5);
  EXPECT_EQ(std::pair(low.GetVFogEndHeight(), high.GetTransmitTime()), std::pair(-20.f, 0.f));
}

TEST_F(AtmosphereTest, TheLightSwitchSwapsLightAndLamps) {
  auto& lights = Add<SceneLightSwitch>();
  lights.warm = {.ambientSkyColor = Color::Red(), .lightGroup = New<SceneObject>()};
  lights.cool = {.ambientSkyColor = Color::Blue(), .lightGroup = New<SceneObject>()};
  lights.ActiveWarm();
  lights.ActiveCool();
  EXPECT_EQ(RenderSettings::Current().ambientSkyColor, Color::Blue());
  EXPECT_TRUE(lights.cool.lightGroup->ActiveSelf() && !lights.warm.lightGroup->ActiveSelf());
  // The render settings are shared state; without this reset the blue ambient light would carry
  // over into later tests.
  RenderSettings::Current() = {};
}

TEST_F(AtmosphereTest, FootprintsOverwriteTheOldest) {
  auto& prints = Add<Velmora::FootprintMesh>();
  Velmora::Footprint shape;
  shape.size = {2, 4};
  // Room for two prints: those at 10 and 20 fill it, and the one at 30 takes the place of the
  // first, vertices 0 to 3.
  prints.Initialize(2, nullptr);
  for (const float x : {10, 20, 30}) prints.AddFootprint({x, 0, 0}, Vector3::Forward(), Vector3::Right(), shape);

  const Mesh& mesh = *prints.GetObject().GetComponent<MeshFilter>()->sharedMesh;
  EXPECT_THAT(std::vector(mesh.Indices().begin(), mesh.Indices().end()),
              testing::ElementsAre(0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7));
  // Corners lie half the size from the centre: 30 - 2 / 2 = 29 across and 4 / 2 = 2 ahead, raised
  // by 0.02. Vertex 7 is the opposite corner of the print at 20, which must survive the
  // overwriting.
  EXPECT_EQ(mesh.Positions()[0], (Vector3{29, 0.02f, 2}));
  EXPECT_EQ(mesh.Positions()[7], (Vector3{21, 0.02f, -2}));
  EXPECT_EQ(mesh.Uv(1, 0).XY(), (Vector2{Time::TimeSinceSceneLoad() + 5, 1}));
}

TEST_F(AtmosphereTest, FootprintsLeaveAMeshThatTheFilterAlreadyHadAlone) {
  auto& prints = Add<Velmora::FootprintMesh>();
  // The Ref keeps this mesh alive after the filter has changed to another, so its points can still
  // be compared at the end.
  const Ref<Mesh> shared = New<Mesh>();
  const std::vector<Vector3> ground{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  shared->SetPositions(ground);
  prints.GetObject().AddComponent<MeshFilter>()->sharedMesh = shared;

  prints.Initialize(1, nullptr);
  prints.AddFootprint({5, 0, 0}, Vector3::Forward(), Vector3::Right(), Velmora::Footprint());
  const Mesh* own = prints.GetObject().GetComponent<MeshFilter>()->sharedMesh.Get();
  ASSERT_NE(own, shared.Get());
  EXPECT_EQ(own->Positions().size(), 4u);
  EXPECT_THAT(std::vector(shared->Positions().begin(), shared->Positions().end()), testing::ElementsAreArray(ground));
}

class SkyPixelTest : public PipelineTest {
 protected:
  static Camera& AddEye() {
    auto& camera = Add<Camera>();
    camera.GetObject().SetTag("MainCamera");
    return camera;
  }
};

TEST_F(SkyPixelTest, TheGradientSkyBlendsAndShowsItsMoon) {
  AddEye();
  auto& sky = Add<Sky>();
  // No shader is set yet, so the sky cannot make its material: it logs this and switches itself
  // off. The shader must therefore be in place before SetEnabled(true) below.
  ExpectLog("无法创建天空盒材质");
  RunFrames();
  EXPECT_FALSE(sky.Enabled());

  sky.SkyboxShader = Shader::Find("Quorvel/GradientSky");
  sky.SetEnabled(true);
  sky.SetGradient(Plain(Color::Red()));
  const Gradient blue = Plain(Color::Blue());
  sky.StartBlending(&blue);
  // Half of red and half of blue make the {0.5, 0, 0.5} expected below.
  sky.UpdateBlending(0.5f);
  sky.SpaceAlpha = 1e-4f;
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, {0.5f, 0, 0.5f}));

  // Ending the blend leaves the sky at its target, not at the red it came from: the pixel near the
  // edge is plain blue, while the moon covers the centre.
  sky.StopBlending();
  sky.MoonAlpha = 1;
  sky.MoonRotX = 0;
  sky.MoonRotY = 180;
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::White()));
  EXPECT_TRUE(PixelIs(2, 32, Color::Blue()));
  // The blend has already been stopped above, so a second stop only logs.
  ExpectLog("没有在blending状态");
  sky.StopBlending();
}

TEST_F(SkyPixelTest, ADomeIsTheSkyWhileEnabledAndLeavesItsSuccessorAlone) {
  // Far from the domes, which stand at the origin as unit cubes: they must fill the view wherever
  // the camera is.
  AddEye().GetTransform().SetPosition({500, 0, 0});
  const auto addDome = [](Color32 color) -> BackgroundDome& {
    auto& dome = Add<BackgroundDome>();
    Mesh* box = New<Mesh>();
    // Each dome gets a mesh of its own, filled from the shared cube.
    box->SetPositions(Mesh::Cube().Positions());
    box->SetIndices(Mesh::Cube().Indices());
    dome.ChangeMesh(box);
    dome.ChangeTexture(New<Texture2D>(Picture::Filled(1, 1, color)));
    return dome;
  };
  BackgroundDome& first = addDome({255, 0, 0});
  BackgroundDome& second = addDome({0, 255, 0});
  // The second dome was enabled later and is the sky now; switching off the first must not clear
  // it.
  first.SetEnabled(false);
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::Green()));
  second.SetEnabled(false);
  first.SetEnabled(true);
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::Red()));
}

TEST_F(SkyPixelTest, VerticalFogThickensDownwardsForItsCamerasOnly) {
  Camera& camera = AddPixelCamera();
  AddQuad({0, 0, 64, 64}, 0, Unlit(Color::Red()));
  auto& fog = Add<VerticalFog>();
  fog.SetColor(Color::Blue());
  fog.SetDensity(1);
  fog.SetStartHeight(48);
  fog.SetEndHeight(16);
  // Drawn first without the attach component: the fog exists, yet this camera's picture stays red
  // even at the bottom.
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 4, Color::Red()));

  camera.GetObject().AddComponent<VerticalFogAttach>();
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 4, Color::Blue()));
  // Fog grows from none at height 48 to full at 16, so 32 gets (48 - 32) / (48 - 16) = 0.5. Height
  // 4 lies below the range and is all blue, 60 lies above it and stays red.
  EXPECT_TRUE(PixelIs(32, 32, {0.5f, 0, 0.5f}, 8));
  EXPECT_TRUE(PixelIs(32, 60, Color::Red()));
  // The keyword is global, so it must be off again after the frame, or other cameras would draw
  // with fog too.
  EXPECT_FALSE(Shader::IsGlobalKeywordEnabled("ENABLE_VERTICAL_FOG"));
}

}  // namespace
}  // namespace Quorvel
