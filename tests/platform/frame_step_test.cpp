#include <functional>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/canvas/text_mesh.h"
#include "platform/input/devices/input.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/tween/tweens.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

class FrameStepTest : public EngineTest {};

int64_t StepsInTheFrame() {
  int64_t steps = 0;
  for (int phase = 0; phase <= static_cast<int>(Phase::FrameEnd); ++phase) {
    steps += static_cast<int64_t>(PlayerLoop::On(static_cast<Phase>(phase)).Size());
  }
  return steps;
}

// A frame after the application has quit runs only the steps of the services that are used again: what ran before
// the quit leaves nothing behind that each empty frame would call.
TEST_F(FrameStepTest, ServicesLeaveTheFrameWhenTheApplicationQuitsAndJoinAgainWhenUsed) {
  struct Case {
    std::string_view service;
    std::function<void()> use;
  };
  float value = 0;
  const Case cases[] = {
      {"tweens", [&] { Tweens::FromTo(0.f, 1.f, 1, [&](float now) { value = now; }); }},
      {"animators", [] { New<SceneObject>()->AddComponent<Animator>(); }},
      {"particles", [] { New<SceneObject>()->AddComponent<ParticleSystem>(); }},
      {"physics", [] { New<SceneObject>()->AddComponent<BoxCollider>(); }},
      {"text meshes", [] { New<SceneObject>()->AddComponent<TextMesh>(); }},
      {"input", [] { Input::Push(DeviceEvent{}); }},
  };
  Application::Shutdown();
  const int64_t idle = StepsInTheFrame();
  for (const Case& c : cases) {
    c.use();
    const int64_t used = StepsInTheFrame();
    EXPECT_GT(used, idle) << c.service;
    RunFrames();
    Application::Shutdown();
    EXPECT_EQ(StepsInTheFrame(), idle) << c.service << " stayed in the frame after the quit";
    c.use();
    EXPECT_EQ(StepsInTheFrame(), used) << c.service << " joined again, once";
    Application::Shutdown();
  }

  // And a step that joined again runs: a tween made after a quit moves.
  value = 0;
  cases[0].use();
  RunFrames();
  EXPECT_GT(value, 0);
}

}  // namespace
}  // namespace Engine
