/*
 * Compares the debugger's inspector, row by row, with the state of live objects and entity nodes.
 * Most tests build a node from JSON, run frames so that it is set up, show it with Inspect, and
 * read one component's rows through Section, which opens the section if it is closed. Plain scene
 * objects go straight to ShowInspector. Whether a panel or section is open is remembered by the
 * window and not by the object shown, so what one step opens is still open for the next node. The
 * last tests rely on this, and the table-driven ones close each section before they go on.
 */
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/shader.h"
#include "tests/debugger/debugger_test.h"
#include "ui/controls/values/rgui_slider.h"
#include "ui/graphics/text/rgui_text.h"

namespace Quorvel {
namespace {

using Inspector = DebuggerTest;
using Rows = std::vector<std::string>;

TEST_F(Inspector, ShowsThePanelsOfTheObjectClosedAndInComponentOrder) {
  RGUINode& window = Build(R"({"name": "Win", "components": {"Canvas": {}, "CanvasGroup": {"alpha": 0.5}},
                               "children": [{"name": "Pic", "components": {"Image": {}}}]})");
  RunFrames();
  Open();
  // Called directly because Inspect would also open the entity panel, and here every panel has to
  // be seen closed.
  Window().ShowInspector(window.GetGameObject());
  gui.Pass();
  // Nine rows are asked for and five expected, so the comparison also fails if a further panel
  // follows RGUIEntity.
  EXPECT_EQ(gui.RowsFrom("[返回Hierarchy]", 9),
            (Rows{"[返回Hierarchy]", "> Transform", "> Canvas", "> CanvasGroup", "> RGUIEntity"}));
  Click("> Transform");
  Click("> CanvasGroup");
  // The header and its eight rows fill the nine asked for. The position, 360 640, is half of the
  // size, 720 1280.
  EXPECT_EQ(gui.RowsFrom("v Transform", 9),
            (Rows{"v Transform", "name Win", "activeSelf True", "activeInHierarchy True", "position 360 640 0",
                  "sizeDelta 720 1280", "anchorMin 0 0", "anchorMax 0 0", "rotation 0 0 0"}));
  EXPECT_EQ(gui.RowsFrom("v CanvasGroup", 2), (Rows{"v CanvasGroup", "alpha 0.5"}));

