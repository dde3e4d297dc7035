/*
 * Checks the components that fit canvases, pictures and list items to their surroundings, from C++
 * and from Lua. Most cases build a small tree of rectangles, set the component's fields and
 * compare the resulting sizes, scales or texts. Adapters that work from the screen or a parent get
 * frames to run first, while template resets and the aspect ratio fitter act within the call. The
 * screen size and the templates read so far are shared by the whole program, so the fixture puts
 * both back.
 */
#include "platform/canvas/canvas.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/screen.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/script_test.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/graphics/text.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/layout/layout_bindings.h"
#include "widgets/layout/node_prefab_list.h"
#include "widgets/layout/resolution_adapters.h"

namespace Engine {
namespace {

class ScreenAdaptersTest : public ScriptTest {
 protected:
  ScreenAdaptersTest() { BindLayout(globals); }
  ~ScreenAdaptersTest() override {
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    NodePrefabList::OnGameStop();
  }

  // The size is a size delta, which equals the rectangle's real size only while its two anchors
  // coincide.
  static SceneObject& Rect(const char* name, SceneObject* parent, Vector2 size = {100, 100}) {
    SceneObject& go = *New<SceneObject>(name, RectTransform::kType);
    if (parent) go.GetTransform().SetParent(&parent->GetTransform());
    go.GetTransform().AsRect()->SetSizeDelta(size);
    return go;
  }
};

TEST_F(ScreenAdaptersTest, ARootCanvasMatchesHeightOnlyOnAScreenWiderThanItsReference) {
  struct Case {
    int width, height;
    float match;
  };
  // The reference is 1664 / 768 = 2.17 wide. 2400 / 1080 = 2.22 exceeds it and matches height (1),
  // while 1600 / 1200 = 1.33 falls short and matches width (0).
  for (const auto& [width, height, match] : {Case{2400, 1080, 1}, Case{1600, 1200, 0}}) {
    Screen::SetSize(width, height);
    SceneObject& window = Rect("Window", nullptr);
    window.AddComponent<Canvas>();
    auto& scaler = *window.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1664, 768};
    // Starts between the two outcomes, so either expected value proves that the adapter wrote it.
    scaler.matchWidthOrHeight = 0.5f;
    window.AddComponent<ResolutionAdapter>();
    RunFrames();
    EXPECT_EQ(scaler.matchWidthOrHeight, match) << width << "x" << height;
  }
}

TEST_F(ScreenAdaptersTest, APictureCoversItsAreaAndShrinksOnlyWhenAllowed) {
  struct Case {
    Vector2 area;
    bool limit;
    float scale;
  };
  // The picture is 1024 by 512. An area of 2048 by 768 needs 2 across and 1.5 down, and covering
  // takes the larger, 2. An area of 512 by 256 needs 0.5 both ways, which is raised to 1 unless
  // the limit flag allows shrinking.
  for (const auto& [area, limit, scale] :
       {Case{{2048, 768}, false, 2}, Case{{512, 256}, false, 1}, Case{{512, 256}, true, 0.5f}}) {
    SceneObject& frame = Rect("Frame", nullptr, area);
    // The cover has no extent of its own, so the expected scales can only come from the frame
    // around it.
    SceneObject& cover = Rect("Cover", &frame, {0, 0});
    auto& picture = *Rect("Picture", &cover).AddComponent<RawImage>();
    picture.SetTexture(New<Texture2D>(1024, 512));
    auto& adapter = *cover.AddComponent<ResolutionImageAdapter>();
    adapter.rawimage = &picture;
    adapter.is_limit_scale = limit;
    RunFrames(2);
    // The rectangle takes the texture's own size, and the fit is left to the scale alone.
    EXPECT_EQ(picture.GetRectTransform().Size(), (Vector2{1024, 512}));
    EXPECT_EQ(picture.GetTransform().LocalScale(), (Vector3{scale, scale, scale})) << area.x << " " << limit;
  }
}

TEST_F(ScreenAdaptersTest, AReusedItemReturnsToItsTemplateUntilARestartRereadsIt) {
  const auto item = [](const char* name, const char* label) {
    SceneObject& root = Rect(name, nullptr);
    SceneObject& icon = Rect("Icon", &root);
    auto& text = *Rect("Label", &root).AddComponent<Text>();
    text.SetText(label);
    text.SetFontSize(20);
    icon.GetTransform().AsRect()->SetAnchoredPosition({5, 6});
    return &root;
  };
  SceneObject* prefab = item("Template", "Sword");
  SceneObject* reused = item("Item", "Shield");
  // Added last, as the third child, so the icon and label keep the positions 0 and 1 that they
  // have in the template.
  SceneObject& extra = Rect("Extra", reused);
  auto& icon = *reused->GetTransform().GetChild(0)->GetObject().GetTransform().AsRect();
  auto& label = *reused->GetTransform().GetChild(1)->GetObject().GetComponent<Text>();
  // Everything the reset is expected to restore is first moved away from the template, so no check
  // can pass by chance.
  icon.GetObject().SetActive(false);
  icon.SetAnchoredPosition({50, 60});
  icon.SetLocalScale({2, 2, 2});
  label.SetFontSize(30);
  extra.SetActive(false);

  NodePrefabList::ResetNode(reused, prefab);
  EXPECT_TRUE(icon.GetObject().ActiveSelf());
  EXPECT_EQ(icon.AnchoredPosition(), (Vector2{5, 6}));
  EXPECT_EQ(icon.LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(label.GetText(), "Sword");
  EXPECT_EQ(label.FontSize(), 20);
  EXPECT_FALSE(extra.ActiveSelf()) << "a rectangle beyond the template's is left alone";

  // The template is read once per run.
  prefab->GetTransform().GetChild(1)->GetObject().GetComponent<Text>()->SetText("Axe");
  NodePrefabList::ResetNode(reused, prefab);
  EXPECT_EQ(label.GetText(), "Sword");
  // Forgets the templates read so far, so the next reset sees "Axe" where the one before still
  // wrote "Sword".
  NodePrefabList::OnGameStop();
  NodePrefabList::ResetNode(reused, prefab);
  EXPECT_EQ(label.GetText(), "Axe");
}

TEST_F(ScreenAdaptersTest, AnItemListTellsItsCallbacksOfEnablingAndAnyMayReplaceThem) {
  auto& list = *Rect("List", nullptr).AddComponent<NodePrefabList>();
  std::string heard;
  list.RegisterEnableCallback(
      [&] {
        heard += "on ";
        // The callback removes itself while it is running. It touches its captured string before
        // that, so nothing it holds is needed afterwards.
        list.UnRegisterEnableCallback();
      },
      [&] { heard += "off "; });
  list.SetEnabled(false);
  list.SetEnabled(true);
  list.SetEnabled(false);
  // Registering reports nothing by itself. The first disabling gives "off ", the enabling gives
  // "on " and drops both callbacks, and the second disabling goes unheard.
  EXPECT_EQ(heard, "off on ");
}

TEST_F(ScreenAdaptersTest, ScriptsKeepTheTemplatesAndResetItemsFromThem) {
  auto& list = *Rect("List", nullptr).AddComponent<NodePrefabList>();
  // Only the template's child is inactive. The item's child has another name, so the reset must
  // pair the two by position for it to be hidden too.
  Rect("Hidden", &Rect("Template", nullptr)).SetActive(false);
  SceneObject& shown = Rect("Shown", &Rect("Item", nullptr));
  ASSERT_TRUE(RunLua(R"(
    local list = Engine.SceneObject.Find("List"):GetComponent(NodePrefabList)
    local element = NodePrefabElement()
    element.prefab = Engine.SceneObject.Find("Template")
    list.nodeList = {element}
    NodePrefabList.ResetNode(Engine.SceneObject.Find("Item"), list.nodeList[1].prefab)
    NodePrefabList.OnGameStop())"));
  // Stops the test here if the script's assignment did not reach the C++ list, since the next line
  // indexes it.
  ASSERT_EQ(list.nodeList.size(), 1u);
  EXPECT_EQ(list.nodeList[0].prefab->Name(), "Template");
  EXPECT_FALSE(shown.ActiveSelf());
}

TEST_F(ScreenAdaptersTest, AnAspectRatioFitterShapesItsRectangle) {
  using Mode = AspectRatioFitter::AspectMode;
  struct Case {
    Mode mode;
    Vector2 size;
  };
  // A rectangle of 100 by 100 in a parent of 400 by 100, at a ratio of 2.
  for (const auto& [mode, size] : {Case{Mode::None, {100, 100}}, Case{Mode::WidthControlsHeight, {100, 50}},
                                   Case{Mode::HeightControlsWidth, {200, 100}}, Case{Mode::FitInParent, {200, 100}},
                                   Case{Mode::EnvelopeParent, {400, 200}}}) {
    SceneObject& parent = Rect("Parent", nullptr, {400, 100});
    auto& fitter = *Rect("Picture", &parent).AddComponent<AspectRatioFitter>();
    fitter.SetAspectRatio(2);
    fitter.SetAspectMode(mode);
    // Read without running a frame, so setting the mode must shape the rectangle at once. Fitting
    // in 400 by 100 at ratio 2 is bound by the height, 100 * 2 = 200; enveloping is bound by the
    // width, 400 / 2 = 200.
    EXPECT_EQ(fitter.GetTransform().AsRect()->Size(), size) << static_cast<int>(mode);
  }
  // A fresh fitter, so the 1 read back cannot be left over from the ratio of 2 used above.
  auto& fitter = *Rect("Picture", nullptr).AddComponent<AspectRatioFitter>();
  fitter.SetAspectRatio(0);
  EXPECT_FLOAT_EQ(fitter.AspectRatio(), 1) << "no rectangle has that shape";
}

}  // namespace
}  // namespace Engine
