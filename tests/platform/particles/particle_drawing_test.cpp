/*
 * Draws particle systems into a small picture and reads single pixels back, to check how the
 * renderer places, sizes, colours, sorts, masks and culls them. One world unit is one pixel, so a
 * particle's position and size tell which pixels it must cover. A test builds its systems, may
 * still change them, runs at least one frame so that the particles are born and handed to the
 * renderer, and then draws. Where variants take turns at one place on the screen, the earlier one
 * is destroyed or switched off before the next is drawn.
 */
#include "platform/graphics/device/device.h"
#include "platform/graphics/device/render_state.h"
#include "platform/graphics/resources/shader.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "tests/support/pixel_test.h"

namespace Engine {
namespace {

class ParticleDrawing : public PixelTest {
 protected:
  // The tint is multiplied with the particle's own colour: red particles under a green tint would
  // come out black, which is why a tinted system starts from white.
  static Material* ParticleMaterial(Color tint = Color::White()) {
    auto* material = New<Material>(Shader::Find("Quorvel/Particle"));
    material->SetColor("_TintColor", tint);
    return material;
  }

  /// `count` still particles of `size` at `position`, drawn by `mode`.
  static ParticleSystemRenderer& Still(Vector3 position, float size, ParticleRenderMode mode, Material* material,
                                       int count = 1) {
    auto* object = New<SceneObject>("Particles");
    object->SetActive(false);
    object->GetTransform().SetPosition(position);
    auto& system = *object->AddComponent<ParticleSystem>();
    system.main.startLifetime = 100;
    system.main.startSpeed = 0;
    system.main.startSizeX = size;
    system.main.startColor = Color::Red();
    system.shape.enabled = false;
    system.emission.rateOverTime = 0;
    // The burst is born in the first frame that runs, not on activation, so tests can go on
    // changing start values through the returned renderer's object. A count of 0 leaves the births
    // to `Emit` or to a rate set later.
    system.emission.bursts = {{.time = 0, .count = static_cast<float>(count)}};
    auto& renderer = *object->AddComponent<ParticleSystemRenderer>();
    renderer.renderMode = mode;
    renderer.SetSharedMaterial(material);
    object->SetActive(true);
    return renderer;
  }