  // The image's material is the object's material; going back and choosing it again keeps the panels as they were.
  Window().ShowInspector(At(window, "Pic").GetGameObject());
  gui.Pass();
  // Transform was opened on the other object but is closed here, so the panels of an object keep
  // their own state, unlike the sections inside the entity panel.
  EXPECT_EQ(gui.RowsFrom("[返回Hierarchy]", 9), (Rows{"[返回Hierarchy]", "> Transform", "> RGUIEntity", "> Material"}));
  Window().ShowInspector(window.GetGameObject());
  gui.Pass();
  // Still open from the click made before the other object was shown.
  EXPECT_FALSE(gui.RowsFrom("v CanvasGroup", 1).empty());
}

TEST_F(Inspector, ASkinnedRendererShowsItsRootBoneBeforeTheMeshRendererRows) {
  SceneObject& body = *New<SceneObject>("Body");
  auto& skinned = *body.AddComponent<SkinnedMeshRenderer>();
  // A bone with a name of its own makes the rootBone row differ from the null that an unset
  // reference shows.
  skinned.rootBone = &New<SceneObject>("Hips")->GetTransform();
  skinned.forceRenderingOff = true;
  Open();
  Window().ShowInspector(&body);
  gui.Pass();
  Click("> SkinnedMeshRenderer");
  // No material was given, so sharedMaterial reads null, while the flag set above shows as a
  // ticked box.
  EXPECT_EQ(gui.RowsFrom("v SkinnedMeshRenderer", 5),
            (Rows{"v SkinnedMeshRenderer", "rootBone Hips", "sharedMaterial null", "[x] forceRenderingOff",
                  "[ ] isVisible"}));
  EXPECT_TRUE(gui.RowsFrom("> MeshRenderer", 1).empty()) << "one panel for the component";
}

// A sprite's material is not the object's: only mesh, skinned mesh and particle renderers give theirs.
TEST_F(Inspector, TheMaterialPanelShowsTheFirstMeshRenderersMaterialNotASpritesOne) {
  // Both materials use the same shader, so only their names can tell which of them the panel
  // shows.
  auto* sprites = New<Material>(Engine::Shader::Find("Quorvel/Particle"));
  auto* meshes = New<Material>(Engine::Shader::Find("Quorvel/Particle"));
  sprites->SetName("sprites");
  meshes->SetName("meshes");
  SceneObject& flat = *New<SceneObject>("Flat");
  flat.AddComponent<Engine::SpriteRenderer>()->SetSharedMaterial(sprites);
  SceneObject& both = *New<SceneObject>("Both");
  // The sprite renderer is added first, so a panel that took the first renderer of whatever kind
  // would show the name sprites.
  both.AddComponent<Engine::SpriteRenderer>()->SetSharedMaterial(sprites);
  both.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(meshes);
  Open();
  Window().ShowInspector(&flat);
  gui.Pass();
  EXPECT_TRUE(gui.RowsFrom("> Material", 1).empty()) << "no material panel for a sprite alone";
  Window().ShowInspector(&both);
  gui.Pass();
  Click("> Material");
  EXPECT_EQ(gui.RowsFrom("v Material", 2), (Rows{"v Material", "name meshes"}));
}

TEST_F(Inspector, AnEntityShowsItsIdsItsNodeAndItsSectionsInTheirFixedOrder) {
  // The record lists Text before Image, the reverse of the order in which the sections are
  // expected.
  RGUINode& window = Build(R"({"name": "Win", "components": {"Canvas": {}},
                               "children": [{"name": "Both", "components": {"Text": {"text": "hi"}, "Image": {}}}]})");
  RunFrames();
  Inspect(At(window, "Both"));
  const Rows entity = gui.RowsFrom("v RGUIEntity", 12);
  // The id differs from run to run, so only the label and the opening bracket, 12 characters, are
  // compared. The row after it is skipped altogether: the next comparison starts at index 3.
  EXPECT_EQ(entity.at(1).substr(0, 12), "instanceId <");
  EXPECT_EQ(Rows(entity.begin() + 3, entity.end()),
            (Rows{"abName <inline>", "assetName <template1>", "rguiDataId <0>",
                  "componentGroupId <RectTransform, CanvasRenderer>", "comblockId <1>", "linkId <1>",
                  "treeLinkInfoId <0>", "createFlag <UILayer>", "> Node"}));
  // All sections are still closed, so consecutive rows are consecutive headers and show their
  // order directly.
  EXPECT_EQ(gui.RowsFrom("> Node", 4), (Rows{"> Node", "> RGUIRectTransform", "> CanvasRenderer", "> Image"}));
  EXPECT_EQ(gui.RowsFrom("> Image", 2), (Rows{"> Image", "> Text"}))
      << "the image comes first, whatever the data order";

  const Rows node = Section("Node");
  // Row 1 is compared with itself, which leaves its value open while the rows around it keep their
  // fixed places.
  EXPECT_EQ(Rows(node.begin(), node.begin() + 5),
            (Rows{"v Node", node.at(1), "flag <0>", "activeState <Enable>", "depth 4"}))
      << "the frames that showed it left nothing for the next";
  // Running to the end of the section, this also fails on an extra row. Both has neither children
  // nor siblings, so those four links read null, while its parent and its canvas are both Win.
  EXPECT_EQ(Rows(node.begin() + 5, node.end()),
            (Rows{"parentNode Win", "firstChildNode null", "lastChildNode null", "prevBrotherNode null",
                  "nextBrotherNode null", "canvasNode Win", "logicRootNode UILayer", "[ ] rectMask2DUseClipRect",
                  "[ ] rectMask2DVaildRect", "[ ] rectMask2DCull", "linkChildrenCount <0>",
                  "clipRect -10000 -10000 20000 20000", "[ ] isOffUILogic", "[ ] isDirty", "[Refresh]"}));

  // Open states belong to the kind of section, for every entity shown.
  Inspect(window);
  EXPECT_FALSE(gui.RowsFrom("v Node", 1).empty());
}

// One component record and the rows that its section must show.
struct SectionCase {
  // Printed on a mismatch to tell which case failed.
  const char* what;
  // The inside of the JSON components object, without its braces. Where a case names two
  // components, the last one is the one whose section is read.
  const char* components;
  // The section's title as drawn, which can differ from the record's key: UITextSpacing is shown
  // as TextSpacing.
  const char* header;
  // The full section, header included, since Section returns the header as its first row.
  Rows rows;
};

