/*
 * Counts the enable, disable and destroy notices of effect anchors as Lua hears them, with each
 * handler writing a short word and the list's length into one text that the test reads and empties
 * after a frame.
 */
#include "classic/attachments/game_object_attach.h"
#include "platform/objects/scene_object.h"
#include "tests/support/script_test.h"
#include "velmora/core/event_dispatcher.h"
#include "velmora/effects/effect_bindings.h"

namespace Quorvel {
namespace {

/// The scripts hear of anchors coming and going through the dispatcher, once a frame, the disabled before the enabled.
class AttachNotices : public ScriptTest {
 protected:
  AttachNotices() {
    Velmora::BindEffectControls(globals);
    EXPECT_TRUE(RunLua(R"(
      heard = {}
      function TakeHeard() local text = table.concat(heard, " "); heard = {}; return text end
      local dispatcher = EventDispatcher.Instance
      dispatcher.EnableGameObjAttachFunc = function(list) heard[#heard + 1] = "on" .. #list end
      dispatcher.DisableGameObjAttachFunc = function(list) heard[#heard + 1] = "off" .. #list end
      dispatcher.DestroyGameObjAttachFunc = function(ids) heard[#heard + 1] = "gone" .. #ids end)"));
  }
  std::string Heard() { return script.GetFunction("TakeHeard").Call<std::string>(); }
  SceneObject& Anchor() {
    auto* holder = New<SceneObject>("anchor");
    holder->AddComponent<GameObjectAttach>();
    return *holder;
  }

  // Created by a member initialiser, which runs before the constructor's body, so the script there
  // finds EventDispatcher.Instance.
  Velmora::EventDispatcher& dispatcher = *New<SceneObject>("GameRoot")->AddComponent<Velmora::EventDispatcher>();
};

TEST_F(AttachNotices, EnableDisableAndDestroyReachTheScripts) {
  SceneObject& first = Anchor();
  SceneObject& second = Anchor();
  Anchor();
  RunFrames();
  EXPECT_EQ(Heard(), "on3");

  // Both anchors are disabled and `second` is enabled again in the same frame. The notices do not
  // cancel out: two disables and one enable are reported.
  first.SetActive(false);
  second.SetActive(false);
  second.SetActive(true);
  RunFrames();
  EXPECT_EQ(Heard(), "off2 on1") << "a frame's disables come first";

  DestroyImmediate(&first);
  RunFrames();
  EXPECT_EQ(Heard(), "gone1");
}

}  // namespace
}  // namespace Quorvel