  Camera& camera = AddPixelCamera();
};

TEST_F(ParticleDrawing, BillboardsFaceTheCameraAndTakeSizeColourAndTurn) {
  Still({16, 32, 0}, 16, ParticleRenderMode::Billboard, ParticleMaterial());
  ParticleSystemRenderer& turned =
      Still({48, 32, 0}, 16, ParticleRenderMode::Billboard, ParticleMaterial(Color::Green()));
  ParticleSystem& turning = *turned.GetObject().GetComponent<ParticleSystem>();
  turning.main.startRotationZ = 45;
  turning.main.startColor = Color::White();
  RunFrames(1);
  DrawFrame();
  EXPECT_TRUE(PixelIs(16, 32, Color::Red()));
  EXPECT_TRUE(PixelIs(10, 26, Color::Red()));
  EXPECT_TRUE(PixelIs(4, 32, Color::Black()));
  // A square of side 16 turned by 45 degrees reaches 11 pixels up, and leaves its old corners empty.
  EXPECT_TRUE(PixelIs(48, 42, Color::Green()));
  // This point lies 7 to the right and 7 up, inside an unturned square. Turned by 45 degrees, the
  // square ends where the two offsets add up to 8 times the root of 2, about 11.3, and here they
  // add up to 14.
  EXPECT_TRUE(PixelIs(55, 39, Color::Black()));
}

TEST_F(ParticleDrawing, TheOtherModesStretchLieFlatStandOrUseTheMesh) {
  ParticleSystemRenderer& stretched = Still({8, 32, 0}, 4, ParticleRenderMode::Stretch, ParticleMaterial());
  ParticleSystem& flying = *stretched.GetObject().GetComponent<ParticleSystem>();
  flying.main.startSpeed = 1;
  flying.shape.enabled = true;
  flying.shape.shapeType = ParticleShapeType::SingleSidedEdge;  // flies along +y
  // A radius of 0 shrinks the edge to a point, so that the particle still gets a direction but
  // stays in its column.
  flying.shape.radius = 0;
  // The length is this scale times the size: 8 times 4 is 32, so the quad runs from y = 0 up to
  // the particle at 32 and stays 4 wide.
  stretched.lengthScale = 8;
  Still({24, 32, 0}, 16, ParticleRenderMode::HorizontalBillboard, ParticleMaterial());
  Still({40, 32, 0}, 8, ParticleRenderMode::VerticalBillboard, ParticleMaterial());
  ParticleSystemRenderer& meshes = Still({56, 32, 0}, 6, ParticleRenderMode::Mesh, ParticleMaterial());
  meshes.mesh = &Mesh::Cube();
  RunFrames(1);
  DrawFrame();
  // Stretched to 32 along its flight, which ends at the particle.
  EXPECT_TRUE(PixelIs(8, 20, Color::Red()));
  EXPECT_TRUE(PixelIs(8, 36, Color::Black()));
  EXPECT_TRUE(PixelIs(12, 20, Color::Black()));
  // Flat on the ground, it is seen edge-on.
  EXPECT_TRUE(PixelIs(24, 36, Color::Black()));
  // The upright billboard of 8 reaches from 28 to 36 and the cube of 6 from 29 to 35, so these two
  // points lie just inside them.
  EXPECT_TRUE(PixelIs(40, 35, Color::Red()));
  EXPECT_TRUE(PixelIs(56, 34, Color::Red()));
  EXPECT_TRUE(PixelIs(56, 38, Color::Black()));
}

TEST_F(ParticleDrawing, OneDrawPerSystemAndMaterialWhateverTheCount) {
  Material* material = ParticleMaterial();
  Still({16, 16, 0}, 2, ParticleRenderMode::Billboard, material, 500);
  Still({48, 48, 0}, 2, ParticleRenderMode::Billboard, material, 300);
  RunFrames(1);
  DrawFrame();
  // The counter runs on from frame to frame, so it is read before and after. The draw above comes
  // first so that anything done only once stays out of the difference.
  const int64_t before = GraphicsDevice::Current().Counters().draws;
  DrawFrame();
  EXPECT_EQ(GraphicsDevice::Current().Counters().draws - before, 2);
  EXPECT_TRUE(PixelIs(16, 16, Color::Red()));
  EXPECT_TRUE(PixelIs(48, 48, Color::Red()));
}

TEST_F(ParticleDrawing, SoftParticlesFadeWhereTheyMeetTheScene) {
  // The scene's depth everywhere: halfway between the near and the far plane, that is 50 in front of the camera,
  // which stands at z = -10.
  auto* depth = New<Texture2D>(1, 1);
  depth->SetPixel(0, 0, {128, 128, 128, 255});
  Shader::Globals().SetTexture("_CameraDepthTexture", depth);
  // With the near plane at 0, half the depth range is half the far distance, and the scene lies at
  // z = 40. The particle at z = 35 then fades to 5 times 0.1 = 0.5, while the one at z = 0 gets 4,
  // held to 1.
  camera.nearClipPlane = 0;
  Material* soft = ParticleMaterial();
  soft->EnableKeyword("SOFTPARTICLES_ON");
  soft->SetFloat("_InvFade", 0.1f);
  Still({16, 32, 35}, 16, ParticleRenderMode::Billboard, soft);  // 5 in front of the scene: half faded
  Still({48, 32, 0}, 16, ParticleRenderMode::Billboard, soft);   // far in front: whole
  RunFrames(1);
  DrawFrame();
  // 128 of 255 isn't quite a half, which the tolerance allows for.
  EXPECT_TRUE(PixelIs(16, 32, {0.5f, 0, 0}, 8));
  EXPECT_TRUE(PixelIs(48, 32, Color::Red()));
}

// Others may replace the renderer's block between its step and its draw (an interface effect's fade and clip); the
// particles it wrote there stay, beside the values of the new block.
TEST_F(ParticleDrawing, AReplacedBlockKeepsTheParticlesAndAddsItsOwnValues) {
  ParticleSystemRenderer& renderer = Still({32, 32, 0}, 16, ParticleRenderMode::Billboard, ParticleMaterial());
  RunFrames(1);
  // The new block must come after the step, which writes the particles into the old one, and no
  // further step may follow before the draw: it would write them again and hide a loss.
  MaterialPropertyBlock faded;
  faded.SetFloat("_AlphaMultiplier", 0.5f);
  renderer.SetPropertyBlock(&faded);
  EXPECT_TRUE(renderer.PropertyBlock().GetTexture("_ParticleData"));
  EXPECT_EQ(renderer.PropertyBlock().GetFloat("_AlphaMultiplier"), 0.5f);
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color(0.5f, 0, 0, 1), 4)) << "half faded over black";
}

// ---- The renderer's settings
// -----------------------------------------------------------------------------------------

