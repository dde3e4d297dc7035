#pragma once

#include <cstdlib>

#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen.h"
#include "platform/io/files.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/content/picture_pool_test.h"
#include "tests/support/pixel_test.h"
#include "tests/ui/graphics/window_json.h"

namespace Quorvel {

/// The first base of the fixture, so that the device outlives every object.
struct GlScreen {
  std::unique_ptr<Window> window = *Window::Open({.width = 720, .height = 1280, .headless = true});
};

/// Windows that are packed, downloaded and drawn with real GL. Points count from the centre of the screen.
class PackedWindowTest : GlScreen, public PicturePoolTest, public EntityRig {
 protected:
  struct Probe {
    const char* what;
    Vector2 point;
    Color color;
  };

  PackedWindowTest() {
    AllowEntityNotices(*this);
    keepsFrameTime = false;
  }

  /// Builds the booted game's "content/ui/test.entity.json".
  RGUINode& OpenTestWindow() {
    SceneObject* prefab = nullptr;
    EXPECT_TRUE(Await([&] {
      return (prefab = RGUIPrefabPools::TryGetPrefabIdentifier("ui", "test.prefab", LoadPriority::High, false));
    }));
    return *Ref(RGUIGameObjects::InstantiateNode(prefab, UILayer()));
  }

  /// Swaps the entity window for the classic one of the same source.
  SceneObject& OpenClassicInstead(RGUINode& entityWindow) {
    RGUIGameObjects::Destroy(entityWindow.GetGameObject());
    SceneObject& classic = *Instantiate(*Fetch("ui").bundle->Load<ObjectTemplate>("test.prefab")->Root());
    classic.SetName("Classic");
    return classic;
  }

  /// A change of clipping takes a second frame to bring culled graphics back.
  Picture Expect(const std::vector<Probe>& probes) {
    RunFrames(2, kSecondsWhileWaiting);
    Picture frame = Graphics::CaptureScreen();
    if (const char* pictures = std::getenv("QUORVEL_TEST_PICTURES")) {
      const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
      EXPECT_TRUE(WriteFile(fmt::format("{}/{}.{}.png", pictures, test, ++frameCount_), EncodePng(frame)));
    }
    for (const auto& [what, point, color] : probes) {
      const Vector2 pixel = point + Screen::Size() / 2;
      EXPECT_TRUE(HasPixel(frame, Math::ToInt(pixel.x), Math::ToInt(pixel.y), color)) << what;
    }
    return frame;
  }

  Camera& camera = PixelTest::AddPixelCamera();

 private:
  int frameCount_ = 0;
};

}  // namespace Quorvel
