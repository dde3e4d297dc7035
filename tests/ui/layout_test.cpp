/*
 * Builds small windows from JSON or from objects, lets them be laid out, and compares the
 * resulting rectangles with numbers worked out by hand. Cell, Sized and Group write the JSON,
 * LaidOut builds it under a canvas and runs frames, and Places turns the result into one string
 * that shows all children of a group together. Tests of classic components switch
 * CanvasUpdateRegistry over and call PerformUpdate themselves. The safe area tests install static
 * WebGLBridge hooks, which outlive a window and so have to be set or cleared by the test.
 */
#include "entity/components/canvas_components.h"
#include "entity/data/com_kinds.h"
#include "foundation/tables/bridge.h"
#include "platform/graphics/screen.h"
#include "platform/tween/tween_bindings.h"
#include "tests/support/content/entity_test.h"
#include "ui/graphics/graphic_kinds.h"
#include "ui/layout/layout_kinds.h"
#include "ui/layout/rgui_layout_element.h"
#include "ui/layout/rgui_layout_groups.h"
#include "ui/layout/rgui_screen_adapters.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/layout/layout_bindings.h"

namespace Quorvel {
namespace {

/// Each child as "left,top widthxheight", measured from the group's upper left corner.
std::string Places(const Transform& group) {
  std::string text;
  const Rect frame = group.AsRect()->GetRect();
  for (const Transform* child = group.FirstChild(); child; child = child->NextSibling()) {
    const Rect rect = child->AsRect()->GetRect();
    // The local position runs from pivot to pivot and each rect is relative to its own pivot, so
    // the difference of their edges is added to get from corner to corner. Y points up, hence the
    // minus sign when the top is printed. A child's scale is left out: one 10 wide at scale 3
    // still reads as 10.
    const Vector2 corner = child->LocalPosition().XY() + Vector2{rect.x - frame.x, rect.YMax() - frame.YMax()};
    // Rounding hides float noise, but also a misplacement of less than half a unit.
    const auto whole = [](float value) { return Math::RoundToInt(value); };
    text += fmt::format("{}{},{} {}x{}", text.empty() ? "" : " | ", whole(corner.x), whole(-corner.y),
                        whole(rect.width), whole(rect.height));
  }
  return text;
}

/// A child of 10 by 10 with a layout element.
std::string Cell(std::string_view element, std::string_view more = "") {
  // The extra text lands after the closing brace of the components, so it must bring its own
  // leading comma, as in the inactive cell below.
  return fmt::format(
      R"({{"name": "Cell", "components": {{"RectTransform": {{"sizeDelta": [10, 10]}}, "LayoutElement": {{{}}}}} {}}})",
      element, more);
}

std::string Sized(int width, int height) {
  return Cell(fmt::format(R"("preferredWidth": {}, "preferredHeight": {})", width, height));
}

/// A group of 300 by 100.
std::string Group(std::string_view components, const std::vector<std::string>& children) {
  return fmt::format(
      R"({{"name": "Group", "components": {{"RectTransform": {{"sizeDelta": [300, 100]}}, {}}}, "children": [{}]}})",
      components, fmt::join(children, ","));
}

class LayoutTest : public EntityTest {
 protected:
  LayoutTest() {
    BindTweens(globals);
    BindLayout(globals);
    BindEntityLayout(globals);
  }