/// A particle 4 wide and 16 tall, to tell which way it stands.
ParticleSystemRenderer& Tall(ParticleSystemRenderer& renderer) {
  ParticleSystem& system = *renderer.GetObject().GetComponent<ParticleSystem>();
  // Without this the x size counts for every axis and the particle would be a square.
  system.main.startSize3D = true;
  system.main.startSizeX = 4;
  system.main.startSizeY = 16;
  return renderer;
}

// A looping ring buffer sends its ages round, so the one born first may read younger: the order of birth decides.
TEST_F(ParticleDrawing, OldestInFrontMeansFirstBornInALoopingRingBuffer) {
  for (const bool loops : {false, true}) {
    ParticleSystemRenderer& renderer = Still({32, 32, 0}, 16, ParticleRenderMode::Billboard, ParticleMaterial(), 0);
    renderer.sortMode = ParticleSortMode::OldestInFront;
    auto& system = *renderer.GetObject().GetComponent<ParticleSystem>();
    system.main.startLifetime = 1;
    if (loops) system.main.ringBufferMode = ParticleRingBufferMode::LoopUntilReplaced;
    system.Emit(1);
    RunFrames(15, 0.02f);
    // Each particle takes the start colour at its birth, so the first one stays red.
    system.main.startColor = Color::Green();
    system.Emit(1);
    // The red one is 1.1 seconds old: gone without the ring buffer, gone round to 0.1 with it, beside a green 0.8.
    RunFrames(40, 0.02f);
    DrawFrame();
    EXPECT_TRUE(PixelIs(32, 32, loops ? Color::Red() : Color::Green())) << (loops ? "looping" : "plain");
    // Both passes draw at the same place, so the first system must be out of the picture in the
    // second.
    renderer.GetObject().SetActive(false);
  }
}

