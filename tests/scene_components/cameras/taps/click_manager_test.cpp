/*
 * Taps are sent through the bridge's simple-tap event to a click manager that sits on a camera
 * entity above a walkable slab. The listeners, on objects in C++ and on the ground in Lua, append
 * words to one shared string, so a single comparison shows who was called and in what order.
 * Reading that string also empties it, which limits an expectation to the taps since the last
 * read. Objects are built first and a frame is run before the taps.
 */
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/tables/bridge.h"
#include "platform/graphics/scene/camera.h"
#include "platform/physics/physics.h"
#include "scene_components/cameras/taps/rgui_click_manager.h"
#include "tests/scene_components/scene_test.h"
#include "ui/controls/pointer/rgui_clickable.h"

namespace Quorvel {
namespace {

// At file scope because it outlives the fixtures; the fixture's constructor clears it so that one
// test's words don't leak into the next.
std::string heard;

class ClickManager : public SceneTest {
 protected:
  ClickManager() {
    heard.clear();
    // The slab and the boxes are put on these same layers, so what the bridge names and what the
    // colliders carry agree.
    WebGLBridge::GameLayers.Clickable = GameLayers::Clickable();
    WebGLBridge::GameLayers.Walkable = GameLayers::Walkable();
    // The camera looks down at 45 degrees, so a ray aimed at a box above the slab would meet the
    // ground behind it as well.
    eye = &Entity("eye", {0, 10, -10}, R"("Camera": {}, "ClickManager": {})");
    eye->GetGameObject()->GetTransform().LookAt({0, 0, 0});
    Slab(0, GameLayers::Walkable());
    globals.Constant("manager", RGUIClickManager::Instance());
    globals.Function("Hear", [](const std::string& what) { heard += what; });
    // Registered before any test body runs, so this listener comes first in the order. A tap at
    // (-4, 0, 2) is heard as "ground -4.0,2.0 ", with a trailing space.
    EXPECT_TRUE(RunLua(R"(
      manager:ListenClickGround(function(hit) Hear(string.format("ground %.1f,%.1f ", hit.point.x, hit.point.z)) end))"));
    RunFrames();
  }

  /// A clickable object with a box around a point, which tells `heard` its name when clicked.
  RGUINode& Thing(std::string_view name, Vector3 at, bool owned = true) {
    // The collider goes on the child "body" while the listener belongs to its parent. Without an
    // owner link the body's record stays empty, although its parent is still a clickable object.
    RGUINode& root = Build(fmt::format(
        R"({{"components": {{"Transform": {{}}}}, "children": [
             {{"name": "{0}", "components": {{"Transform": {{"position": [{1}, {2}, {3}]}}, "ClickableObject": {{}}}},
              "children": [{{"name": "body", "components": {{"Transform": {{}}, "Clickable": {{{4}}}}}}}]}}]}})",
        name, at.x, at.y, at.z, owned ? R"("owner": ")" + std::string(name) + "\"" : ""));
    RGUINode& node = At(root, name);
    SceneObject& body = *At(node, "body").GetGameObject();
    body.SetLayer(GameLayers::Clickable());
    body.AddComponent<BoxCollider>();
    ComAt<RGUIClickableObject>(node, "", ComType::ClickableObject).SetClickListener([name = std::string(name)] {
      // The lambda keeps its own copy of the name, since a view could outlive the caller's text.
      heard += name + " ";
    });
    return node;
  }

  void TapAt(Vector3 world) {
    const Camera& camera = *eye->GetGameObject()->GetComponent<Camera>();
    WebGLBridge::On_SimpleTap.Invoke(0, camera.WorldToScreenPoint(world).XY());
  }

  static std::string Heard() { return std::exchange(heard, {}); }

  RGUINode* eye = nullptr;
};

TEST_F(ClickManager, ATapClicksTheNearestOwnedThingOrElseTheGround) {
  Thing("chest", {0, 0.5f, 0});
  Thing("stray", {3, 0.5f, 0}, false);
  RunFrames();
  TapAt({0, 0.5f, 0});
  EXPECT_EQ(Heard(), "chest ") << "the clickable takes the tap from the ground below it";
  TapAt({3, 0.5f, 0});
  // The ray from (0, 10, -10) through (3, 0.5, 0) goes on to the ground at about x 3.16, z 0.53.
  // That is why just the start of the text is compared.
  EXPECT_THAT(Heard(), testing::StartsWith("ground 3.")) << "a collider with no owner lets the tap through";
  TapAt({-4, 0, 2});
  EXPECT_EQ(Heard(), "ground -4.0,2.0 ");
}

TEST_F(ClickManager, ListeningGivesBackAllTheGroundListenersAsOne) {
  // The returned function calls the current listeners directly, with no tap. Passing nil adds no
  // listener and still returns the combined function.
  ASSERT_TRUE(RunLua(R"(
    local function second(hit) Hear("second ") end
    local all = manager:ListenClickGround(second)
    all({point = Engine.Vector3.New(1, 0, 2)})
    manager:UnlistenClickGround(second)
    all = manager:ListenClickGround(nil)
    all({point = Engine.Vector3.New(3, 0, 4)}))"));
  EXPECT_EQ(Heard(), "ground 1.0,2.0 second ground 3.0,4.0 ");
  TapAt({-4, 0, 2});
  EXPECT_EQ(Heard(), "ground -4.0,2.0 ") << "the one taken out hears no more";
}

TEST_F(ClickManager, OnlyTheManagerThatHoldsThePlaceGivesItUp) {
  RGUIClickManager* first = RGUIClickManager::Instance();
  RGUINode& second = Entity("second", {}, R"("Camera": {}, "ClickManager": {})");
  RunFrames();
  // The newer manager takes the place while the older one is still alive, so the older one's
  // destruction must not clear it.
  EXPECT_NE(RGUIClickManager::Instance(), first);
  RGUIGameObjects::DestroyImmediate(eye->GetGameObject());
  RunFrames();
  EXPECT_EQ(RGUIClickManager::Instance(), &ComAt<RGUIClickManager>(second, "", ComType::ClickManager))
      << "destroying an older manager leaves the newer one in place";
  RGUIGameObjects::DestroyImmediate(second.GetGameObject());
  RunFrames();
  EXPECT_EQ(RGUIClickManager::Instance(), nullptr);
  EXPECT_TRUE(WebGLBridge::On_SimpleTap.Empty()) << "both gave up the tap";
}

}  // namespace
}  // namespace Quorvel