  // Returns the group, not the window around it. The two frames come first because callers read
  // sizes straight away.
  RGUINode& LaidOut(const std::string& group) {
    RGUINode& window = Build(fmt::format(R"({{"components": {{"Canvas": {{}}}}, "children": [{}]}})", group));
    RunFrames(2);
    return *window.firstChild;
  }
};

TEST_F(LayoutTest, GroupsPlaceChildrenAsWorkedOutByHand) {
  const std::string rigid = R"("childForceExpandWidth": false, "childForceExpandHeight": false)";
  // With spacing 10 the pair needs 210 of the 300, so the surplus of 90 gives each child 45 more:
  // 145 wide, the second at 155. Without expansion and aligned to the lower right, the row starts
  // at 300 - 210 = 90, and reversing puts the second child there and the first at 200.
  const std::vector pair{Sized(100, 20), Sized(100, 40)};
  // Three cells of 90 with two gaps of 15 fill exactly 300, so a sum equal to the width must not
  // wrap. In the case from the far corner, two fixed rows make three columns, a block of 60 by 20:
  // the first cell sits at 40,10, the next goes up, and then the columns move left.
  const std::vector five(5, Cell(""));
  // 180 + 15 + 90 = 285 fits in 300 and another 15 + 150 does not, so the third word starts a row
  // at 30 + 5 = 35, indented by 7. From the bottom, rows fill from the last word: 90 and 150 share
  // the lowest row, which ends at 100 - 4 = 96, and 180 goes above it at 66 - 5 - 20 = 41.
  const std::vector words{Sized(180, 20), Sized(90, 30), Sized(150, 10)};
  // In the squeezed case 80 of the height is left after padding, the minimums take 20 + 40, and
  // the preferred heights ask for 80 more. The spare 20 is a quarter of that, so the first child
  // gets 20 + 80 / 4 = 40. In the scaled case the wide child takes up 30 and its unscaled 10 is
  // centred there, at 10. Ignored and inactive children stay in the middle, at (300 - 10) / 2 =
  // 145.
  const struct {
    const char* why;
    std::string components;
    std::vector<std::string> children;
    const char* places;
  } cases[] = {
      {"surplus is shared", R"("DirectionLayoutGroup": {"spacing": 10})", pair, "0,0 145x100 | 155,0 145x100"},
      {"aligned, reversed",
       R"("DirectionLayoutGroup": {"spacing": 10, "childAlignment": "LowerRight", "reverseArrangement": true, )" +
           rigid + "}",
       pair, "200,80 100x20 | 90,60 100x40"},
      {"squeezed towards the minimum",
       R"("DirectionLayoutGroup": {"isVertical": true, "padding": [5, 15, 10, 10]})",
       {Cell(R"("minHeight": 20, "preferredHeight": 100)"), Cell(R"("minHeight": 40)")},
       "5,10 280x40 | 5,50 280x40"},
      {"own sizes, one centred in three times its room",
       R"("DirectionLayoutGroup": {"childControlWidth": false, "childScaleWidth": true, )" + rigid + "}",
       {R"({"name": "Wide", "components": {"RectTransform": {"sizeDelta": [10, 10], "scale": [3, 1, 1]}}})",
        Sized(100, 20)},
       "10,0 10x0 | 30,0 10x20"},
      {"ignored and inactive",
       R"("DirectionLayoutGroup": {})",
       {Cell(R"("ignoreLayout": true)"), Cell("", R"(, "active": false)"), Cell("")},
       "145,45 10x10 | 145,45 10x10 | 0,0 300x100"},
      {"grid wraps by width", R"("GridLayoutGroup": {"cellSize": [90, 30], "spacing": [15, 5]})", five,
       "0,0 90x30 | 105,0 90x30 | 210,0 90x30 | 0,35 90x30 | 105,35 90x30"},
      {"grid from the far corner",
       R"("GridLayoutGroup": {"cellSize": [20, 10], "startCorner": "LowerRight", "startAxis": "Vertical",
         "constraint": "FixedRowCount", "constraintCount": 2})",
       five, "40,10 20x10 | 40,0 20x10 | 20,10 20x10 | 20,0 20x10 | 0,10 20x10"},
      {"a count of 0 is 1", R"("GridLayoutGroup": {"cellSize": [20, 10], "constraint": "FixedColumnCount"})", pair,
       "0,0 20x10 | 0,10 20x10"},
      {"flow wraps and indents",
       R"("FlowLayoutGroup2": {"spacing": [15, 5], "rowAlignment": "Lower", "rowPadding": [0, 7]})", words,
       "0,10 180x20 | 195,0 90x30 | 7,35 150x10"},
      {"flow from the bottom",
       R"("FlowLayoutGroup2": {"spacing": [15, 5], "childAlignment": "LowerLeft", "padding": [2, 0, 0, 4]})", words,
       "2,41 180x20 | 2,66 90x30 | 107,86 150x10"},
      {"radial", R"("RadialLayoutGroup": {"distance": 40, "maxAngle": 360, "startAngle": 90})", pair,
       "145,5 10x10 | 145,85 10x10"},
  };
  for (const auto& [why, components, children, places] : cases) {
    EXPECT_EQ(Places(*LaidOut(Group(components, children)).transform), places) << why;
  }
}