TEST_F(Inspector, EachKindOfComponentShowsItsRows) {
  // Values that a case sets must come back in its rows, and the rest show defaults. fillAmount and
  // fillMethod appear for the filled image only. Of the images, the red one shows Default UI
  // Material and the two white ones Default UI White Material.
  const SectionCase cases[] = {
      {"a simple image",
       R"("Image": {"color": [1, 0, 0, 1]})",
       "Image",
       {"v Image", "[x] enabled", "[x] maskable", "Default UI Material", "[x] maskStencilable", "[x] raycastTarget",
        "Color 1 0 0 1", "null", "type <Simple>", "canvasRendererAlpha 1", "[ ] useOverrideCanvas",
        "overrideCanvasOrder <0>", "SrpGraphic null"}},
      {"a filled image, whose fill follows its type",
       R"("Image": {"imageType": "Filled", "fillAmount": 0.25})",
       "Image",
       {"v Image", "[x] enabled", "[x] maskable", "Default UI White Material", "[x] maskStencilable",
        "[x] raycastTarget", "Color 1 1 1 1", "null", "type <Filled>", "fillAmount 0.25", "fillMethod <Radial360>",
        "canvasRendererAlpha 1", "[ ] useOverrideCanvas", "overrideCanvasOrder <0>", "SrpGraphic null"}},
      {"a circle image",
       R"("CircleImage": {"segmentCount": 12, "fillPercent": 50})",
       "CircleImage",
       {"v CircleImage", "[x] enabled", "[x] maskable", "Default UI White Material", "[x] maskStencilable",
        "[x] raycastTarget", "Color 1 1 1 1", "null", "type <Simple>", "segmentCount <12>", "fillPercent <50>"}},
      {"a text",
       R"("Text": {"text": "Xin chào 你好"})",
       "Text",
       {"v Text", "[x] enabled", "[x] maskable", "[x] maskStencilable", "[x] raycastTarget", "<<Xin chào 你好>>",
        "Color 1 1 1 1", "Font null", "FontSize 14", "Alignment <UpperLeft>", "canvasRendererAlpha 1",
        "[ ] useOverrideCanvas", "overrideCanvasOrder <0>", "SrpGraphic null"}},
      {"a button",
       R"("Image": {}, "Button": {"interactable": false})",
       "Button",
       {"v Button", "[x] enabled", "[ ] interactable"}},
      {"a slider",
       R"("Slider": {"minValue": 1, "maxValue": 10, "value": 4})",
       "Slider",
       {"v Slider", "[x] enabled", "[x] interactable", "direction <LeftToRight>", "fillRectNode null",
        "handleRectNode null", "minValue 1", "maxValue 10", "[ ] wholeNumbers", "value 4"}},
      {"a canvas scaler",
       R"("CanvasScaler": {"referenceResolution": [720, 1280], "matchWidthOrHeight": 1})",
       "CanvasScaler",
       {"v CanvasScaler", "[x] enabled", "referenceResolution 720 1280", "matchWidthOrHeight 1"}},
      {"a mask",
       R"("Image": {}, "Mask": {"showMaskGraphic": false})",
       "Mask",
       {"v Mask", "[x] enabled", "[ ] showMaskGraphic"}},
      {"a layout element",
       R"("LayoutElement": {"ignoreLayout": true, "minWidth": 30})",
       "LayoutElement",
       {"v LayoutElement", "[x] enabled", "[x] ignoreLayout", "minWidth 30", "minHeight -1", "preferredWidth -1",
        "preferredHeight -1", "flexibleWidth -1", "flexibleHeight -1"}},
      {"a shadow",
       R"("Text": {}, "Shadow": {"effectColor": [0, 0, 0, 0.5], "effectDistance": [2, -2]})",
       "Shadow",
       {"v Shadow", "[x] enabled", "effectColor 0 0 0 0.5", "effectDistance 2 -2"}},
      {"a toggle group",
       R"("ToggleGroup": {"allowSwitchOff": true})",
       "ToggleGroup",
       {"v ToggleGroup", "[x] enabled", "[ ] needDefaultSelectNotify", "[x] allowSwitchOff"}},
      {"a scroll bar with steps and no handle",
       R"("Scrollbar": {"numberOfSteps": 5, "value": 0.5})",
       "Scrollbar",
       {"v Scrollbar", "[x] enabled", "[x] interactable", "Direction <LeftToRight>", "handleRect null", "value 0.5",
        "size 0.2", "numOfSteps 5"}},
      {"a text spacing, which has no switch",
       R"("Text": {}, "UITextSpacing": {"textSpacing": 3, "alignMode": "Left"})",
       "TextSpacing",
       {"v TextSpacing", "spacing 3", "alignMode <Left>"}},
      {"a rectangle mask, which has only its switch",
       R"("RectMask2D": {})",
       "RectMask2D",
       {"v RectMask2D", "[x] enabled"}},
  };
  for (const SectionCase& one : cases) {
    // Doubled braces stand for single ones in fmt, so the innermost {{{}}} becomes the record
    // wrapped in one pair: {"Image": {}} for an image.
    RGUINode& node = Build(fmt::format(R"({{"name": "Node", "components": {{{}}}}})", one.components));
    RunFrames();
    Inspect(node);
    // A failed ASSERT inside Click ends only that helper, so the loop goes on and the comparison
    // still reports the case with the whole window.
    EXPECT_EQ(Section(one.header), one.rows) << one.what << "\n" << Shown();
    // The open state outlives the node. Image is read by two cases in a row, and closing it makes
    // the second one open it by a click again.
    Click(fmt::format("v {}", one.header));
  }
}

