/*
 * Draws a red box through the tool component and reads back the 16 by 8 RGBAHalf texture it
 * publishes as frameTexture, checking that the screen keeps its own picture and that disabling the
 * component clears the texture.
 */
#include "profiling/devtools/tool_params_setting.h"

#include "platform/graphics/resources/render_texture.h"
#include "tests/render/scene_test.h"

namespace Quorvel {
namespace {

using ToolCopy = SceneTest;

TEST_F(ToolCopy, CopiesTheMainCameraIntoASmallHalfFloatTextureAndLeavesTheScreenAsItWas) {
  View({0, 0, -10}, {});
  AddBox({}, {30, 30, 1}, Unlit(Color::Red()));
  Allow<SrpToolParamsSetting>();
  auto& tool = *New<SceneObject>("Tool")->AddComponent<ToolParamsSetting>();
  tool.frameSize = {16, 8};
  DrawFrame();
  ASSERT_NE(tool.frameTexture, nullptr);
  EXPECT_EQ(tool.frameTexture->Width(), 16);
  EXPECT_EQ(tool.frameTexture->Height(), 8);
  EXPECT_EQ(tool.frameTexture->Format(), PixelFormat::RGBAHalf);
  // Pixel (8, 4) is the middle of 16 by 8, where the box at the origin lies.
  EXPECT_TRUE(HasPixel(tool.frameTexture->ReadPixels(), 8, 4, Color::Red()));
  EXPECT_TRUE(Shows({}, Color::Red()));

  DrawFrame();
  EXPECT_TRUE(tool.frameTexture) << "each frame's copy replaces the last";
  tool.SetEnabled(false);
  EXPECT_EQ(tool.frameTexture, nullptr) << "disabled, it gives the copy back";
}

}  // namespace
}  // namespace Quorvel