// A column whose own height follows its children, so a change inside it also changes what its
// parent has to place.
constexpr auto kFittedColumn =
    R"("DirectionLayoutGroup": {"isVertical": true}, "ContentSizeFitter": {"verticalFit": "PreferredSize"})";

// The tween takes the inner column from 20 to 60, and the outer one must follow: 5 of padding + 60
// + 30 = 95.
TEST_F(LayoutTest, AChangeClimbsItsOwnChainAndNoOther) {
  RGUINode& outer = LaidOut(Group(kFittedColumn, {Group(kFittedColumn, {Sized(1, 20)}), Sized(1, 30)}));
  RGUINode& other = LaidOut(Group(kFittedColumn, {Sized(1, 20)}));
  RunFrames(2);
  globals.Constant("element", outer.firstChild->firstChild->GetCom(ComType::LayoutElement));
  globals.Constant("outer", outer.GetCom(ComType::DirectionLayoutGroup));
  globals.Constant("other", other.GetCom(ComType::DirectionLayoutGroup));

  // A new padding asks for no layout, so it shows only on the group that the change reaches.
  ASSERT_TRUE(
      RunLua("outer.padding.top = 5; other.padding = Engine.Padding(0, 0, 5, 0); "
             "element:DOPreferredSize(Engine.Vector2(1, 60), 0.1)"));
  RunFrames(10);
  EXPECT_EQ(Places(*outer.transform), "0,5 300x60 | 0,65 300x30");
  EXPECT_EQ(outer.rectTransform->Size().y, 95);
  // Had the other column been laid out again, its new padding would have made this 25.
  EXPECT_TRUE(RunLua("assert(other.padding.top == 5 and other.preferredHeight == 20)"));

  // Without the inner column only the padding of 5 and the cell of 30 remain.
  outer.firstChild->SetGoActive(false);
  RunFrames();
  EXPECT_EQ(outer.rectTransform->Size().y, 35);
}

TEST_F(LayoutTest, ClassicGroupsFollowTheSameRules) {
  // The switch is static state, and it has to be set before the classic components below are
  // created and updated.
  CanvasUpdateRegistry::SetIsUseRGUI(false);
  const auto add = [](Transform* parent) {
    auto* object = New<SceneObject>("", RectTransform::kType);
    object->GetTransform().SetParent(parent, false);
    return object;
  };
  SceneObject* column = add(nullptr);
  column->AddComponent<VerticalLayoutGroup>()->spacing = 4;
  column->AddComponent<ContentSizeFitter>()->verticalFit = SizeFit::FitMode::PreferredSize;
  auto* title = add(&column->GetTransform())->AddComponent<LayoutElement>();
  title->preferredSize.y = 16;
  // In a column 100 wide two cells of 50 fit on a row, so three cells need two rows and a height
  // of 20. The grid starts at 16 + 4 = 20, below the title and the spacing.
  auto* grid = add(&column->GetTransform())->AddComponent<GridLayoutGroup>();
  grid->cellSize = {50, 10};
  for (int i = 0; i < 3; ++i) add(&grid->GetTransform());

  CanvasUpdateRegistry::PerformUpdate();
  EXPECT_EQ(Places(column->GetTransform()), "0,0 100x16 | 0,20 100x20");
  EXPECT_EQ(Places(grid->GetTransform()), "0,0 50x10 | 50,0 50x10 | 0,10 50x10");
  // The size tweens take the end size as one value, as the entity element's do.
  globals.Constant("title", title);
  // The new height of 30 moves the grid to 34. The minimum of 3 lies below the preferred height,
  // so it does not show in the places.
  ASSERT_TRUE(RunLua("title:DOPreferredSize(Engine.Vector2(1, 30), 0.1) title:DOMinSize(Engine.Vector2(2, 3), 0.1)"));
  RunFrames(10);
  CanvasUpdateRegistry::PerformUpdate();
  EXPECT_EQ(title->preferredSize, (Vector2{1, 30}));
  EXPECT_EQ(title->minSize, (Vector2{2, 3}));
  EXPECT_EQ(Places(column->GetTransform()), "0,0 100x30 | 0,34 100x20");

  // The spacing must go with the title, which leaves the grid's 20 alone.
  DestroyImmediate(&title->GetObject());
  CanvasUpdateRegistry::PerformUpdate();
  EXPECT_EQ(column->GetRectTransform()->Size().y, 20);
}

