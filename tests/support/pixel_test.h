#pragma once

#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/graphics/window.h"
#include "tests/support/engine_test.h"

namespace Engine {

/// Whether a pixel of a picture, counted from the bottom left, has this colour, give or take `tolerance` of 255 in each
/// of red, green and blue.
testing::AssertionResult HasPixel(const Picture& picture, int x, int y, Color expected, int tolerance = 3);

/// An engine test that draws with real GL, off screen.
///
/// With $QUORVEL_TEST_PICTURES set to a folder, each captured frame is also written there, named after its test.
class PixelTest : public EngineTest {
 public:
  /// Runs one frame and keeps its picture.
  const Picture& DrawFrame();
  /// Probes the frame that DrawFrame kept: `EXPECT_TRUE(PixelIs(10, 20, Color::Red()))`.
  testing::AssertionResult PixelIs(int x, int y, Color expected, int tolerance = 3) const {
    return HasPixel(frame, x, y, expected, tolerance);
  }

  /// An orthographic camera at z = -10 that clears to black, and for which world x and y are screen pixels.
  static Camera& AddPixelCamera(std::string_view tag = "MainCamera");
  /// A quad that faces that camera and covers `area`.
  static MeshRenderer& AddQuad(Rect area, float z, Material* material);
  static Material* Unlit(Color color);
  /// Unlit, in the transparent queue and blended by its alpha.
  static Material* Blended(Color color);

 protected:
  explicit PixelTest(int width = 64, int height = 64);
  ~PixelTest() override;

  std::unique_ptr<Window> window;
  Picture frame;

 private:
  int framesCaptured_ = 0;
};

}  // namespace Engine
