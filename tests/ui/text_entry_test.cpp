/*
 * Types, pastes, drags and composes into text fields and checks the stored text, the visible
 * label, the caret mesh and the events raised. Most tests open a window through OpenAndFocus and
 * send input with Do, while others stand in for an on-screen keyboard or a web page by filling
 * static hooks with lambdas. Those hooks outlive a test and capture its locals by reference, so
 * they are cleared at its end. The box font makes each character 10 wide, which lets caret
 * positions and selections be worked out by hand. The last test runs the same kind of editing
 * through the classic field, built without a window.
 */
#include "entity/data/rgui_core.h"
#include "foundation/tables/bridge.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/text/font.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/input/devices/screen_keyboard.h"
#include "platform/input/devices/text_input.h"
#include "tests/support/test_font.h"
#include "tests/ui/controls/control_test.h"
#include "ui/graphics/text/rgui_text.h"
#include "ui/text_entry/rgui_host_input.h"
#include "ui/text_entry/rgui_input_field.h"
#include "ui/text_entry/text_entry_kinds.h"
#include "ui/text_entry/wrapped_input_field.h"
#include "widgets/graphics/text.h"
#include "widgets/text_entry/input_field.h"

namespace Quorvel {
namespace {

/// Every character is 10 by 10, and a field has room for five in each of two lines.
class TextEntryTest : public ControlTest {
 protected:
  TextEntryTest() {
    // The font's character set matters to the tests: a typed z, which is not in it, is dropped by
    // the field.
    RGUICore::defaultFont = &NewBoxFont(U"abcdefghij ệ你好");
    BindTextEntry(globals);
  }

  static std::string FieldNode(std::string_view name, float y, std::string_view settings, std::string_view more = "") {
    constexpr Rect kInner{0, 0, 50, 20};
    // The settings are placed after the placeholder entry and more after the InputField object, so
    // both must start with a comma unless empty.
    return Node(
        name, {0, y, 50, 20},
        fmt::format(R"("Image": {{}}, "InputField": {{"textComponent": "./Text", "placeholder": "./Hint" {}}} {})",
                    settings, more),
        {Node("Text", kInner, R"("Text": {"font": {"size": 10}})"), Node("Hint", kInner, R"("Text": {"text": "a"})")});
  }

  void OpenAndFocus(std::string_view settings = "", std::string_view more = "") {
    Open({FieldNode("Field", 0, settings, more)});
    field = &Com<RGUIInputField>("Field", ComType::InputField, "field");
    // Each ended edit is recorded as "end:" and the text. This listener is added before those of
    // the tests and so comes ahead of them.
    ASSERT_TRUE(RunLua("field.onEndEdit:AddListener(Hear('end:'))"));
    // Focusing by click selects the existing text, so the first typing or paste replaces it.
    Click(RectAt("Field"));
    RunFrames(2);
    ASSERT_TRUE(field->IsFocused());
  }

  /// One replay command a frame, with semicolons between them.
  static void Do(std::string_view commands) {
    // A semicolon cannot be typed this way, since it ends the command. "text a;key Return" is
    // replayed as "0 text a" and then "0 key Return".
    for (size_t start = 0; start < commands.size();) {
      const size_t end = std::min(commands.find(';', start), commands.size());
      Replay(fmt::format("0 {}", commands.substr(start, end - start)));
      start = end + 1;
    }
    RunFrames();
  }

  // This is the label's text, which can differ from the field's: it holds just the part that fits
  // and includes a running composition.
  std::string Shown() const { return field->TextComponent()->GetText(); }
  Bounds CaretBounds() const { return NodeAt("Field/Field Input Caret").canvasRenderer->GetMesh()->GetBounds(); }

