#pragma once

#include "entity/creation/game_objects.h"
#include "tests/app/client_fixture.h"

namespace Quorvel {

/// A client in the test's process, once with the entity runtime off and once with it on.
class BothModesTest : public ClientTest, public testing::WithParamInterface<bool> {
 protected:
  /// While the network is busy the clock all but stands, so that no lifetime runs out however slow the machine is.
  static constexpr float kSecondsWhileWaiting = 1e-5f;

  BothModesTest() {
    game.Configure(IsEntityMode() ? R"({"isUseRGUI": true})" : R"({"isUseRGUI": false})");
    game.SetScript("while true do Test.WaitFrames() end");
  }

  static bool IsEntityMode() { return GetParam(); }
  [[nodiscard]] static bool Await(const std::function<bool()>& done) { return RunUntil(done, kSecondsWhileWaiting); }
  static Transform* UILayer() { return &SceneObject::Find("GameRoot/UILayer")->GetTransform(); }

  struct Created {
    int id = 0;
    Ref<SceneObject> go;
  };

  /// A pooled creation from the bundle "uis/shop", run to its end.
  static Created Create(std::string_view assetName, Transform* parent = UILayer()) {
    const auto result = std::make_shared<std::optional<Created>>();
    const auto complete = [result](int id, SceneObject* go) { *result = Created{id, go}; };
    GameObjects::Create("uis/shop", assetName, true, complete, LoadPriority::High, parent);
    EXPECT_TRUE(Await([&] { return result->has_value(); }));
    return result->value_or(Created{});
  }
};

#define INSTANTIATE_FOR_BOTH_MODES(Suite)                \
  INSTANTIATE_TEST_SUITE_P(Mode, Suite, testing::Bool(), \
                           [](const auto& mode) { return mode.param ? "Entity" : "Classic"; })

}  // namespace Quorvel