TEST_F(ParticleDrawing, AlignmentTurnsBillboardsToTheViewTheWorldTheSystemOrTheirFlight) {
  struct Case {
    const char* what;
    ParticleAlignment alignment;
    float turnOfSystem;  ///< About z, in degrees.
    bool flying;         ///< Along the world's +x.
    bool standsUpright;
  };
  const Case cases[] = {
      {"view, however the system turns", ParticleAlignment::View, 90, false, true},
      {"world, however the system turns", ParticleAlignment::World, 90, false, true},
      {"local follows the system", ParticleAlignment::Local, 90, false, false},
      {"local of an unturned system", ParticleAlignment::Local, 0, false, true},
      {"velocity lays it along its flight", ParticleAlignment::Velocity, 0, true, false},
      {"velocity without flight faces the view", ParticleAlignment::Velocity, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystemRenderer& renderer = Tall(Still({32, 32, 0}, 1, ParticleRenderMode::Billboard, ParticleMaterial()));
    renderer.alignment = c.alignment;
    ParticleSystem& system = *renderer.GetObject().GetComponent<ParticleSystem>();
    system.main.simulationSpace = ParticleSimulationSpace::World;
    renderer.GetTransform().SetRotation(Quaternion::Euler({0, 0, c.turnOfSystem}));
    if (c.flying) {
      // Fast enough to have a direction, too slow to leave its place within one frame.
      system.main.startSpeed = 0.01f;
      system.shape.enabled = true;
      system.shape.shapeType = ParticleShapeType::SingleSidedEdge;  // along the system's +y
      system.shape.radius = 0;
      // A quarter turn back about z points the system's +y along the world's +x.
      renderer.GetTransform().SetRotation(Quaternion::Euler({0, 0, -90}));
    }
    RunFrames(1);
    DrawFrame();
    // The particle is 4 by 16, so of two points 6 from the centre, one above and one beside,
    // exactly one is covered.
    EXPECT_EQ(PixelIs(32, 38, Color::Red()), c.standsUpright);
    EXPECT_EQ(PixelIs(38, 32, Color::Red()), !c.standsUpright);
    EXPECT_TRUE(PixelIs(32, 32, Color::Red()));
    DestroyImmediate(&renderer.GetObject());
  }
}

TEST_F(ParticleDrawing, FreeformStretchingKeepsAParticleThatFliesAtTheCameraInSight) {
  for (const bool freeform : {false, true}) {
    ParticleSystemRenderer& renderer = Still({32, 32, 0}, 8, ParticleRenderMode::Stretch, ParticleMaterial());
    ParticleSystem& system = *renderer.GetObject().GetComponent<ParticleSystem>();
    system.main.startSpeed = 1;
    system.shape.enabled = true;
    system.shape.shapeType = ParticleShapeType::SingleSidedEdge;  // along the system's +y, here at the camera
    system.shape.radius = 0;
    // The flight now runs along the camera's line of sight, so it has no length on the screen for
    // the ordinary stretching to follow.
    renderer.GetTransform().SetRotation(Quaternion::Euler({90, 0, 0}));
    renderer.freeformStretching = freeform;
    RunFrames(1);
    DrawFrame();
    // A stretched particle ends at its position.
    EXPECT_EQ(PixelIs(32, 28, Color::Red()), freeform) << "seen end-on";
    DestroyImmediate(&renderer.GetObject());
  }
}

TEST_F(ParticleDrawing, PivotMovesTheQuadOffItsPositionAndFlipMirrorsItsPicture) {
  // Left half red, right half green.
  auto* halves = New<Texture2D>(2, 1);
  halves->filterMode = FilterMode::Point;
  halves->SetPixel(0, 0, {255, 0, 0, 255});
  halves->SetPixel(1, 0, {0, 255, 0, 255});
  const auto textured = [&] {
    Material* material = ParticleMaterial();
    material->SetMainTexture(halves);
    return material;
  };
  ParticleSystemRenderer& plain = Still({16, 16, 0}, 16, ParticleRenderMode::Billboard, textured());
  ParticleSystemRenderer& flipped = Still({48, 16, 0}, 16, ParticleRenderMode::Billboard, textured());
  ParticleSystemRenderer& pivoted = Still({16, 48, 0}, 16, ParticleRenderMode::Billboard, ParticleMaterial());
  // The texture is multiplied with the start colour, and red would black out its green half.
  for (auto* renderer : {&plain, &flipped})
    renderer->GetObject().GetComponent<ParticleSystem>()->main.startColor = Color::White();
  flipped.flip = {1, 0, 0};
  // The pivot counts in particle sizes: 0.5 of 16 moves the quad by 8, from 8..24 by 40..56 to
  // 16..32 by 48..64. The black point checked below would be red if the quad hadn't moved.
  pivoted.pivot = {0.5f, 0.5f, 0};
  RunFrames(1);
  DrawFrame();
  EXPECT_TRUE(PixelIs(12, 16, Color::Red()));
  EXPECT_TRUE(PixelIs(20, 16, Color::Green()));
  EXPECT_TRUE(PixelIs(44, 16, Color::Green())) << "mirrored";
  EXPECT_TRUE(PixelIs(52, 16, Color::Red()));
  // Its bottom left corner now lies on its position.
  EXPECT_TRUE(PixelIs(20, 52, Color::Red()));
  EXPECT_TRUE(PixelIs(30, 62, Color::Red()));
  EXPECT_TRUE(PixelIs(12, 44, Color::Black()));
}

TEST_F(ParticleDrawing, SizeLimitsHoldParticlesToAShareOfTheScreen) {
  // 16 pixels is a quarter of the screen's height.
  ParticleSystemRenderer& capped = Still({16, 32, 0}, 16, ParticleRenderMode::Billboard, ParticleMaterial());
  ParticleSystemRenderer& grown = Still({48, 32, 0}, 4, ParticleRenderMode::Billboard, ParticleMaterial());
  // Both limits are shares of the height of 64: 0.125 brings 16 down to 8, and 0.25 brings 4 up to
  // 16.
  capped.maxParticleSize = 0.125f;
  grown.minParticleSize = 0.25f;
  RunFrames(1);
  DrawFrame();
  EXPECT_TRUE(PixelIs(19, 32, Color::Red()));
  EXPECT_TRUE(PixelIs(22, 32, Color::Black())) << "8 wide, not 16";
  EXPECT_TRUE(PixelIs(55, 32, Color::Red())) << "16 wide, not 4";
  EXPECT_TRUE(PixelIs(58, 32, Color::Black()));
}

TEST_F(ParticleDrawing, MaskInteractionShowsParticlesInsideOrOutsideASpriteMask) {
  for (const SpriteMaskInteraction interaction : {SpriteMaskInteraction::None, SpriteMaskInteraction::VisibleInsideMask,
                                                  SpriteMaskInteraction::VisibleOutsideMask}) {
    SCOPED_TRACE(static_cast<int>(interaction));
    // A blue mask over the left half, behind the particle, that leaves 1 in the stencil.
    Material* mask = Unlit(Color::Blue());
    mask->SetInt("_Stencil", 1);
    mask->SetInt("_StencilComp", static_cast<int>(CompareFunction::Always));
    mask->SetInt("_StencilOp", static_cast<int>(StencilOp::Replace));
    // The cover ends at x = 32 and the particle spans 16 to 48, so it lies half over the mask.
    // Where it is hidden, the left point shows the blue and the right one the empty background.
    MeshRenderer& cover = AddQuad({0, 0, 32, 64}, 1, mask);
    ParticleSystemRenderer& wide = Still({32, 32, 0}, 32, ParticleRenderMode::Billboard, ParticleMaterial());
    wide.maskInteraction = interaction;
    RunFrames(1);
    DrawFrame();
    // With None both are true, since the particle then ignores the mask.
    const bool inside = interaction != SpriteMaskInteraction::VisibleOutsideMask;
    const bool outside = interaction != SpriteMaskInteraction::VisibleInsideMask;
    EXPECT_TRUE(PixelIs(24, 32, inside ? Color::Red() : Color::Blue()));
    EXPECT_TRUE(PixelIs(40, 32, outside ? Color::Red() : Color::Black()));
    DestroyImmediate(&cover.GetObject());
    DestroyImmediate(&wide.GetObject());
  }
}

TEST_F(ParticleDrawing, SortingFudgeSendsARendererBehindOthersAtItsDistance) {
  ParticleSystemRenderer& red = Still({32, 32, 0}, 16, ParticleRenderMode::Billboard, ParticleMaterial());
  ParticleSystemRenderer& green = Still({32, 32, 0}, 16, ParticleRenderMode::Billboard, ParticleMaterial());
  green.GetObject().GetComponent<ParticleSystem>()->main.startColor = Color::Green();
  // Both stand at the same distance, so the fudge alone decides. Trying it both ways rules out
  // that the order of creation did it.
  for (const bool redBehind : {true, false}) {
    (redBehind ? red : green).sortingFudge = 10;
    (redBehind ? green : red).sortingFudge = 0;
    RunFrames(1);
    DrawFrame();
    EXPECT_TRUE(PixelIs(32, 32, redBehind ? Color::Green() : Color::Red()));
  }
  red.renderMode = ParticleRenderMode::None;
  green.renderMode = ParticleRenderMode::None;
  RunFrames(1);
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::Black())) << "the None mode draws nothing";
}