// Where a record names several components, the last one is under test. In the second AvatarOffset
// case the quaternion (0, -0.7071, 0, 0.7071) is a turn of -90 degrees about y, and the row shows
// it as 270, since -90 + 360 = 270.
TEST_F(Inspector, EveryOtherKindShowsItsRowsInOrder) {
  // Each from an empty record, so that the rows show the kind's defaults.
  const std::pair<const char*, Rows> cases[] = {
      {R"("RawImage": {})", {"v RawImage", "[x] enabled", "null", "Color 1 1 1 1", "Default UI White Material"}},
      {R"("CircleRawImage": {})",
       {"v CircleRawImage", "[x] enabled", "null", "Color 1 1 1 1", "Default UI White Material", "segmentCount <36>",
        "fillPercent <100>"}},
      {R"("Text": {}, "Outline": {})", {"v Outline", "[x] enabled", "effectColor 0 0 0 0.5", "effectDistance 1 -1"}},
      {R"("Text": {}, "UIGradient": {})",
       {"v UIGradient", "[x] enabled", "gradientMode <GlobalFullRect>", "gradientDirection <Vertical>",
        "colorMode <Override>", "vertex1 0 0 0 1", "vertex2 0 0 0 1"}},
      {R"("ButtonClickScale": {})", {"v ButtonClickScale", "[x] enabled", "clickUpScale 1", "clickDownScale 0.9"}},
      {R"("ButtonClickSound": {})", {"v ButtonClickSound", "[x] enabled", "audioPath <>"}},
      {R"("UIGrey": {})", {"v UIGrey", "[x] enabled", "[ ] isGrey"}},
      {R"("FloatTween": {})", {"v FloatTween", "[x] enabled", "distance 10", "[ ] isHor"}},
      {R"("SelfRotate": {})", {"v SelfRotate", "[x] enabled", "x 0", "y 0", "z 0"}},
      {R"("DelaySetDisactive": {})", {"v DelaySetDisactive", "[x] enabled", "delayTime 5"}},
      {R"("Text": {}, "UIFlippable": {})", {"v UIFlippable", "[x] enabled", "[ ] horizontal", "[ ] veritical"}},
      {R"("Text": {}, "VerticalText": {})",
       {"v VerticalText", "[x] enabled", "spacing 1", "orientation <leftToRight>"}},
      {R"("Text": {}, "LetterSpacing": {})", {"v LetterSpacing", "[x] enabled", "spacing 0"}},
      {R"("Text": {}, "UITextExpand": {})", {"v TextExpand", "fitWidth -1"}},
      {R"("Canvas": {}, "UIOverrideOrder": {})",
       {"v UIOverrideOrder", "[x] enabled", "incOrder <1>", "orderOffset <0>", "forceOrder <0>"}},
      {R"("Text": {}, "FontAttach": {})", {"v FontAttach", "[x] enabled", "type <DefaultTTF>"}},
      {R"("ContentSizeFitter": {})",
       {"v ContentSizeFitter", "[x] enabled", "horizontalFit <Unconstrained>", "verticalFit <Unconstrained>"}},
      {R"("RadialLayoutGroup": {})",
       {"v RadialLayoutGroup", "[x] enabled", "distance 0", "minAngle 0", "maxAngle 0", "startAngle 0"}},
      {R"("FlowLayoutGroup2": {})",
       {"v FlowLayoutGroup2", "[x] enabled", "spacing 0 0", "rowAlignment <Upper>", "childAlignment <UpperLeft>",
        "workingRowWidth 0", "minRowWidth 0"}},
      {R"("Image": {}, "ImageAttach": {})", {"v ImageAttach", "[x] enabled", "bundleName", "assetName"}},
      {R"("RawImage": {}, "RawImageAttach": {})", {"v RawImageAttach", "[x] enabled", "bundleName", "assetName"}},
      {R"("TextInputLimitChar": {})", {"v TextInputLimitChar", "[x] enabled", "maxCharacters <6>"}},
      {R"("Accordion": {})", {"v Accordion", "[x] enabled", "transitionDuration 0", "transitionType <Instant>"}},
      {R"("FPSSampler": {})", {"v FPSSampler", "[x] enabled", "samplePeriod 60", "thresholdDeltaTime 0.1"}},
      {R"("UIJoystick": {})",
       {"v UIJoystick", "[x] enabled", "radius 80", "mode <Fixed>", "eventInterval 0.1", "[ ] rotateBg",
        "[ ] isAutoFade", "dynamicRange 380", "dynamicRangeY 380", "leftBorder 0", "downBorder 0"}},
      {R"("UICameraSnapshotF4": {})",
       {"v UICameraSnapshotF4", "[x] enabled", "gaussianMaxRadius 1.5", "iteration <1>", "rtSise <Percent30>"}},
      {R"("Transform": {}, "ShadowProjector": {"offset": 0.5, "rtDimensionSize": 30})",
       {"v ShadowProjector", "[x] enabled", "offSet 0.5", "rtDimensionSize <Percent30>", "[ ] isUIProj",
        "shadowCaster null", "shadowReceive null"}},
      {R"("Transform": {}, "MeshFilter": {}, "MeshRenderer": {}, "MeshAttach": {"meshs": [{"renderer": "."}]})",
       {"v MeshAttach", "[x] enabled", "LodEnableMethod <AutoEnableLevel0>", "MeshItems <1>", "Node"}},
      {R"("Transform": {}, "ParticleSystem": {}, "ShapeMeshAttach": {"meshs": [{"particleSystem": "."}]})",
       {"v ShapeMeshAttach", "[x] enabled", "particleSystem Node", "guidStrId <0>"}},
      // Inline templates name no assets, so the names stay empty; the second item's link leads nowhere.
      {R"("Transform": {}, "Animator": {}, "AvatarAttach": {"avatars": [{"animator": "."}, {}]})",
       {"v AvatarAttach", "[x] enabled", "Animator Node", "animatorLinkID <0>", "avatarBundle", "avatarAsset",
        "Avatar null", "Animator null", "animatorLinkID <-1>", "avatarBundle", "avatarAsset", "Avatar null"}},
      {R"("Transform": {}, "AvatarOffset": {})",
       {"v AvatarOffset", "[x] enabled", "Position: 0 0 0", "Rotation: 0 0 0", "Scale: 1 1 1"}},
      {R"("Transform": {}, "AvatarOffset": {"position": [1, 2, 3], "rotation": [0, -0.70710678, 0, 0.70710678]})",
       {"v AvatarOffset", "[x] enabled", "Position: 1 2 3", "Rotation: 0 270 0", "Scale: 1 1 1"}},
      {R"("RectTransform": {}, "UIBlockPolygon": {"points": [[0, 0], [1, 0], [0, 1]]})",
       {"v BlockPolygon", "[x] enabled", "PolygonCollider2D Node"}},
      {R"("ScrollRect": {})",
       {"v ScrollRect", "[x] enabled", "content null", "[x] horizontal", "[x] vertical", "movementType <Elastic>",
        "elasticity 0.1", "[x] inertia", "decelerationRate 0.135", "scrollSensitivity 1"}},
  };
  for (const auto& [components, rows] : cases) {
    RGUINode& node = Build(fmt::format(R"({{"name": "Node", "components": {{{}}}}})", components));
    RunFrames();
    Inspect(node);
    // Cuts the two characters of the open mark, so "v TextExpand" gives TextExpand. The title
    // comes from the expected rows because the record's key can differ, as UITextExpand does here.
    const std::string header = rows.front().substr(2);
    EXPECT_EQ(Section(header), rows) << components << "\n" << Shown();
    // The first expected row is the open header itself, so clicking it closes the section before
    // the next record is built.
    Click(rows.front());
  }
}

