#include "foundation/tables/bridge.h"
#include "platform/graphics/screen.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/layout/safe_area_adpater.h"

namespace Engine {
namespace {

using Quorvel::WebGLBridge;

class SafeAreaTest : public EngineTest {
 protected:
  SafeAreaTest() {
    WebGLBridge::IsWebGLDeviceInitialized = [] { return true; };
    scaler.referenceResolution = {1280, 720};
  }
  ~SafeAreaTest() override {
    // What was learned of the screen is shared between windows, so it would otherwise carry over
    // into the next test.
    SafeAreaAdpater::ForgetScreen();
    WebGLBridge::IsWebGLDeviceInitialized = nullptr;
    WebGLBridge::GetScreenSafeArea = nullptr;
  }
  RectTransform& Window() {
    SceneObject& window = *New<SceneObject>("Window", RectTransform::kType);
    window.GetTransform().SetParent(&canvas.GetTransform());
    RectTransform& rect = *window.GetTransform().AsRect();
    rect.SetLayout({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});  // Full screen, as authored.
    SafeAreaAdpater::Bind(&window);
    return rect;
  }

  SceneObject& canvas = *New<SceneObject>("Canvas", RectTransform::kType);
  CanvasScaler& scaler = *canvas.AddComponent<CanvasScaler>();
  int called = 0;
};

TEST_F(SafeAreaTest, ANotchNarrowsTheWindowAndWidensTheScaler) {
  WebGLBridge::GetScreenSafeArea = [] { return WebGLBridge::SafeArea{{88, 0, 2224, 1170}, 2400, 1170}; };
  SafeAreaAdpater::SetSafeAreaChangeCallBack([this] { ++called; });
  const RectTransform& window = Window();
  // Both insets are 88 of 2400 pixels, as 2400 - 88 - 2224 = 88. The 46 agrees with 88 * 1280 /
  // 2400 = 46.9 cut to a whole number, and the 48 with 88 * 1327 / 2400 = 48.7 on the widened
  // scaler.
  EXPECT_EQ(window.OffsetMin(), (Vector2{46, 0}));
  EXPECT_EQ(window.OffsetMax(), (Vector2{-48, 0}));
  EXPECT_EQ(scaler.referenceResolution, (Vector2{1327, 720}));
  EXPECT_TRUE(SafeAreaAdpater::IsHasSafeArea());
  EXPECT_EQ(called, 1);

  // A later window keeps the first reference resolution and is laid out at once, so it has no change to report; a
  // callback registered late hears of the inset at once.
  const RectTransform& second = Window();
  EXPECT_EQ(second.OffsetMax(), (Vector2{-48, 0}));
  SafeAreaAdpater::SetSafeAreaChangeCallBack([this] { called += 10; });
  // 1 + 10: a report from the second window would have reached the first callback and made this
  // 12.
  EXPECT_EQ(called, 11);
}

TEST_F(SafeAreaTest, NoInsetChangesNothing) {
  // Both passes run in one fixture, so the second also starts from whatever the first left behind.
  for (const auto& [why, area] : {std::pair{"the whole screen", WebGLBridge::SafeArea{{0, 0, 2400, 1170}, 2400, 1170}},
                                  std::pair{"all zeros", WebGLBridge::SafeArea{}}}) {
    WebGLBridge::GetScreenSafeArea = [area] { return area; };
    SafeAreaAdpater::SetSafeAreaChangeCallBack([this] { ++called; });
    const RectTransform& window = Window();
    EXPECT_EQ(window.OffsetMin(), (Vector2{0, 0})) << why;
    EXPECT_EQ(scaler.referenceResolution, (Vector2{1280, 720})) << why;
    EXPECT_FALSE(SafeAreaAdpater::IsHasSafeArea()) << why;
    EXPECT_EQ(called, 0) << why;
  }
}

TEST_F(SafeAreaTest, WithoutADeviceLayerTheWindowKeepsItsOffsets) {
  for (const bool hasDevice : {false, true}) {
    // The area hook stays null in both passes, so a device that answers is not by itself enough to
    // inset the window.
    WebGLBridge::IsWebGLDeviceInitialized = nullptr;
    if (hasDevice) WebGLBridge::IsWebGLDeviceInitialized = [] { return true; };
    const RectTransform& window = Window();
    EXPECT_EQ(std::pair(window.OffsetMin(), window.OffsetMax()), std::pair(Vector2{}, Vector2{})) << hasDevice;
    EXPECT_FALSE(SafeAreaAdpater::IsHasSafeArea()) << hasDevice;
  }
}

}  // namespace
}  // namespace Engine