TEST_F(ParticleDrawing, CullingModeHoldsASystemNoCameraSeesAndCatchesUpWhenSeen) {
  // The four side by side, out of sight, then seen: each against the one that always runs.
  const ParticleCullingMode modes[] = {ParticleCullingMode::Automatic, ParticleCullingMode::PauseAndCatchup,
                                       ParticleCullingMode::Pause, ParticleCullingMode::AlwaysSimulate};
  std::vector<ParticleSystem*> systems;
  for (const ParticleCullingMode mode : modes) {
    ParticleSystemRenderer& renderer = Still({1000, 32, 0}, 4, ParticleRenderMode::Billboard, ParticleMaterial(), 0);
    systems.push_back(renderer.GetObject().GetComponent<ParticleSystem>());
    systems.back()->main.cullingMode = mode;
    systems.back()->emission.rateOverTime = 50;
  }
  for (int frame = 0; frame < 10; ++frame) {
    // The draw is what tells the systems whether a camera saw them, so each step is followed by
    // one. Ten steps of 0.05 s at 50 a second make 25 births.
    RunFrames(1, 0.05f);
    DrawFrame();
  }
  const int always = systems[3]->ParticleCount();
  EXPECT_GE(always, 25);
  struct Case {
    bool held;
    bool caughtUp;
  };
  // The rows follow the order of `modes`. Automatic goes on running here just as AlwaysSimulate
  // does.
  const Case cases[] = {{false, true}, {true, true}, {true, false}, {false, true}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(systems[i]->IsHeldOutOfView(), cases[i].held) << i;
    // Only the first frame's births, out before anything could be seen.
    if (cases[i].held) {
      EXPECT_LE(systems[i]->ParticleCount(), 5) << i;
    } else {
      EXPECT_EQ(systems[i]->ParticleCount(), always) << i;
    }
    systems[i]->GetTransform().SetPosition({32, 32, 0});
  }
  // The draw comes first: only once a camera has seen the systems does the next step resume or
  // catch up.
  DrawFrame();
  RunFrames(1, 0.05f);
  for (size_t i = 0; i < 4; ++i) {
    if (cases[i].caughtUp) {
      EXPECT_NEAR(systems[i]->ParticleCount(), systems[3]->ParticleCount(), 1) << i;
    } else {
      // At most 5 from before, and the step of 0.05 s adds 2 or 3.
      EXPECT_LE(systems[i]->ParticleCount(), 8) << i << ": it stood, and goes on from there";
    }
  }
}

}  // namespace
}  // namespace Engine
