#include "platform/graphics/resources/shader.h"
#include "scene_components/cameras/cut_scenes/camera_fade.h"
#include "tests/render/pipeline_test.h"

namespace Quorvel {
namespace {

/// A white square seen by the main camera, and a fade on a later camera of its own, with the built-in fade to black.
class CameraFadePixels : public PipelineTest {
 protected:
  CameraFadePixels() {
    AddQuad({24, 24, 16, 16}, 0, Unlit(Color::White()));
    Camera& own = AddLaterCamera("Untagged", 5);
    fade = own.GetObject().AddComponent<CameraFadeInAndOut>();
    fade->shader = Shader::Find("Quorvel/CameraFade");
  }

  Camera& main = AddPixelCamera();
  CameraFadeInAndOut* fade = nullptr;
};

TEST_F(CameraFadePixels, TheFadeDarkensTheWholeImageAndLeavesItAsItWasAtTheEnd) {
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::White())) << "no fade drawn while off";
  fade->TriggerFade();
  RunFrames(25, 0.02f);
  DrawFrame();  // half a second in
  EXPECT_TRUE(PixelIs(32, 32, Color::Gray(), 12));
  EXPECT_TRUE(PixelIs(4, 4, Color::Black()));
  RunFrames(24, 0.02f);
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::Black(), 12)) << "out, after a second";
  RunFrames(60, 0.02f);
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, Color::White())) << "in again, and off";
  EXPECT_FALSE(fade->Enabled());
}

}  // namespace
}  // namespace Quorvel