// The fitter's horizontal mode is what puts rows at their working width, even while the fitter is switched off.
TEST_F(LayoutTest, AClassicFlowKeepsItsWorkingRowWidthUnderASwitchedOffFitter) {
  CanvasUpdateRegistry::SetIsUseRGUI(false);
  auto* object = New<SceneObject>("", RectTransform::kType);
  object->GetRectTransform()->SetSizeDelta({100, 100});
  auto* flow = object->AddComponent<FlowLayoutGroup2>();
  flow->spacing = {10, 0};
  // Three cells and two gaps need 140. At the object's own width of 100 the third cell would wrap;
  // at the working width of 200 all stay on one row.
  flow->workingRowWidth = 200;
  auto* fitter = object->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = SizeFit::FitMode::PreferredSize;
  fitter->SetEnabled(false);
  for (int i = 0; i < 3; ++i) {
    auto* cell = New<SceneObject>("", RectTransform::kType);
    cell->GetTransform().SetParent(&object->GetTransform(), false);
    auto* element = cell->AddComponent<LayoutElement>();
    element->preferredSize = {40, 10};
  }
  CanvasUpdateRegistry::PerformUpdate();
  EXPECT_EQ(Places(object->GetTransform()), "0,0 40x10 | 50,0 40x10 | 100,0 40x10");
  // The flow must hold the fitter although it was added after the flow and is switched off.
  EXPECT_EQ(flow->contentSizeFitter.Get(), fitter);
}

TEST_F(LayoutTest, AScalerGoesByHeightOnlyOnAScreenWiderThanItsReference) {
  // The reference has the screen's width, so one unit more of height makes the screen the wider of
  // the two and the match 1. With equal shapes it is 0. The authored 0.5 fits neither, so a scaler
  // left untouched fails both times.
  for (const auto& [height, match] : {std::pair(Screen::Height() + 1, 1), std::pair(Screen::Height(), 0)}) {
    RGUINode& window = Build(fmt::format(R"({{"components": {{"Canvas": {{}}, "ResolutionAdapter": {{}},
        "CanvasScaler": {{"referenceResolution": [{}, {}], "matchWidthOrHeight": 0.5}}}}}})",
                                         Screen::Width(), height));
    RunFrames();
    EXPECT_EQ(window.GetCom<RGUICanvasScaler>(ComType::CanvasScaler)->matchWidthOrHeight, match) << height;
  }
}

TEST_F(LayoutTest, AScalerLeavesAloneWhatOthersWroteOnItsCanvasUntilItsOwnValuesChange) {
  RGUINode& window = Build(R"({"components": {"Canvas": {}, "CanvasScaler": {"referenceResolution": [720, 1280]}}})");
  RunFrames();
  Canvas& canvas = *window.canvas;
  const float scale = canvas.ScaleFactor();
  canvas.SetScaleFactor(scale * 3);
  canvas.SetReferencePixelsPerUnit(50);
  RunFrames();
  EXPECT_EQ(std::pair(canvas.ScaleFactor(), canvas.ReferencePixelsPerUnit()), std::pair(scale * 3, 50.f));

  // Halving both sides of the reference doubles the factor whichever side is matched, and the
  // result has to replace the tripled one written from outside.
  window.GetCom<RGUICanvasScaler>(ComType::CanvasScaler)->referenceResolution = {360, 640};
  RunFrames();
  EXPECT_EQ(canvas.ScaleFactor(), scale * 2) << "a new factor of its own";
}

