/*
 * Tests mesh particles from the modules up: first the values that rotation, movement, scale and
 * sheet modules give for a share of the life from 0 to 1, then the particle component that plays
 * them. A test builds an inactive particle, sets its fields and activates the object, which starts
 * the life or its delay; after that it passes time by hand through UpdateTime or UpdateParticle.
 * The test of sent values runs the render-begin step of MaterialPropertyBlocks before it reads the
 * renderer's block.
 */
#include "foundation/tables/system_infos.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "pools/scene/material_property_blocks.h"
#include "pools/scene/renderer_visibles.h"
#include "render/particles/mesh_particle_renderer.h"
#include "tests/support/engine_test.h"

namespace Quorvel::Particle {
namespace {

// Its value equals the time: both keys lie on the diagonal and the slopes are 1.
AnimationCurve Linear() { return {{{0, 0, 1, 1}, {1, 1, 1, 1}}}; }

class MeshParticles : public EngineTest {
 protected:
  ~MeshParticles() override {
    MaterialPropertyBlocks::OnGameStop();
    RendererVisibles::OnGameStop();
  }

  /// A particle on a mesh renderer, not yet enabled, that updates whether or not a camera sees it.
  static MeshParticleRenderer& Add(float duration = 2, bool loop = false) {
    auto* object = New<SceneObject>("Spark");
    // Inactive before the components arrive, so that startTime and startDelay can still be set;
    // activation is what applies them.
    object->SetActive(false);
    object->AddComponent<MeshRenderer>();
    auto& particle = *object->AddComponent<MeshParticleRenderer>();
    particle.duration = duration;
    particle.isLoop = loop;
    particle.isLocal = true;
    particle.forceInvisiblesUpdate = true;
    return particle;
  }
};

TEST(MeshParticleModules, GiveTheirValuesOverTheLife) {
  Rotation turn{.enable = true, .axesVelocity = {90, 0, 30}, .axesVelocityPow = {2, 1, 1}};
  // x is 90 * 0.5 * 0.5 = 22.5 from its power of 2, and z is 30 * 0.5 = 15.
  EXPECT_EQ(turn.GetTrsRotation(0.5f), (Vector3{22.5f, 0, 15}));
  EXPECT_EQ(Rotation{}.GetTrsRotation(0.5f), Vector3{});

  Move square{.enable = true, .type = MoveType::Square, .moveSquareDistance = {2, 1}};
  EXPECT_EQ(square.GetTrsMove(0), (Vector3{-1, 1, 0}));
  EXPECT_EQ(square.GetTrsMove(0.25f), (Vector3{1, 1, 0}));
  EXPECT_EQ(square.GetTrsMove(0.5f), (Vector3{1, -1, 0}));
  square.squareMoveDir = SquareMoveDir::X;
  // Facing x, the corner (1, 1, 0) becomes (0, 1, 1): the sideways part goes to z.
  EXPECT_EQ(square.GetTrsMove(0.25f), (Vector3{0, 1, 1}));

  Scale grow{.enable = true, .curveX = Linear(), .curveY = AnimationCurve{}, .curveScale = {2, 5, 5}};
  EXPECT_EQ(grow.GetTrsScale(0.5f), (Vector3{1, 1, 1})) << "all axes follow the x curve";
  EXPECT_EQ(Scale{}.GetTrsScale(0.5f), Vector3::One());

  UVAnimation sheet{.tiles = {4, 2}, .lifeCurve = Linear(), .count = 8, .enable = true};
  // The offset (0.75, 0.5) is the fourth column of four in the upper of two rows: frame 3, counted
  // from 0 at the top left. Half of the way from 0 to 7 is 3.5, cut down to 3.
  EXPECT_EQ(sheet.GetSheet(0.5f), (Vector4{0.75f, 0.5f, 4, 2}));
  sheet.tiles = {0, 0};
  sheet.lifeCurve.reset();
  EXPECT_EQ(sheet.GetSheet(0.5f), (Vector4{0, 0, 1, 1})) << "no tiles and no curve: one frame, no division by zero";
  const UV0ZWAnimation extra{.enable = true, .uvZCurve = Linear()};
  EXPECT_EQ(extra.GetUV(0.25f), (Vector4{0.25f, 0, 0, 0}));
}

TEST(MeshParticleModules, ClearingGivesWhatANewModuleHas) {
  Rotation used{.enable = true, .axesVelocity = {1, 2, 3}, .axesVelocityPow = {4, 4, 4}, .curveScale = {7, 7, 7}};
  used.Clear();
  EXPECT_EQ(used.axesVelocityPow, Vector3::One());
  EXPECT_EQ(used.curveScale, Vector3::One());
  EXPECT_EQ(used.GetTrsRotation(0.5f), Rotation{}.GetTrsRotation(0.5f));
}

TEST_F(MeshParticles, TheLifeStartsAtItsStartTimeAndStopsOrWraps) {
  MeshParticleRenderer& once = Add(20);
  once.startTime = 25;
  once.GetObject().SetActive(true);
  // A start at 25 in a life of 20 wraps to 5 even without looping; the 15 added next then ends it.
  EXPECT_FLOAT_EQ(once.passTime, 5);
  once.UpdateTime(15);
  EXPECT_EQ(once.GetPlayState(), ParticlePlayState::Stop);
  EXPECT_EQ(once.passTime, 20);
  EXPECT_TRUE(once.GetMeshRenderer()->forceRenderingOff);

  MeshParticleRenderer& looping = Add(2, true);
  looping.GetObject().SetActive(true);
  EXPECT_FALSE(looping.GetMeshRenderer()->forceRenderingOff);
  looping.UpdateTime(2.5f);
  EXPECT_EQ(looping.GetPlayState(), ParticlePlayState::Playing);
  EXPECT_FLOAT_EQ(looping.passTime, 0.5f);

  MeshParticleRenderer& late = Add();
  late.startDelay = 1;
  late.GetObject().SetActive(true);
  EXPECT_EQ(late.GetPlayState(), ParticlePlayState::Waiting);
  EXPECT_TRUE(late.GetMeshRenderer()->forceRenderingOff);
  late.UpdateTime(1);
  EXPECT_EQ(late.GetPlayState(), ParticlePlayState::Playing);
  EXPECT_FALSE(late.GetMeshRenderer()->forceRenderingOff);
}

TEST_F(MeshParticles, TheSpeedSetsHowOftenItStepsNotHowFastItLives) {
  struct Case {
    float speed;
    int mostSteps;  ///< In 1.05 seconds.
  };
  // A step is due every 1 / (speed * 60) seconds, with the speed held at 1/60 or more. In 126
  // frames of 1/120, or 1.05 seconds, that makes 63 steps at speed 1, 31 whole ones at 0.5, and
  // one at 0.
  for (const auto [speed, mostSteps] : {Case{1, 63}, Case{0.5f, 31}, Case{0, 1}}) {
    MeshParticleRenderer& particle = Add(100, true);
    particle.GetObject().SetActive(true);
    particle.simulationSpeed = speed;
    int steps = 0;
    for (int frame = 0; frame < 126; ++frame) {
      const float before = particle.passTime;
      particle.UpdateParticle(1.f / 120);
      steps += particle.passTime != before;
    }
    EXPECT_LE(steps, mostSteps) << speed;
    // Summed float frame times may push the last step just past the end, so one fewer is accepted.
    EXPECT_GE(steps, mostSteps - 1) << speed;
    // The life has all the time but what waits for the next step.
    const float interval = 1 / (std::max(speed, 1.f / 60) * 60);
    EXPECT_GE(particle.passTime, 1.05f - interval - 1e-3f) << speed;
    EXPECT_LE(particle.passTime, 1.05f + 1e-3f) << speed;
  }
}

TEST_F(MeshParticles, ASecondPauseDoesNotLoseTheStateToResumeTo) {
  MeshParticleRenderer& particle = Add();
  particle.GetObject().SetActive(true);
  particle.PauseParticle();
  particle.PauseParticle();
  // Had the second pause stored the paused state over Playing, resuming would lead back into the
  // pause.
  particle.ResumeParticle();
  EXPECT_EQ(particle.GetPlayState(), ParticlePlayState::Playing);
  particle.StopParticle();
  // An explicit stop goes back to 0, unlike a life that runs out and stays at its duration.
  EXPECT_EQ(particle.passTime, 0);
  EXPECT_TRUE(particle.GetMeshRenderer()->forceRenderingOff);
}

TEST_F(MeshParticles, ValuesAreSentWhenTheyChangeAndOnlyWhileSeen) {
  MeshParticleRenderer& particle = Add(1, true);
  particle.enableParticleFunc = GPUParticlePropertyID::ENABLE_COLOR_GRADIENT | GPUParticlePropertyID::ENABLE_MOVE;
  Gradient fade;
  fade.SetKeys({{Color::Black(), 0}, {Color::White(), 1}}, {{1, 0}, {1, 1}});
  particle.gradientValueArray = {{1, fade}};
  // The arrays name module values by number: 101 sets the move type and 103 its target. 401
  // belongs to a module whose bit is not in enableParticleFunc, so it creates nothing.
  particle.intValueArray = {{101, static_cast<int>(MoveType::TargetDistance)}, {401, 9}};  // 401: no sheet module
  particle.vector4ValueArray = {{103, {0, 4, 0, 0}}};
  particle.SetSerializedData();
  EXPECT_FALSE(particle.modules.uvAnimation);
  particle.GetObject().SetActive(true);
  Renderer& renderer = *particle.GetMeshRenderer();
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  const PropertyId vertColor = PropertyId::FromNumber(GPUParticleShaderID::vertColorID);
  EXPECT_EQ(renderer.PropertyBlock().GetColor(vertColor), Color::Black()) << "an opaque black is sent at once";
  EXPECT_TRUE(renderer.PropertyBlock().Has(PropertyId::FromNumber(GPUParticleShaderID::uvAnimationSheetID)));

  particle.UpdateParticle(0.5f);
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  EXPECT_EQ(particle.GetTransform().LocalPosition(), (Vector3{0, 2, 0}));
  EXPECT_NEAR(renderer.PropertyBlock().GetColor(vertColor).r, 0.5f, 1e-3f);

  // Unseen, it lives on but sends nothing.
  particle.forceInvisiblesUpdate = false;
  particle.UpdateParticle(0.25f);
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  EXPECT_FLOAT_EQ(particle.passTime, 0.75f);
  // Had it been seen, the gradient would have given 0.75 by now.
  EXPECT_NEAR(renderer.PropertyBlock().GetColor(vertColor).r, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace Quorvel::Particle