TEST_F(Inspector, NodeListsShowNullForANodeThatHasLeftItsEntity) {
  // The table and the toggle both refer to the same two children. The toggle's paths start at Tab,
  // so ../gone climbs to Win and then goes down to the child.
  RGUINode& window = Build(R"({"name": "Win", "components": {"Canvas": {},
      "NameTable": {"entries": [{"name": "Ok", "node": "ok"}, {"name": "Gone", "node": "gone"}]}},
    "children": [{"name": "ok"}, {"name": "gone"},
                 {"name": "Tab", "components": {"Image": {}, "Toggle": {"actives": ["../ok", "../gone"]}}}]})");
  RunFrames();
  // Only the object of the child is destroyed. The table and the toggle keep their entries for it,
  // and these are what the rows have to cope with.
  RGUIGameObjects::Destroy(At(window, "gone").GetGameObject());
  RunFrames(3);
  Inspect(window);
  // Each entry is its name followed by its node, so the entry for the destroyed child keeps the
  // name Gone and shows null after it.
  EXPECT_EQ(Section("NameTable"), (Rows{"v NameTable", "[x] enabled", "Ok ok", "Gone null"}));
  Inspect(At(window, "Tab"));
  const Rows toggle = Section("Toggle");
  // The node lists are the last four rows. The count still reads 2 because the entry of the lost
  // node stays in the list and is drawn as null. The rows before them belong to the toggle's other
  // fields and are not compared.
  EXPECT_EQ(Rows(toggle.end() - 4, toggle.end()), (Rows{"activeNodes <2>", "ok", "null", "deactiveNodes <0>"}))
      << Shown();
  // A list that failed on the missing node while drawing would be logged under this tag, even if
  // the rows before it looked right.
  EXPECT_EQ(CountLog("RGUIDebugGUI异常"), 0);
}