  Ref<RGUIInputField> field;
};

// Each row starts from a newly opened field. In the second, abc becomes ac, then c, and the last
// Backspace at the start does nothing. In the row with arrows, the caret goes up from behind d to
// behind a; coming down from behind ae, it stops at the end of the shorter line, giving df. The
// emoji takes two UTF-16 units and Backspace removes one, so the half left over reads as U+FFFD.
TEST_F(TextEntryTest, KeysEditTheText) {
  const struct {
    const char* settings;
    const char* commands;
    const char* text;
  } cases[] = {
      {R"(, "text": "gone")", "text aệ你z好", "aệ你好"},
      {"", "text abc;key LeftArrow;key Backspace;key Home;key Delete;key Backspace", "c"},
      {"", "text ab 你好;key LeftControl LeftShift LeftArrow;key LeftControl X;key Home;key LeftControl V", "你好ab "},
      {"", "text ab;key LeftControl A;key LeftControl C;key RightArrow;key LeftShift Insert", "abab"},
      {R"(, "characterLimit": 3)", "text abcde;key LeftShift LeftArrow;text ij", "abi"},
      {R"(, "lineType": "MultiLineNewline")", "text abc;key Return;text d;key UpArrow;text e;key DownArrow;text f",
       "aebc\ndf"},
      {R"(, "text": "a😀")", "key End;key Backspace", "a\uFFFD"},
      {"",
       "text a\x03"
       "b\tc",
       "abc"},
      {R"(, "lineType": "MultiLineNewline")",
       "text a\x03"
       "b\tc",
       "a\nb\tc"},
  };
  for (const auto& [settings, commands, text] : cases) {
    OpenAndFocus(settings);
    Do(commands);
    EXPECT_EQ(field->GetText(), text) << commands;
  }
}

TEST_F(TextEntryTest, ASingleLineTakesNoBreaksAndEscapeRestores) {
  OpenAndFocus(R"(, "text": "a")");
  // The line break and the tab are taken out of the paste, leaving bcd, and Return ends the edit
  // instead of adding a line.
  Clipboard::SetText("b\r\nc\td");
  Do("key LeftControl V;key Return");
  EXPECT_EQ(Heard(), "end:bcd ");

  field->ActivateInputField();
  RunFrames();
  // The first assignment loses its tab and becomes ef, so the second changes nothing and raises no
  // event. Escape then goes back to bcd, the text at activation.
  ASSERT_TRUE(RunLua("field.onValueChanged:AddListener(Hear('now:')); field.text = 'e\\tf'; field.text = 'ef'"));
  Do("key Escape");
  EXPECT_EQ(Heard(), "now:ef now:bcd end:bcd ");
  EXPECT_FALSE(field->IsFocused());
}

// A field that stopped taking edits while focused is left as it is: no text put back, no event, no caret moved.
TEST_F(TextEntryTest, LeavingAFieldNoLongerInteractableKeepsItsText) {
  OpenAndFocus(R"(, "text": "a")");
  ASSERT_TRUE(RunLua("field.onValueChanged:AddListener(Hear('now:'))"));
  Do("text b");
  EXPECT_EQ(Heard(), "now:b ");
  field->interactable = false;
  Do("key Escape");
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(field->GetText(), "b");
  EXPECT_EQ(Heard(), "");
  // Both ends of the selection stay at 1, behind the b.
  EXPECT_EQ(std::pair(field->Buffer().Anchor(), field->Buffer().Focus()), std::pair(1, 1));
}

TEST_F(TextEntryTest, TheCaretNodeComesFirstFromTheFirstRenderFocusedOrNot) {
  Open({FieldNode("Field", 0, R"(, "text": "abc")")});
  RunFrames(3);
  ASSERT_GT(RectAt("Field").ChildCount(), 0);
  // Siblings are drawn in order, so as the first child the caret and highlight lie behind the
  // text.
  EXPECT_EQ(RectAt("Field").GetChild(0)->GetObject().Name(), "Field Input Caret");
  EXPECT_EQ(NodeAt("Field/Field Input Caret").canvasRenderer->GetMesh()->VertexCount(), 0) << "nothing drawn unfocused";
}

TEST_F(TextEntryTest, TheLabelFollowsCaretPointerAndComposition) {
  OpenAndFocus();
  EXPECT_TRUE(field->Placeholder()->IsEnabled());
  Do("compose 你");
  // Composed text shows in the label and hides the placeholder, but is not part of the field's
  // text until committed.
  EXPECT_EQ(std::tuple(Shown(), field->GetText(), field->Placeholder()->IsEnabled()), std::tuple("你", "", false));
  Do("compose;text abcdefgh");
  // Five characters fit, so the label shows the last five while the caret is at the end.
  EXPECT_EQ(Shown(), "defgh");
  Do("key Home;key RightArrow");
  EXPECT_EQ(Shown(), "abcde");
  // The text's left edge is at -25, and one character of 10 puts the caret at -15.
  EXPECT_EQ(CaretBounds().Min().x, -15);

  // From the left edge, -4 is 21 and 14 is 39. The nearest character borders are 20 and 40, so
  // characters 2 and 3 are selected, 20 wide.
  Drag(RectAt("Field"), {-4, 5}, {14, 5});
  RunFrames();
  EXPECT_EQ(field->Buffer().Selected(), u"cd");
  EXPECT_EQ(CaretBounds().Size().x, 20);

  // Held beyond the right edge at 25, the pointer makes the text scroll on over the next frames,
  // and the selection grows to the end.
  Do("press " + Point("Field", {-4, 5}) + ";move " + Point("Field", {40, 5}));
  RunFrames(20);
  Do("release " + Point("Field", {40, 5}));
  EXPECT_EQ(field->Buffer().Selected(), u"cdefgh");

  RectAt("Field/Text").SetAnchoredPosition({7, 0});
  RunFrames();
  EXPECT_EQ(RectAt("Field/Field Input Caret").AnchoredPosition(), (Vector2{7, 0})) << "the highlight follows the text";
}

TEST_F(TextEntryTest, OnlyATextThatIsNotEmptyShowsTheCaretAgainAtOnce) {
  OpenAndFocus();
  const auto isCaretDrawn = [this] {
    return NodeAt("Field/Field Input Caret").canvasRenderer->GetMesh()->VertexCount() > 0;
  };
  Do("text a");
  ASSERT_TRUE(isCaretDrawn());
  // Waits for the hidden half of the blink, as the next check means something only from there.
  ASSERT_TRUE(RunUntil([&] { return !isCaretDrawn(); }));
  Do("key Backspace");
  EXPECT_FALSE(isCaretDrawn()) << "the blink goes on in its phase";
  // The caret has to come back by itself, which shows that the blink was still running over the
  // empty text.
  ASSERT_TRUE(RunUntil(isCaretDrawn));
  ASSERT_TRUE(RunUntil([&] { return !isCaretDrawn(); }));
  Do("text b");
  EXPECT_TRUE(isCaretDrawn());
}

TEST_F(TextEntryTest, AListenerMayCloseTheWindowAndTheNextLifeIsClean) {
  OpenAndFocus();
  // The window goes at the first character, so b and c are not taken and the edit ends once, with
  // a.
  field->onValueChanged.Add([this](std::string_view) { RGUIGameObjects::Destroy(window->GetGameObject()); });
  Do("text abc");
  EXPECT_EQ(Heard(), "end:a ");
  Reopen();
  Click(RectAt("Field"));
  Do("text b;key Return");
  // The field is looked up again because the stored reference belongs to the first life of the
  // window. The earlier listeners are gone too, so Return is not heard.
  EXPECT_EQ(Com<RGUIInputField>("Field", ComType::InputField).GetText(), "b");
  EXPECT_EQ(Heard(), "");
}

TEST_F(TextEntryTest, AFailingListenerStopsNeitherTheEditNorTheOtherListeners) {
  OpenAndFocus();
  const auto fail = [](std::string_view) { throw std::runtime_error("bad listener"); };
  field->onValueChanged.Add(fail);
  field->onEndEdit.Add(fail);
  // The failing listener stands between "end:" and this one, and both are still heard.
  ASSERT_TRUE(RunLua("field.onEndEdit:AddListener(Hear('also:'))"));
  ExpectLog("bad listener");
  Clipboard::SetText("ệ你");
  Do("key LeftControl V");
  EXPECT_EQ(Shown(), "ệ你");
  Do("key Return");
  EXPECT_EQ(Heard(), "end:ệ你 also:ệ你 ");
}

TEST_F(TextEntryTest, TheWeightedLimitTrimsWhenEditingEnds) {
  // The limit of 6 is not a plain count: ten letters are cut to nine, and seven Chinese characters
  // to six.
  for (const auto& [typed, kept] :
       {std::pair("abcdefghij", "abcdefghi"), std::pair("你好你好你好你", "你好你好你好")}) {
    OpenAndFocus("", R"(, "TextInputLimitChar": {"maxCharacters": 6})");
    Do(fmt::format("text {};key Return", typed));
    EXPECT_EQ(field->GetText(), kept);
  }
}

TEST_F(TextEntryTest, AnOnScreenKeyboardEditsInItsOwnBox) {
  std::shared_ptr<ScreenKeyboard> keyboard;
  ScreenKeyboard::open = [&](const auto& opened) { keyboard = opened; };
  OpenAndFocus(R"(, "text": "a", "characterLimit": 3)");
  Clipboard::SetText("b");
  // While the on-screen keyboard is open, typed and pasted input leaves both texts alone.
  Do("text c;key LeftControl V");
  EXPECT_EQ(std::pair(field->GetText(), keyboard->text), std::pair(std::string("a"), std::string("a")));
  // Text from the keyboard goes through the limit of 3, and the shortened text is written back to
  // the keyboard.
  keyboard->text = "abcd";
  RunFrames();
  EXPECT_EQ(std::pair(field->GetText(), keyboard->text), std::pair(std::string("abc"), std::string("abc")));
  // Cancelling brings back the text from before the edit, so the end event carries a and not abc.
  keyboard->status = ScreenKeyboard::Status::Canceled;
  RunFrames();
  EXPECT_EQ(Heard(), "end:a ");
  EXPECT_FALSE(keyboard->active);
  ScreenKeyboard::open = nullptr;
}

TEST_F(TextEntryTest, ThePagesElementMirrorsTheFocusedField) {
  using Page = WebGLBridge::WebGLInputPlugin;
  std::string calls;
  Page::TextCallback change, finish;
  Page::IdCallback blur;
  std::function<void(int, int)> tab;
  int lastId = 0;
  Page::WebGLInputCreate = [&](const Page::Element& element) {
    calls += fmt::format("create {}x{} {} ", element.width, element.height, element.placeholder);
    return ++lastId;
  };
  Page::WebGLInputOnValueChange = [&](int, auto callback) { change = callback; };
  Page::WebGLInputOnEditEnd = [&](int, auto callback) { finish = callback; };
  Page::WebGLInputOnBlur = [&](int, auto callback) { blur = callback; };
  Page::WebGLInputTab = [&](int, auto callback) { tab = callback; };
  Page::WebGLInputText = [&](int, const std::string& text) { calls += "text " + text + " "; };
  Page::WebGLInputDelete = [&](int id) { calls += fmt::format("delete {} ", id); };
  WebGLBridge::ShowKeyboard = [&](RGUIInputField&) { calls += "keyboard "; };
  WebGLBridge::isWeb = true;

  Open({FieldNode("Upper", 30, "", R"(, "WXInputField": {})"), FieldNode("Lower", 0, "", R"(, "WXInputField": {})")});
  for (const char* name : {"Upper", "Lower"}) Com<RGUIWebGLInput>(name, ComType::WebGLInput).SetIsEnabled(true);
  Click(RectAt("Lower"));
  RunFrames(2);
  change(1, "a\tb");
  // No element has the id 7, so these calls must change nothing.
  change(7, "x"), finish(7, "x"), tab(7, 1), blur(7);
  // A blur that comes with the window's own does not remove the element: no delete is among the
  // calls so far.
  WebGLBridge::OnWindowBlur();
  blur(1);
  RunFrames(2);
  // The tab is stripped from the page's input and the result is sent back to the element as ab.
  // Emptying the record here lets the later check see just the new calls.
  EXPECT_EQ(std::exchange(calls, ""), "keyboard create 50x1 a text ab ");

  // Tab moves the focus from Lower to Upper. The old element is deleted before the new one is
  // made, and the keyboard hook is not called again.
  tab(1, 1);
  blur(1);
  RunFrames(3);
  EXPECT_TRUE(Com<RGUIInputField>("Upper", ComType::InputField).IsFocused());
  EXPECT_EQ(calls, "delete 1 create 50x1 a ");
  Page::Clear();
  WebGLBridge::ShowKeyboard = nullptr;
  WebGLBridge::isWeb = false;
}

TEST_F(TextEntryTest, ThePagesAdapterAnswersForItsFieldOrWithDefaults) {
  const WrappedInputField none(nullptr);
  EXPECT_EQ(std::tuple(none.text(), none.placeholder(), none.fontSize(), none.isFocused()),
            std::tuple("", "", 0, false));

  OpenAndFocus();
  WrappedInputField wrapped(field.Get());
  EXPECT_EQ(std::tuple(wrapped.placeholder(), wrapped.fontSize()), std::tuple("a", 10));
  // The first check records the text it sees, so the second has nothing new until the text is set
  // to abc.
  EXPECT_TRUE(wrapped.checker.NeedRebuild(false)) << "the text is new to it";
  EXPECT_FALSE(wrapped.checker.NeedRebuild(false));
  wrapped.text("abc");
  wrapped.selectionFocusPosition(3);
  wrapped.selectionAnchorPosition(1);
  EXPECT_EQ(std::tuple(field->GetText(), wrapped.selectionAnchorPosition(), wrapped.selectionFocusPosition()),
            std::tuple("abc", 1, 3));
  EXPECT_TRUE(wrapped.checker.NeedRebuild(false));
}

TEST_F(TextEntryTest, TheClassicFieldEditsTheSameWay) {
  auto* object = New<SceneObject>("Name", RectTransform::kType);
  auto* label = New<SceneObject>("Text", RectTransform::kType)->AddComponent<Text>();
  label->GetTransform().SetParent(&object->GetTransform(), false);
  label->SetFont(RGUICore::defaultFont.Get());
  label->SetFontSize(10);
  auto* classic = object->AddComponent<InputField>();
  classic->textComponent = label;
  globals.Constant("classic", classic);
  ASSERT_TRUE(RunLua("classic:AddEndEditListener(Hear('end:'))"));

  classic->Select();
  RunFrames();
  Do("text a你");
  EXPECT_EQ(label->GetText(), "a你");
  // The caret stands behind two characters, 20 from a left edge at -50.
  EXPECT_EQ(object->GetComponentInChildren<CanvasRenderer>()->GetMesh()->GetBounds().Min().x, -30);
  Do("key Return");
  EXPECT_EQ(Heard(), "end:a你 ");
}

}  // namespace
}  // namespace Quorvel
