/*
 * Clicks a button with different string ids and records what would be played, through a hook that
 * stands in for the host's audio player.
 */
#include "pools/classic/button_click_sound.h"

#include "foundation/tables/bridge.h"
#include "foundation/tables/system_infos.h"
#include "platform/objects/scene_object.h"
#include "pools/classic/ui_data_attach.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using ButtonClickSoundTest = EngineTest;

TEST_F(ButtonClickSoundTest, AClickPlaysItsWindowsStringOnlyFromBundlesAndOnlyWhenThereIsOne) {
  SceneObject& window = *New<SceneObject>("Window");
  auto& data = *window.AddComponent<UIDataAttach>();
  // A little-endian 32-bit count of 2, then each string after its 16-bit length: 0, 0 for the
  // empty one and 3, 0 for the other.
  data.stringBuffer = {2, 0, 0, 0, 0, 0, 3, 0, 'a', '.', 'b'};  // "" and "a.b".
  auto& sound = *window.AddComponent<ButtonClickSound>();
  sound.dataAttach = &data;
  std::string played;
  WebGLBridge::PlayHostAudioClip = [&](const std::string& path, bool loop, auto) {
    return played += fmt::format("{}{} ", path, loop ? " looped" : ""), nullptr;
  };

  PointerEvent event;
  sound.pathStrId = 1;
  sound.OnPointerClick(event);
  SystemInfos::s_isAssetBundle = true;
  sound.OnPointerClick(event);
  sound.pathStrId = 0;
  sound.OnPointerClick(event);
  sound.pathStrId = 7;
  sound.OnPointerClick(event);
  // The flag and the hook are static and would reach later tests; the hook also refers to a local
  // string that ends with this one.
  SystemInfos::s_isAssetBundle = false;
  WebGLBridge::PlayHostAudioClip = nullptr;
  EXPECT_EQ(played, "a.b ");
}

}  // namespace
}  // namespace Quorvel