TEST_F(Inspector, AToggleThatDoesNotSwitchItsNodesStillListsThem) {
  RGUINode& window = Build(R"({"name": "Win", "components": {"Canvas": {}},
    "children": [{"name": "on"}, {"name": "off"}, {"name": "Tab", "components": {"Image": {},
      "Toggle": {"isOn": false, "isToggleActiveEnabled": false, "actives": ["../on"], "deactives": ["../off"]}}}]})");
  RunFrames();
  // The toggle is off, yet the node in its actives list is still active, because
  // isToggleActiveEnabled is false.
  EXPECT_TRUE(At(window, "on").IsActive()) << "the flag keeps the nodes as they are";
  Inspect(At(window, "Tab"));
  const Rows toggle = Section("Toggle");
  // Both lists are drawn in full even though the toggle does not act on them: one count and one
  // name each, four rows in all.
  EXPECT_EQ(Rows(toggle.end() - 4, toggle.end()), (Rows{"activeNodes <1>", "on", "deactiveNodes <1>", "off"}))
      << Shown();
}

TEST_F(Inspector, RefreshRaisesEveryChangeAndClearsTheBitsThatKeepANodeOutOfThePasses) {
  RGUINode& node = Build(R"({"name": "Node", "components": {"Image": {}}})");
  RunFrames();
  // Joins flags into the int32_t that node.flag holds, so that whole sets can be assigned and
  // compared at once.
  const auto bits = [](std::initializer_list<RGUINodeFlag> flags) {
    int32_t value = 0;
    for (RGUINodeFlag one : flags) value |= static_cast<int32_t>(one);
    return value;
  };
  using F = RGUINodeFlag;
  // Marks that Refresh must leave as they were. They are set beforehand, so losing one of them
  // shows up in the comparison.
  const int32_t kept = bits({F::Gray, F::LayoutGroupChild, F::WaitRelease, F::WaitDestroyGo});
  // Changes that Refresh must raise. None of them is set beforehand, so finding them afterwards
  // shows that the click did it.
  const int32_t forced =
      bits({F::Awake, F::ParentTransformPathChange, F::ParentNodeChange, F::CanvasNodeChange, F::ActiveStateChange,
            F::RectTransformDimensionsChange, F::LayoutChange, F::ResumeUILogic});
  // OffUILogic and IgnoreDirty are the two bits that the click has to clear, so both must be set
  // before it.
  node.flag = kept | bits({F::OffUILogic, F::IgnoreDirty});
  Inspect(node);
  Section("Node");
  node.flag = kept | bits({F::OffUILogic, F::IgnoreDirty});  // the passes of the clicks above may have moved bits
  // Uses the recorder's own click and a single pass, not the Click helper, which would draw a
  // second pass before the flags are read.
  ASSERT_TRUE(gui.Click("[Refresh]"));
  gui.Pass();
  // Dirty is masked out here and checked on its own below. Every other bit has to match, so a
  // leftover OffUILogic or IgnoreDirty fails this line too.
  EXPECT_EQ(node.flag & ~bits({F::Dirty}), kept | forced)
      << "the changes raised, the standing marks kept, the parking bits cleared";
  EXPECT_TRUE(node.HasFlag(RGUINodeFlag::Dirty)) << "and it waits for the passes";
  // WaitRelease and WaitDestroyGo were set by hand. Clearing the flags keeps them from the frames
  // that the fixture's destructor still runs.
  node.flag = 0;
}

