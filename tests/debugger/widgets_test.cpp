/*
 * Draws the debugger's field widgets into a recorder and checks the text rows they leave, the
 * values they answer and the pixels of the foldout triangles. A test hands a closure to Draw,
 * which registers it, runs one pass and takes it out again. The widgets read the shared statics
 * indentLevel and isFoldout, so a test that sets one resets it at its end.
 */
#include "debugger/field_widgets.h"
#include "platform/gui/gui_recorder.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

class Widgets : public EngineTest {
 protected:
  /// Draws `draw` in one pass and answers the rows.
  std::vector<std::string> Draw(const std::function<void()>& draw) {
    // The fixture is the owner key by which the closure is removed after the pass. If it stayed,
    // the next Draw would run it twice, and it could outlive the locals it captures by reference.
    Engine::Gui::OnGui().Add(draw, this);
    gui.Pass();
    Engine::Gui::OnGui().RemoveOwner(this);
    return gui.Rows();
  }

  Engine::GuiRecorder gui;
};

TEST_F(Widgets, RowsDrawOnlyInAnOpenSectionAndSitOneStepInFromTheirHeader) {
  EditorGUI::indentLevel = 1;
  bool open = false;
  int answered = 0;
  const auto section = [&] {
    open = EditorGUILayout::BeginFoldoutHeaderGroup(open, "Image");
    answered = EditorGUILayout::IntField("count", 7);
    EditorGUILayout::EndFoldoutHeaderGroup();
    EditorGUILayout::LabelField("after", "the end");
  };
  EXPECT_EQ(Draw(section), (std::vector<std::string>{"  > Image"}));
  // The closed section draws no row, yet the field still answers the 7 it was given.
  EXPECT_EQ(answered, 7);

  ASSERT_TRUE(gui.Click("> Image"));
  EXPECT_EQ(Draw(section), (std::vector<std::string>{"  v Image", "    count <7>"}));
  EXPECT_TRUE(open);
  EditorGUI::indentLevel = 0;
}

TEST_F(Widgets, ValuesReadAsTheDebuggerShowsThem) {
  EditorGUILayout::isFoldout = true;
  const std::string options[] = {"a", "b"};
  const Engine::AnimationCurve* noCurve = nullptr;
  const auto rows = Draw([&] {
    EditorGUILayout::FloatField("third", 1.0f / 3);
    EditorGUILayout::FloatField("whole", 3.0f);
    EditorGUILayout::ColorField("color", {1, 0.5f, 0, 1});
    EditorGUILayout::ToggleLeft("check", true);
    EditorGUILayout::Toggle("same", false);
    EditorGUILayout::ObjectField("object", nullptr);
    EditorGUILayout::Popup(1, options);
    // Index 5 is past the two options, which gives an empty row.
    EditorGUILayout::Popup(5, options);
    EditorGUILayout::CurveField("curve", noCurve);
    EditorGUILayout::Vector2IntField("tiles", 4, 2);
  });
  EditorGUILayout::isFoldout = false;
  EXPECT_EQ(rows, (std::vector<std::string>{"  third 0.3333333", "  whole 3", "  color 1 0.5 0 1", "  [x] check",
                                            "  [ ] same", "  object null", "  b", "  ", "  curve", "  tiles 4 2"}));
  EXPECT_EQ(FormatColor({1, 1, 1, 1}), "RGBA(1.000, 1.000, 1.000, 1.000)");
}

TEST_F(Widgets, AnIntFieldAnswersWhatIsTypedAndZeroForNoNumber) {
  EditorGUILayout::isFoldout = true;
  int answered = -1;
  const auto field = [&] { answered = EditorGUILayout::IntField("n", 5); };
  // The field is given 5 in each round, so the row to type into reads "n <5>" every time. A number
  // with trailing letters counts as none: "12a" answers 0, not 12.
  for (const auto& [typed, expected] : {std::pair{"12", 12}, {"12a", 0}, {"", 0}, {"-3", -3}}) {
    Draw(field);
    ASSERT_TRUE(gui.Type("n <5>", typed));
    Draw(field);
    EXPECT_EQ(answered, expected) << typed;
  }
  EditorGUILayout::isFoldout = false;
}

TEST_F(Widgets, TheFoldoutTrianglesPointRightAndDownWithTheirEdgesColoured) {
  const GuiImage& right = *RGUIRuntimeTextures::foldoutTexture();
  const GuiImage& down = *RGUIRuntimeTextures::expandTexture();
  EXPECT_EQ(std::pair(right.width, right.height), std::pair(25, 30));
  EXPECT_EQ(std::pair(down.width, down.height), std::pair(30, 25));
  const auto lit = [](const GuiImage& image, int x, int y) { return image.At(x, y).a > 0; };
  EXPECT_TRUE(lit(right, 0, 0));
  // The tip is halfway down the right edge, at (24, 15), so the corner above it stays clear.
  EXPECT_FALSE(lit(right, 24, 0));
  EXPECT_TRUE(lit(right, 24, 15));
  EXPECT_TRUE(lit(right, 0, 29));
  EXPECT_TRUE(lit(down, 15, 0));
  EXPECT_FALSE(lit(down, 0, 0));
  EXPECT_TRUE(lit(down, 15, 12));
  EXPECT_FALSE(lit(down, 0, 24));
  EXPECT_EQ(right.At(0, 0).r, 0.5f);
}

}  // namespace
}  // namespace Quorvel
