/*
 * Drives the debug window through recorded passes and reads the outcome from the drawn rows, the
 * log and the raycast answers. Clicks on its icon and title open and close it, while a raycaster
 * that hits everywhere shows whether the game's interface can be reached. A component that throws
 * while its rows are drawn shows what a failed pass leaves, and a second Init shows which objects
 * are kept.
 */
#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/com_kinds.h"
#include "platform/assets/scenes.h"
#include "platform/graphics/screen.h"
#include "platform/input/events/raycaster.h"
#include "tests/debugger/debugger_test.h"

namespace Quorvel {
namespace {

constexpr std::string_view kTitle = "[RGUIRuntimeDebug(点击关闭)]";

using DebugWindow = DebuggerTest;

/// The game's interface, as far as a pointer is concerned: it covers the screen.
class Everywhere final : public IRaycaster {
 public:
  // Registration lasts as long as the object, so a local in a test puts it in and takes it out,
  // also when an assertion returns early.
  Everywhere() { Raycasters::Add(*this); }
  ~Everywhere() { Raycasters::Remove(*this); }
  bool IsActiveAndEnabled() const override { return true; }
  void Raycast(const PointerEvent&, std::vector<RaycastResult>& results) override { results.push_back({}); }
  Camera* EventCamera() const override { return nullptr; }
};

TEST_F(DebugWindow, OpensFromItsIconOnTheHierarchyAndClosesFromItsTitle) {
  const Everywhere game;
  const Vector2 middle = Screen::Size() / 2;
  EXPECT_TRUE(Raycasters::IsRaycastHitAny(middle));
  EXPECT_EQ(gui.Rows(), (std::vector<std::string>{"window RGUI调试", "[打开]"}));
  EXPECT_EQ(Window().iconRect.x, 20);
  EXPECT_EQ(Window().iconRect.y, 200);

  Open();
  EXPECT_TRUE(Window().isWindowShow);
  EXPECT_EQ(gui.Rows().at(0), kTitle);
  EXPECT_EQ(gui.Rows().at(1), "搜索 <>");
  EXPECT_FALSE(Raycasters::IsRaycastHitAny(middle)) << "the game's interface gets nothing while it is open";

  Click(kTitle);
  EXPECT_FALSE(Window().isWindowShow);
  EXPECT_TRUE(Raycasters::IsRaycastHitAny(middle));
  EXPECT_EQ(gui.Rows().at(0), "window RGUI调试");

  // Only its button opens it: no key does, and the inspector shown at the close does not come back.
  Window().ShowInspector(UILayer() ? &UILayer()->GetObject() : nullptr);
  gui.Pass(Engine::GuiEventType::Input, Engine::KeyCode::F10);
  EXPECT_FALSE(Window().isWindowShow) << "F10 is the game's";
  Open();
  EXPECT_TRUE(Window().isHierarchyShow);
  // Tried with the window closed and now open, the key changes nothing in either state.
  gui.Pass(Engine::GuiEventType::Input, Engine::KeyCode::F10);
  EXPECT_TRUE(Window().isWindowShow);
}

TEST_F(DebugWindow, SkinFontsAreLargeOnlyWhileOpen) {
  std::vector<int> seen;
  // Notes the label size in each pass. It captures a local, so its owner is removed before the
  // test ends.
  Engine::Gui::OnGui().Add([&] { seen.push_back(Engine::Gui::Skin().label.fontSize); }, this);
  Open();
  EXPECT_EQ(seen.back(), 0) << "a listener after the window sees the sizes restored";
  EXPECT_EQ(Engine::Gui::Skin().button.fontSize, 0);
  Engine::Gui::OnGui().RemoveOwner(this);
}

/// A component whose rows fail, in a kind that the inspector has a section for.
class FailingCom final : public RGUICom {
  ENGINE_OBJECT(FailingCom, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override {
    // The throw comes while an indent and a row are open, so the checks of indentLevel and
    // OpenDepth in the test have something to find.
    rows.Indent(1);
    rows.BeginRow();
    rows.Label("before");
    throw std::runtime_error("bad rows");
  }
};

TEST_F(DebugWindow, APassThatFailsIsLoggedOnceAndLeavesNothingBehind) {
  // The kind is borrowed for this test; the empty entry set at the end takes FailingCom out again.
  ComKinds::Add<FailingCom>(ComType::CameraShake);
  RGUINode& node = Build(R"({"name": "Broken", "components": {"Image": {}}})");
  RunFrames();
  node.GetOrAddCom<RGUICom>(ComType::CameraShake);
  AllowLog("RGUIDebugGUI异常，bad rows");
  Inspect(node);
  Click("> CameraShake");
  // The click may cost more than one failing pass, so the count so far is the base, to which a
  // single pass must add exactly one.
  const int failures = CountLog("RGUIDebugGUI异常，bad rows");
  EXPECT_GE(failures, 1);
  gui.Pass();
  EXPECT_EQ(CountLog("RGUIDebugGUI异常，bad rows"), failures + 1) << "one line for each failing pass";
  EXPECT_EQ(EditorGUI::indentLevel, 0);
  EXPECT_EQ(Engine::Gui::Skin().label.fontSize, 0);
  EXPECT_EQ(Engine::Gui::OpenDepth(), 0u);
  EXPECT_FALSE(EditorGUILayout::isFoldout);
  EXPECT_EQ(gui.Rows().at(0), kTitle) << "the next pass draws from the start";
  ComKinds::Set(ComType::CameraShake, {});
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST_F(DebuggerTest, ASecondInitKeepsTheWindowAndGivesItNewViews) {
  // The text marks the old hierarchy view. The same window address with an empty search then shows
  // a new view in the kept window, and the count of one root shows that no second object was made.
  Window().Hierarchy().searchName = "kept";
  RGUIRuntimeDebugWindow* first = &Window();
  RGUIRuntimeDebugWindow::Init();
  EXPECT_EQ(&Window(), first);
  EXPECT_EQ(Window().Hierarchy().searchName, "");
  const auto roots = Scenes::Roots(SceneId::Kept);
  EXPECT_EQ(std::ranges::count_if(roots, [](SceneObject* root) { return root->Name() == "RGUIRuntimeDebug"; }), 1);
}

}  // namespace
}  // namespace Quorvel