TEST_F(Inspector, TextTypedIntoTheTextSectionChangesTheTextAndASliderOutOfRangeIsClamped) {
  RGUINode& window = Build(R"({"name": "Win", "components": {"Canvas": {}},
    "children": [{"name": "Label", "components": {"Text": {"text": "old"}}},
                 {"name": "Bar", "components": {"Slider": {"maxValue": 10, "value": 4}}}]})");
  RunFrames();
  Inspect(At(window, "Label"));
  Section("Text");
  // The row is addressed by the text it shows now, so this also fails if the section does not show
  // the label's current text.
  ASSERT_TRUE(gui.Type("<<old>>", "mới 新"));
  gui.Pass();
  EXPECT_EQ(ComAt<RGUIText>(window, "Label", ComType::Text).GetText(), "mới 新");

  auto& slider = ComAt<RGUISlider>(window, "Bar", ComType::Slider);
  int changes = 0;
  slider.OnValueChanged().Add([&](float) { ++changes; });
  Inspect(At(window, "Bar"));
  Section("Slider");
  // Drawing the section has already run the slider's row with the value 4, below the maximum of
  // 10, and that must not raise the event.
  EXPECT_EQ(changes, 0) << "a value within range is left alone";
  // The value 4 now lies above the maximum. The next pass has to bring it down to 2 and raise the
  // event once.
  slider.maxValue = 2;
  gui.Pass();
  EXPECT_EQ(slider.GetValue(), 2);
  EXPECT_EQ(changes, 1);
}

TEST_F(Inspector, AComponentDestroyedWhileShownIsLeftOut) {
  RGUINode& window = Build(R"({"name": "Win", "components": {"Canvas": {}, "CanvasGroup": {}}})");
  RunFrames();
  Open();
  Window().ShowInspector(window.GetGameObject());
  gui.Pass();
  Click("> CanvasGroup");
  // Only the component goes. The object stays selected and its panel was open, so the next pass
  // must notice the loss by itself.
  Destroy(window.GetGameObject()->GetComponent<CanvasGroup>());
  RunFrames();
  gui.Pass();
  EXPECT_TRUE(gui.RowsFrom("v CanvasGroup", 1).empty());
  EXPECT_EQ(CountLog("RGUIDebugGUI异常"), 0);
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST_F(Inspector, GridAndDirectionLayoutsOpenAndCloseTogether) {
  RGUINode& window = Build(R"({"name": "Win", "components": {"Canvas": {}},
    "children": [{"name": "Grid", "components": {"GridLayoutGroup": {"cellSize": [50, 60], "startAxis": "Vertical"}}},
                 {"name": "Column", "components": {"DirectionLayoutGroup": {"isVertical": true, "spacing": 4}}}]})");
  RunFrames();
  // Opening the grid's section here also sets the state that the column is checked for further
  // down.
  Inspect(At(window, "Grid"));
  EXPECT_EQ(Section("GridLayoutGroup"), (Rows{"v GridLayoutGroup", "[x] enabled", "padding 0 0 0 0", "cellSize 50 60",
                                              "spacing 0 0", "startCorner <UpperLeft>", "startAxis <Vertical>",
                                              "childAlignment <UpperLeft>", "constraint <Flexible>"}));
  Inspect(At(window, "Column"));
  // Reads the rows without Section, which would click a closed header open and so hide that the
  // two kinds do not share their state.
  const Rows column = RowsOf("DirectionLayoutGroup");
  // Guards the iterators below: begin() + 5 is valid only when there are at least five rows.
  ASSERT_GE(column.size(), 5u) << "already open\n" << Shown();
  EXPECT_EQ(Rows(column.begin(), column.begin() + 5),
            (Rows{"v DirectionLayoutGroup", "[x] enabled", "[x] vertical", "padding 0 0 0 0", "spacing 4"}));
  // Closing goes the same way round: the click is on the column's header, and the grid's must be
  // found closed.
  Click("v DirectionLayoutGroup");
  Inspect(At(window, "Grid"));
  EXPECT_FALSE(gui.RowsFrom("> GridLayoutGroup", 1).empty());
}

