/*
 * Types into a field of a running client and checks the text that its listeners hear. The window
 * and a font are written as content first. The script then builds the window, attaches its
 * listeners, waits for the font and logs "open", at which the replay begins to type. Return ends
 * the editing, and that releases the script to compare what it recorded.
 */
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

// The screen is 360 by 640: the field's middle is at (180, 220), and it has room for one line.
constexpr std::string_view kLogin = R"({
  "components": {"Canvas": {}, "GraphicRaycaster": {}},
  "children": [
    {"name": "Name", "components": {"RectTransform": {"anchoredPosition": [0, 100], "sizeDelta": [300, 40]},
                                    "Image": {"color": "#404040"},
                                    "InputField": {"textComponent": "./Text", "placeholder": "./Hint"}},
     "children": [
       {"name": "Text", "components": {"RectTransform": {"sizeDelta": [280, 30]}, "Text": {"font": {"size": 20}},
                                       "FontAttach": {}}},
       {"name": "Hint", "components": {"RectTransform": {"sizeDelta": [280, 30]}, "Text": {"text": "Tên"},
                                       "FontAttach": {}}}]}]})";

// The parameter is the value given to open_rgui, which chooses the window runtime.
class TextEntryInTheClient : public testing::TestWithParam<int> {};

// Typing, composing, a selection by word, a cut and a paste through the client's own clipboard, in both window
// runtimes.
TEST_P(TextEntryInTheClient, TypesSelectsCutsAndPastesVietnameseAndChinese) {
  TestGame game;
  game.Write("content/uis/login/login.entity.json", kLogin);
  game.WriteFont("content/font_ttfs/default_ttf.ttf");
  // Typing and composing give "Người chơi 你好". The selection takes 你好, the cut leaves "Người chơi
  // ", and the paste at the start gives "你好Người chơi ". Only the cut makes the text shorter in
  // bytes, which is how the listener recognises it. The font check looks at the hint because that
  // has text from the start and so can gain a height, while the field is still empty.
  game.Run(R"(
    local layer = Engine.SceneObject.Find("GameRoot/UILayer").transform
    local _, window = Test.Await(function(done)
      GameObjects.Create("uis/login", "login.prefab", false, done, LoadPriority.High, layer)
    end)
    local name = window.transform:Find("Name")
    local field = name:GetComponent(typeof(Engine.UI.InputField))
    local cut, last, ended
    field.onValueChanged:AddListener(function(text)
      if #text < #(last or "") then cut = text end
      last = text
    end)
    field.onEndEdit:AddListener(function(text) ended = text end)
    -- Until its font is in, the field takes no characters.
    local hint = name:Find("Hint")
    Test.WaitUntil(function()
      local text = hint:GetComponent(typeof(Engine.UI.Text))
      if ScriptRGUI.IsRGUIEngineOpen() then return text.preferredHeight > 0 end
      return text.font ~= nil
    end, "the font")
    Test.Mark("open")
    Test.WaitUntil(function() return ended end, "the end of editing")
    Test.Equal(ended, "你好Người chơi ")
    Test.Equal(cut, "Người chơi ")
    Test.Equal(last, ended)
    Test.Equal(field.text, ended))",
           {.input = "0 wait open\n+3 click 180 220\n+2 text Người chơi 你\n+1 compose hao\n+1 text 好\n"
                     "+1 key LeftControl LeftShift LeftArrow\n+1 key LeftControl X\n"
                     "+1 key Home\n+1 key LeftControl V\n+1 key Return\n",
            .arguments = {"--set", "open_rgui=" + std::to_string(GetParam()), "--fixed-step", "0.02"}});
}

INSTANTIATE_TEST_SUITE_P(EntityRuntimeOffAndOn, TextEntryInTheClient, testing::Values(0, 1));

}  // namespace
}  // namespace Quorvel