TEST_F(LayoutTest, AdaptersFollowTheSafeAreaAndCoverWithAPicture) {
  WebGLBridge::IsWebGLDeviceInitialized = [] { return true; };
  // The area leaves 88 pixels free on both sides: 2400 - 88 - 2224 is 88 again.
  WebGLBridge::GetScreenSafeArea = [] { return WebGLBridge::SafeArea{{88, 0, 2224, 1080}, 2400, 1080}; };
  RGUINode& window = Build(R"({"components": {"Canvas": {}, "CanvasScaler": {"referenceResolution": [1280, 720]}},
    "children": [{"name": "Safe", "components": {"RectTransform": {"sizeDelta": [0, 0]}}},
                 {"name": "Frame", "components": {"RectTransform": {"sizeDelta": [1280, 720]}}, "children": [
                   {"name": "Cover", "components": {"RectTransform": {"sizeDelta": [0, 0]},
                     "ResolutionImageAdapter": {"rawImage": "Frame/Cover/Picture"}},
                    "children": [{"name": "Picture", "components": {"RectTransform": {"sizeDelta": [512, 512]}, "RawImage": {}}}]}]}]})");
  RGUINode& safe = *window.FindChildNodeByPath("Safe");
  RGUISafeAreaAdpater::Bind(*safe.GetGameObject());
  RunFrames();
  // 88 of 2400 pixels is 46.9 units at the authored reference width of 1280, and the offset keeps
  // the whole units.
  EXPECT_EQ(safe.rectTransform->OffsetMin(), (Vector2{46, 0}));
  EXPECT_EQ(safe.rectTransform->OffsetMax(), (Vector2{-48, 0}));
  EXPECT_EQ(window.GetCom<RGUICanvasScaler>(ComType::CanvasScaler)->referenceResolution.x, 1327);
  // To cover 1280 by 720 a square of 512 needs the larger ratio: 1280 / 512 = 2.5, against about
  // 1.4 for the height.
  EXPECT_EQ(window.FindChildNodeByPath("Frame/Cover/Picture")->transform->LocalScale().x, 2.5f);
  // What the adapter remembers of the screen and the hook below are static, and would otherwise
  // reach the next test.
  RGUISafeAreaAdpater::ForgetScreen();
  WebGLBridge::IsWebGLDeviceInitialized = nullptr;
}

// A window built where the device layer is missing, or not yet there, keeps the offsets it was authored with.
TEST_F(LayoutTest, WithoutADeviceLayerASafeAreaAdapterLeavesItsNodeAlone) {
  WebGLBridge::GetScreenSafeArea = nullptr;
  // The first round has no hook at all; the second has a device that reports itself ready but no
  // function for its safe area.
  for (const bool hasDevice : {false, true}) {
    WebGLBridge::IsWebGLDeviceInitialized = nullptr;
    if (hasDevice) WebGLBridge::IsWebGLDeviceInitialized = [] { return true; };
    RGUINode& window = Build(R"({"components": {"Canvas": {}, "CanvasScaler": {"referenceResolution": [1280, 720]}},
      "children": [{"name": "Safe", "components": {"RectTransform": {"sizeDelta": [0, 0]}, "SafeAreaAdpater": {}}}]})");
    RunFrames();
    const RectTransform& safe = *window.FindChildNodeByPath("Safe")->rectTransform;
    EXPECT_EQ(std::pair(safe.OffsetMin(), safe.OffsetMax()), std::pair(Vector2{}, Vector2{})) << hasDevice;
    RGUISafeAreaAdpater::ForgetScreen();
  }
  WebGLBridge::IsWebGLDeviceInitialized = nullptr;
}

// The layout passes pass over a node whose components have no layout steps of their own, so a kind whose steps went
// unnoticed would never be laid out.
TEST(LayoutKinds, KnowWhichComponentsHaveLayoutStepsOfTheirOwn) {
  // There is no fixture here, so the test registers the kinds it looks up.
  RegisterLayoutKinds();
  RegisterGraphicKinds();
  for (const auto& [kind, takesLayout] : {std::pair{ComType::DirectionLayoutGroup, true},
                                          {ComType::GridLayoutGroup, true},
                                          {ComType::FlowLayoutGroup2, true},
                                          {ComType::RadialLayoutGroup, true},
                                          {ComType::ContentSizeFitter, true},
                                          {ComType::LayoutElement, false},
                                          {ComType::Image, false},
                                          {ComType::RectMask2D, false}}) {
    // Stops before the next line would go through a null pointer, and names the kind that is not
    // registered.
    ASSERT_NE(ComKinds::Find(kind), nullptr) << NameOf(kind);
    EXPECT_EQ(ComKinds::Find(kind)->takesLayout, takesLayout) << NameOf(kind);
  }
}

}  // namespace
}  // namespace Quorvel
