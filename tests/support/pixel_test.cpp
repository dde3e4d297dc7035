/*
 * Draws engine scenes in a headless window and compares single pixels of the result. The
 * constructor opens the window, which has to exist before anything is drawn, and DrawFrame runs a
 * frame and keeps its picture for the probes. The camera and quad helpers share one scale, a world
 * unit to a pixel, so tests can place things by pixel.
 */
#include "tests/support/pixel_test.h"

#include "platform/graphics/graphics.h"
#include "platform/io/files.h"
#include "platform/objects/loop/application.h"

namespace Engine {

testing::AssertionResult HasPixel(const Picture& picture, int x, int y, Color expected, int tolerance) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
    return testing::AssertionFailure() << fmt::format("({}, {}) is outside {} x {}", x, y, picture.width,
                                                      picture.height);
  }
  const Color32 got = picture.At(x, y);
  const Color32 want = ToColor32(expected);
  // Alpha is left out. With a tolerance of 3, a channel of 252 passes against 255 and 251 does
  // not.
  const bool near =
      std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)}) <= tolerance;
  return (near ? testing::AssertionSuccess() : testing::AssertionFailure())
         << fmt::format("({}, {}) is {} {} {}, against {} {} {}", x, y, got.r, got.g, got.b, want.r, want.g, want.b);
}

PixelTest::PixelTest(int width, int height) {
  auto opened = Window::Open({.width = width, .height = height, .headless = true});
  if (!opened) throw std::runtime_error(opened.Error());
  window = *std::move(opened);
}

// The objects go first, while their device is still there.
PixelTest::~PixelTest() { Application::Shutdown(); }

const Picture& PixelTest::DrawFrame() {
  RunFrames();
  // Captured before Present, since GL does not promise what the back buffer holds after a swap.
  frame = Graphics::CaptureScreen();
  window->Present();
  if (const char* folder = std::getenv("QUORVEL_TEST_PICTURES")) {
    // There is no current test outside a running one, so with the folder set, frames may be drawn
    // only within a test.
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string path =
        fmt::format("{}/{}.{}.{}.png", folder, test.test_suite_name(), test.name(), ++framesCaptured_);
    EXPECT_TRUE(WriteFile(path, EncodePng(frame))) << path;
  }
  return frame;
}

Camera& PixelTest::AddPixelCamera(std::string_view tag) {
  auto* object = New<SceneObject>("Camera");
  object->SetTag(tag);
  object->GetTransform().SetPosition(ToVector3(Screen::Size() / 2, -10));
  Camera& camera = *object->AddComponent<Camera>();
  camera.orthographic = true;
  // The size is half the visible height. On a 64 by 64 screen the camera sits at (32, 32) and sees
  // 32 units up and down, so y runs from 0 to 64.
  camera.orthographicSize = Screen::Size().y / 2;
  camera.farClipPlane = 100;
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color::Black();
  return camera;
}

MeshRenderer& PixelTest::AddQuad(Rect area, float z, Material* material) {
  auto* object = New<SceneObject>("Quad");
  object->GetTransform().SetPosition(ToVector3(area.Center(), z));
  // The mesh is stretched by the area's size around its centre: an area from (10, 20) to (40, 60)
  // gives position (25, 40) and scale (30, 40).
  object->GetTransform().SetLocalScale(ToVector3(area.Size(), 1));
  object->AddComponent<MeshFilter>()->sharedMesh = &Mesh::Quad();
  MeshRenderer& renderer = *object->AddComponent<MeshRenderer>();
  renderer.SetSharedMaterial(material);
  return renderer;
}

Material* PixelTest::Unlit(Color color) {
  auto* material = New<Material>(Shader::Find("Quorvel/Unlit"));
  material->SetMainColor(color);
  return material;
}

Material* PixelTest::Blended(Color color) {
  Material* material = Unlit(color);
  material->SetRenderQueue(RenderQueue::Transparent);
  // The new colour counts by its alpha and the old one by the rest, so red at alpha 0.5 over black
  // gives half red.
  material->SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
  material->SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
  // Without depth writes, a blended quad does not hide what is drawn behind it later.
  material->SetInt("_ZWrite", 0);
  return material;
}

}  // namespace Engine