TEST_F(Inspector, AMeshParticleRendererShowsItsMainFieldsThenASectionForEachModuleItHas) {
  // Moving has one module and All has every one. The empty module records show that a module
  // counts as present even without settings.
  RGUINode& window = Build(R"({"name": "Fx", "children": [
    {"name": "Moving", "components": {"Transform": {}, "MeshRenderer": {}, "MeshParticleRenderer": {
      "duration": 2, "isLocal": true, "move": {"type": 1, "moveSquareDistance": [2, 5]}}}},
    {"name": "All", "components": {"Transform": {}, "MeshRenderer": {}, "MeshParticleRenderer": {"isLocal": true,
      "colorGradient": {}, "move": {}, "rotation": {"enable": false},
      "scale": {"scaleAxesPow": [1, 2, 3, 4], "enableFollowCurveX": false,
                "curveX": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]}},
      "uvAnimation": {"tiles": [4, 2]}, "uv0ZWAnimation": {}}}}]})");
  RunFrames();
  Inspect(At(window, "Moving"));
  // The rows stop at the first module header, because Section cuts at the next row that starts
  // with a foldout mark.
  EXPECT_EQ(
      Section("MeshParticleRenderer"),
      (Rows{"v MeshParticleRenderer", "color 1 1 1 1", "startLocalPos 0 0 0", "startLocalEuler 0 0 0",
            "startLocalScale 1 1 1", "[x] isLocal", "[ ] isLoop", "[ ] enableFollowScale", "duration 2", "startTime 0",
            "startDelay 0", "[ ] enableBillBoard", "simulationSpeed 1", "[ ] forceInvisiblesUpdate"}))
      << "no enabled row";
  // Titles must match the drawn text letter for letter, MoveMoudle included. Type 1 reads
  // <Square>, and the two given distances, 2 and 5, are shown with a third component of 0.
  EXPECT_EQ(Section("MoveMoudle"), (Rows{"v MoveMoudle", "[x] enable", "type <Square>", "moveDistance 0 0 0",
                                         "moveAxesPow 1 1 1", "moveSquareDistance 2 5 0", "squareMoveDir <Z>", "curveX",
                                         "curveY", "curveZ", "curveDisScale 0 0 0"}));
  EXPECT_TRUE(gui.RowsFrom("> ScaleModule", 1).empty()) << "only the modules it has";

  Inspect(At(window, "All"));
  Rows headers;
  for (const std::string& row : gui.Rows()) {
    // Strips the indentation. For a blank row find_first_not_of gives npos, and std::min turns it
    // into the row's size, so substr returns an empty string instead of throwing.
    const std::string shown = row.substr(std::min(row.find_first_not_of(' '), row.size()));
    if (shown.starts_with("> ") || shown.starts_with("v ")) headers.push_back(shown);
  }
  const Rows expected = {"v MeshParticleRenderer", "> vertColorModule",  "v MoveMoudle",         "> RotationModule",
                         "> ScaleModule",          "> UVAnimtionModule", "> UV0ZWAnimtionModule"};
  // Looks for the seven headers as one unbroken run, so other headers may stand before or after it
  // but none in between.
  EXPECT_NE(std::search(headers.begin(), headers.end(), expected.begin(), expected.end()), headers.end())
      << "in order, and the move section stays open from the other renderer\n"
      << Shown();
  // The second enable row is enableFollowCurveX, which the record turns off. Of the four values in
  // scaleAxesPow the row shows the first three.
  EXPECT_EQ(Section("ScaleModule"),
            (Rows{"v ScaleModule", "[x] enable", "type <Curve>", "scaleTarget 1 1 1", "scaleAxesPow 1 2 3",
                  "scaleAxesOffset 0 0 0", "[ ] enable", "curveX 1_2_3", "curveY", "curveZ", "curveScale 1 1 1"}));
  // Index 0 is the header, so index 1 is the module's own switch, turned off in the record. A
  // module that is off still has its section.
  EXPECT_EQ(Section("RotationModule")[1], "[ ] enable");
  // The row labelled type shows the tiles of the record, 4 by 2.
  EXPECT_EQ(Section("UVAnimtionModule"),
            (Rows{"v UVAnimtionModule", "[x] enable", "type 4 2", "lifeCurve", "count <1>", "cycles 1"}));

  // Closed, the renderer's section draws no module header.
  Click("v MeshParticleRenderer");
  EXPECT_TRUE(gui.RowsFrom("v ScaleModule", 1).empty() && gui.RowsFrom("> MoveMoudle", 1).empty()) << Shown();
  Click("> MeshParticleRenderer");
  // ScaleModule was opened before its parent closed. It comes back open without a click of its
  // own, so closing the parent only hides it.
  EXPECT_FALSE(gui.RowsFrom("v ScaleModule", 1).empty()) << "a module's section keeps its state";
}

}  // namespace
}  // namespace Quorvel
