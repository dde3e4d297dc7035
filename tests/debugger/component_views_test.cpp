/*
 * Checks the rows that the debugger's inspector draws for entity components, by reading them as
 * text from a recorded GUI. The tests share one path: build a node from a JSON record, run frames,
 * inspect the node, unfold its section through OpenSection and compare what EntitySection cuts out
 * of the recorded rows. The first test walks the registered kinds with empty records and checks
 * only labels, against the table in Views. The others fill in lists, settings or a texture and
 * compare whole rows, values included. The test that changes a component after inspecting it draws
 * another GUI pass before it reads again.
 */
#include <map>

#include "entity/components/rgui_entity.h"
#include "entity/data/com_kinds.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/graphics/resources/texture.h"
#include "pools/animation/actor_anim_controller_setting.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "tests/debugger/debugger_test.h"
#include "ui/graphics/images/rgui_raw_image.h"

namespace Quorvel {
namespace {

using Rows = std::vector<std::string>;

/// What the inspector shows of one kind built from an empty record: its header and the label of each row, "" for a
/// row without one, with two leading blanks for each level that the view puts it deeper.
struct View {
  // The section's title without its fold mark; EntitySection puts the "v " in front. It can differ
  // from the kind's name that keys the table: UITextExpand is drawn under "TextExpand", and
  // AttachTransform under "UIAttachTransform".
  std::string_view header;
  // In the order the rows are drawn, header left out. A check box is not part of a label, so "[x]
  // enabled" is listed as "enabled". An empty string still takes up a row, which keeps the labels
  // after it lined up.
  std::vector<std::string_view> labels;
};

// Every kind the runtime registers that has a view, by its name. A kind with a view and no line here fails the walk.
const std::map<std::string_view, View, std::less<>>& Views() {
  // Built once, on the first call. The keys and texts are views of string literals, which live as
  // long as the program, so nothing here can dangle. Labels are compared as literal text, so their
  // spelling has to be the one the view draws. A label listed twice, like "parent" under
  // UIFollowTarget, stands for two separate rows.
  static const std::map<std::string_view, View, std::less<>> views = {
      {"Transform", {"RGUITransform", {"transform"}}},
      {"RectTransform", {"RGUIRectTransform", {"rectTransform"}}},
      {"Canvas", {"RGUICanvas", {"canvas"}}},
      {"CanvasRenderer",
       {"CanvasRenderer",
        {"canvasRenderer", "mesh", "material", "cull", "forcenRendereringOffType", "isUseClipRect", "clipRect",
         "alpha"}}},
      {"CanvasGroup", {"CanvasGroup", {"enabled", "canvasGroup"}}},
      {"Image",
       {"Image",
        {"enabled", "maskable", "", "maskStencilable", "raycastTarget", "Color", "", "type", "canvasRendererAlpha",
         "useOverrideCanvas", "overrideCanvasOrder", "SrpGraphic"}}},
      {"CircleImage",
       {"CircleImage",
        {"enabled", "maskable", "", "maskStencilable", "raycastTarget", "Color", "", "type", "segmentCount",
         "fillPercent"}}},
      {"RawImage", {"RawImage", {"enabled", "", "Color", ""}}},
      {"CircleRawImage", {"CircleRawImage", {"enabled", "", "Color", "", "segmentCount", "fillPercent"}}},
      {"Text",
       {"Text",
        {"enabled", "maskable", "maskStencilable", "raycastTarget", "", "Color", "Font", "FontSize", "Alignment",
         "canvasRendererAlpha", "useOverrideCanvas", "overrideCanvasOrder", "SrpGraphic"}}},
      {"RectMask2D", {"RectMask2D", {"enabled"}}},
      {"Mask", {"Mask", {"enabled", "showMaskGraphic"}}},
      {"GridLayoutGroup",
       {"GridLayoutGroup",
        {"enabled", "padding", "cellSize", "spacing", "startCorner", "startAxis", "childAlignment", "constraint"}}},
      {"DirectionLayoutGroup",
       {"DirectionLayoutGroup",
        {"enabled", "vertical", "padding", "spacing", "childAlignment", "reverseArrangement", "childControlWidth",
         "childControlHeight", "childScaleWidth", "childScaleHeight", "childForceExpandWidth",
         "childForceExpandHeight"}}},
      {"LayoutElement",
       {"LayoutElement",
        {"enabled", "ignoreLayout", "minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth",
         "flexibleHeight"}}},
      {"Shadow", {"Shadow", {"enabled", "effectColor", "effectDistance"}}},
      {"Outline", {"Outline", {"enabled", "effectColor", "effectDistance"}}},
      {"ScrollRect",
       {"ScrollRect",
        {"enabled", "content", "horizontal", "vertical", "movementType", "elasticity", "inertia", "decelerationRate",
         "scrollSensitivity"}}},
      {"GraphicRaycaster", {"GraphicRaycaster", {"enabled"}}},
      {"Button", {"Button", {"enabled", "interactable"}}},
      {"ToggleGroup", {"ToggleGroup", {"enabled", "needDefaultSelectNotify", "allowSwitchOff"}}},
      {"Toggle",
       {"Toggle",
        {"enabled", "interactable", "isOn", "graphicNode", "groupNode", "animator", "stateName", "activeNodes",
         "deactiveNodes"}}},
      {"Slider",
       {"Slider",
        {"enabled", "interactable", "direction", "fillRectNode", "handleRectNode", "minValue", "maxValue",
         "wholeNumbers", "value"}}},
      {"CanvasScaler", {"CanvasScaler", {"enabled", "referenceResolution", "matchWidthOrHeight"}}},
      {"NameTable", {"NameTable", {"enabled"}}},
      {"ImageAttach", {"ImageAttach", {"enabled", "bundleName", "assetName"}}},
      {"RawImageAttach", {"RawImageAttach", {"enabled", "bundleName", "assetName"}}},
      {"FontAttach", {"FontAttach", {"enabled", "type"}}},
      {"InputField", {"InputField", {"enabled", "textNode", "placeholderNode", "text", "characterLimit"}}},
      {"UIBlock", {"UIBlock", {"enabled"}}},
      {"UIGradient",
       {"UIGradient", {"enabled", "gradientMode", "gradientDirection", "colorMode", "vertex1", "vertex2"}}},
      {"RecyclingScroller",
       {
           "RecyclingScroller",
           {"enabled",
            "scrollDirection",
            "spacing",
            "padding",
            "loop",
            "scrollbarVisibility",
            "snapping",
            "snapVelocityThreshold",
            "snapWatchOffset",
            "snapJumpToOffset",
            "snapCellCenterOffset",
            "snapUseCellSpacing",
            "snapTweenType",
            "snapTweenTime",
            "pivot",
            "textAnchor",
            "snapJumpToCenter",
            "isNeedCallSnap",
            "isValueChanging",
            "calcSnapTime",
            "limitCallSanpTime"},
       }},
      {"ListViewSimpleDelegate", {"ListViewSimpleDelegate", {"enabled", "cellAbName", "cellAssetName", "cellPrefab"}}},
      {"ListViewCell", {"ListViewCell", {"enabled", "cellIdentifier", "cellIndex", "dataIndex", "active"}}},
      {"ButtonClickScale", {"ButtonClickScale", {"enabled", "clickUpScale", "clickDownScale"}}},
      {"UITextExpand", {"TextExpand", {"fitWidth"}}},
      {"UITextSpacing", {"TextSpacing", {"spacing", "alignMode"}}},
      {"ButtonClickSound", {"ButtonClickSound", {"enabled", "audioPath"}}},
      {"ListViewPageScroll", {"ListViewPageScroll", {"enabled", "PageCellNumber"}}},
      {"PageView", {"PageView", {"enabled", "PageDirection"}}},
      {"PageViewSimpleDelegate", {"PageViewSimpleDelegate", {"enabled", "bundleName", "assetName", "cellPrefab"}}},
      {"UIOverrideOrder", {"UIOverrideOrder", {"enabled", "incOrder", "orderOffset", "forceOrder"}}},
      {"UIGrey", {"UIGrey", {"enabled", "isGrey"}}},
      {"EventTriggerListener", {"EventTriggerListener", {"enabled"}}},
      {"FloatTween", {"FloatTween", {"enabled", "distance", "isHor"}}},
      {"RotateFloatTween", {"RotateFloatTween", {"enabled"}}},
      {"DelaySetDisactive", {"DelaySetDisactive", {"enabled", "delayTime"}}},
      {"UITweener", {"UITweener", {"enabled"}}},
      {"EmojiText",
       {"EmojiText",
        {"enabled", "maskable", "maskStencilable", "raycastTarget", "", "Color", "Font", "FontSize",
         "canvasRendererAlpha", "useOverrideCanvas", "overrideCanvasOrder", "SrpGraphic", "iconScale", "bigIconScale",
         "textOffset", "textOffsetLine", "emojiPaddingY", "Alignment", "workingRowWidth"}}},
      {"SelfRotate", {"SelfRotate", {"enabled", "x", "y", "z"}}},
      {"UIFlippable", {"UIFlippable", {"enabled", "horizontal", "veritical"}}},
      {"VerticalText", {"VerticalText", {"enabled", "spacing", "orientation"}}},
      {"NodePrefabList", {"NodePrefabList", {"enabled"}}},
      {"SkeletonGraphic",
       {"SkeletonGraphic", {"enabled", "bundleName", "assetName", "atlasBundleName", "atlasAssetName", "isSync"}}},
      {"SkeletonGhostRenderer", {"SkeletonGhostRenderer", {"enabled", "fadeSpeed"}}},
      {"UIFollowDistance", {"UIFollowDistance", {"enabled", "minDistance", "maxDistance", "fadeTime"}}},
      {"LoopScrollView",
       {
           "LoopScrollView",
           {"enabled", "isVertical", "isPage", "snapTweenTime", "startSnapSpeed", "cellAbName", "cellAssetName",
            "cellPrefab"},
       }},
      {"UIBlockPolygon", {"BlockPolygon", {"enabled", "PolygonCollider2D"}}},
      {"LetterSpacing", {"LetterSpacing", {"enabled", "spacing"}}},
      {"UIFollowTarget", {"UIFollowTarget", {"enabled", "target", "parent", "parent"}}},
      {"UIAttachName", {"UIAttachName", {"enabled", "target", "parent"}}},
      {"AttachTransform", {"UIAttachTransform", {"enabled", "target", "offset", "rotation"}}},
      {"UIJoystick",
       {"UIJoystick",
        {"enabled", "radius", "mode", "eventInterval", "rotateBg", "isAutoFade", "dynamicRange", "dynamicRangeY",
         "leftBorder", "downBorder"}}},
      {"ClickManager", {"ClickManager", {"enabled"}}},
      {"TextInputLimitChar", {"TextInputLimitChar", {"enabled", "maxCharacters"}}},
      {"CameraShake",
       {"CameraShake",
        {"enabled", "numberOfShakes", "shakeAmount", "rotationAmount", "distance", "speed", "decay", "guiShakeModifier",
         "multiplyByTimeScale"}}},
      {"UICameraSnapshotF4", {"UICameraSnapshotF4", {"enabled", "gaussianMaxRadius", "iteration", "rtSise"}}},
      {"ReflectionProbeAttach", {"ReflectionProbeAttach", {"enabled"}}},
      {"ContentSizeFitter", {"ContentSizeFitter", {"enabled", "horizontalFit", "verticalFit"}}},
      {"SafeAreaAdpater", {"SafeAreaAdpater", {"enabled"}}},
      {"Accordion", {"Accordion", {"enabled", "transitionDuration", "transitionType"}}},
      {"AccordionElement",
       {"AccordionElement",
        {"enabled", "interactable", "isOn", "graphicNode", "groupNode", "contentNode", "animator", "stateName",
         "activeNodes", "deactiveNodes"}}},
      {"PassPointerClickEvent", {"PassPointerClickEvent", {"enabled"}}},
      {"FlowLayoutGroup2",
       {"FlowLayoutGroup2",
        {"enabled", "spacing", "rowAlignment", "childAlignment", "workingRowWidth", "minRowWidth"}}},
      {"RadialLayoutGroup", {"RadialLayoutGroup", {"enabled", "distance", "minAngle", "maxAngle", "startAngle"}}},
      {"DropDown", {"DropDown", {"enabled", "selected", ""}}},
      {"CameraFollow",
       {"CameraFollow",
        {"enabled",       "isAllowRotation",   "isAllowXRotation",    "isAllowYRotation",   "isAutoSmoothing",
         "isAllowZoom",   "fieldOfView",       "smoothOffsetSpeed",   "minPitchAngle",      "maxPitchAngle",
         "minYawAngle",   "maxYawAngle",       "rotationSmoothing",   "minDistance",        "maxDistance",
         "zoomSmoothing", "autoRotationAngle", "autoRotationCD",      "autoRotationSpeedX", "autoRotationSpeedY",
         "bestRotationX", "originAngle",       "rotationSensitivity", "targetOffset",       "focal_point"}}},
      {"DropDownEx", {"DropDownEx", {"enabled", "selected", "", "activeGameObjects", "inactiveGameObjects"}}},
      {"Scrollbar",
       {"Scrollbar", {"enabled", "interactable", "Direction", "handleRect", "value", "size", "numOfSteps"}}},
      {"PreserveAnimatorOnDisable", {"PreserveAnimatorOnDisable", {"enabled", "Animator"}}},
      {"GameObjectAttach", {"GameObjectAttach", {"enabled", "abName", "assetName", "delay"}}},
      {"MeshAttach", {"MeshAttach", {"enabled", "LodEnableMethod", "MeshItems"}}},
      {"ResolutionAdapter", {"ResolutionAdapter", {"enabled"}}},
      {"MaterialAttach", {"MaterialAttach", {"enabled"}}},
      {"ActorAnimController",
       {"ActorAnimController", {"enabled", "Animator", "AnimControllerSetting", "OverrideController"}}},
      {"SRPEffect", {"SRPEffect", {"enabled", "AssetMaskFlag", "CullingFlag", "cullingNear", "screenSizeCulling"}}},
      {"AttachObject", {"AttachObject", {"enabled", "attached"}}},
      {"ActorRender", {"ActorRender", {"enabled", "RenderList", "NodeArray"}}},
      {"AvatarAttach", {"AvatarAttach", {"enabled"}}},
      {"ChangeSkin", {"ChangeSkin", {"enabled", "exposedTransformStrIds:", "  allBones:"}}},
      {"ActorAttachment", {"ActorAttachment", {"enabled", "prof", "attachPoints:"}}},
      {"EffectControl", {"EffectControl", {"enabled", "looping", "noScalable", "delay", "duration", "fadeout"}}},
      {"UI3DModel", {"UI3DModel", {"enabled", "overrideSortingOrder", "isSupportClip"}}},
      {"SpriteAttach", {"SpriteAttach", {"enabled", "bundleName", "assetName", "sprite"}}},
      {"MeshParticleRenderer",
       {"MeshParticleRenderer",
        {"color", "startLocalPos", "startLocalEuler", "startLocalScale", "isLocal", "isLoop", "enableFollowScale",
         "duration", "startTime", "startDelay", "enableBillBoard", "simulationSpeed", "forceInvisiblesUpdate"}}},
      {"ResolutionImageAdapter", {"ResolutionImageAdapter", {"enabled", "limit_scale", "rawimage"}}},
      {"UIMouseClick", {"UIMouseClick", {"enabled"}}},
      {"FPSSampler", {"FPSSampler", {"enabled", "samplePeriod", "thresholdDeltaTime"}}},
      {"ShadowProjector",
       {"ShadowProjector", {"enabled", "offSet", "rtDimensionSize", "isUIProj", "shadowCaster", "shadowReceive"}}},
      {"AnimatorEventDispatcher", {"AnimatorEventDispatcher", {"enabled"}}},
      {"AnimationAttach", {"AnimationAttach", {"enabled"}}},
      {"ClickSound", {"ClickSound", {"enabled", "abName", "assetName"}}},
      {"TimelineAssetAttach",
       {"TimelineAssetAttach", {"enabled", "playableAssetGuidStrId", "tracks", "bingdingObjects"}}},
      {"CGController", {"CGController", {"enabled", "skinBtn", "operaBtns", "roleEffcts"}}},
      {"ShapeMeshAttach", {"ShapeMeshAttach", {"enabled"}}},
      {"UIEffect",
       {"UIEffect",
        {"enabled", "material", "color", "raycastTarget", "maskable", "maskStencilable", "isIgnoreTimeScale",
         "needOffZTest", "orderOffset", "overrideSortingOrder"}}},
      {"SrpGraphic", {"SrpGraphic", {"enabled", "sourceGrphicObj", "texture"}}},
      {"LookAtConstraint", {"LookAtConstraint", {"enabled", "target"}}},
      {"MoveableObject", {"MoveableObject", {"enabled"}}},
      {"AvatarOffset", {"AvatarOffset", {"enabled", "Position:", "Rotation:", "Scale:"}}},
      {"FightSceneObj", {"FightSceneObj", {"enabled"}}},
      {"AsyncCreatePolicy", {"AsyncCreatePolicy", {"enabled", "createSpeedType", "apperType", "fadeInTime"}}},
      {"UIFightSceneFollow", {"UIFightSceneFollow", {"enabled", "Target", "Camera", "Canvas"}}},
      {"Clickable", {"Clickable", {"enabled", "Owner"}}},
      {"ClickableObject", {"ClickableObject", {"enabled"}}},
  };
  return views;
}

/// The row less its check box, if it has one.
std::string_view Shown(std::string_view row) {
  // Both boxes are four characters long with their blank, so "[x] enabled" becomes "enabled". Only
  // a box at the very start is cut: one after leading blanks or in the middle of a row stays. The
  // result points into the caller's text and must not outlive it.
  if (row.starts_with("[x] ") || row.starts_with("[ ] ")) row.remove_prefix(4);
  return row;
}

bool HasLabel(std::string_view row, std::string_view label) {
  // The box has to go first, because the label is then looked for at the start of the row.
  row = Shown(row);
  // The label must be followed by a blank or the end of the row, so that a longer label with the
  // same beginning does not pass. "spacing 0 0" has the label "spacing", while "spacingX 0" would
  // not. An empty label accepts whatever the row holds.
  return label.empty() || (row.starts_with(label) && (row.size() == label.size() || row[label.size()] == ' '));
}

/// The rows of an entity section, header included. The header and the rows are left-aligned; rows that the view
/// puts deeper keep two blanks for each level.
Rows EntitySection(const Engine::GuiRecorder& gui, std::string_view header) {
  // Stays empty when the section is folded or not there at all, since only a header with the open
  // mark "v " starts the collecting. OpenSection relies on this to know whether it must click.
  Rows rows;
  bool inEntity = false;
  // Does two jobs: npos means the wanted header has not been met yet, and later it holds the
  // number of leading blanks to cut from the section's rows.
  size_t indent = std::string::npos;
  for (const std::string& row : gui.Rows()) {
    // For a row of blanks alone find_first_not_of gives npos; the min turns that into the row's
    // length, so the substr below yields an empty text instead of throwing.
    const size_t blanks = std::min(row.find_first_not_of(' '), row.size());
    const std::string_view shown = std::string_view(row).substr(blanks);
    // "> " marks a folded header and "v " an open one. The test looks at the text alone, so a data
    // row that began with either mark would be taken for a header and end the section.
    const bool isHeader = shown.starts_with("> ") || shown.starts_with("v ");
    // Object panels can carry the same titles as entity sections. Rows count only from this header
    // on, so a panel drawn above it is never mistaken for the section.
    if (shown == "v RGUIEntity") inEntity = true;
    if (!inEntity) continue;
    // The next header, folded or open and at whatever depth, ends the section. The section's own
    // header gets past this line because indent is still npos when it is reached.
    if (isHeader && indent != std::string::npos) break;
    if (shown == fmt::format("v {}", header)) {
      // Rows directly under a header sit two blanks deeper than it. With the header at 2 blanks
      // indent becomes 4, so a row at 4 blanks ends up flush left and one at 6 keeps two, as in "
      // i Node".
      indent = blanks + 2;
      rows.emplace_back(shown);
    } else if (indent != std::string::npos) {
      // The min keeps a row with fewer blanks than indent from losing any of its text: it loses
      // just the blanks it has.
      rows.emplace_back(row.substr(std::min(indent, blanks)));
    }
  }
  return rows;
}

// Adds section handling to DebuggerTest, whose gui, Build, Inspect and Click the tests use. The
// later tests in this namespace share it too.
class ComponentViews : public DebuggerTest {
 protected:
  /// Opens the entity section under this header; an object panel may go by the same name and take the first click.
  Rows OpenSection(std::string_view header) {
    // Looks before each click, so a section that is already open is not touched and folded again.
    // The click aims at the folded mark "> ", which a header no longer carries once it is open, so
    // a second click can get past an object panel of the same name. If two clicks do not open the
    // section, the result is empty and the caller's comparison fails.
    for (int clicks = 0; clicks < 2 && EntitySection(gui, header).empty(); ++clicks) Click(fmt::format("> {}", header));
    return EntitySection(gui, header);
  }
};

TEST_F(ComponentViews, EveryKindTheRuntimeRegistersShowsItsViewsRows) {
  // Built alone, some kinds complain of what their node lacks; the views do not care.
  AllowLog("No cameras assigned");
  AllowLog("needs a ScrollRect");
  // Counts only the kinds whose section was opened and compared, not those skipped or found
  // without a view.
  int walked = 0;
  for (size_t i = 0; i < kComTypeCount; ++i) {
    const auto kind = static_cast<ComType>(i);
    // Passes over the values of ComType that are not components and the component kinds for which
    // ComKinds has no entry.
    if (!IsComponentKind(kind) || !ComKinds::Find(kind)) continue;
    const std::string_view name = NameOf(kind);
    const auto found = Views().find(name);
    // Kinds that mirror a scene object's component, and the few without a view, show no section of their own.
    if (found == Views().end()) {
      // Makes sure the table keeps up with the views: a kind that has a fold flag under its name
      // but no line in Views fails here instead of being passed over silently.
      EXPECT_EQ(RGUIRuntimeEntityEdtior().Flag(name), nullptr) << name << " has a section but no expected rows";
      continue;
    }
    const View& view = found->second;
    // Builds a node with one empty record of the kind, next to the transform it is given. That
    // text must end in a comma and a blank, because the kind's own entry follows it directly.
    const auto build = [&](std::string_view transform) -> RGUINode& {
      // When the kind is itself a transform the extra one is dropped, so the record holds just the
      // one under test. The parameter is a copy, so the callers' texts are not affected.
      if (name == "Transform" || name == "RectTransform") transform = "";
      // Doubled braces are fmt's way of writing a single one. For Mask and a plain transform the
      // result is {"name": "Node", "components": {"Transform": {}, "Mask": {}}}.
      return Build(fmt::format(R"({{"name": "Node", "components": {{{}"{}": {{}}}}}})", transform, name));
    };
    // Interface kinds refuse a plain transform.
    RGUINode* built = nullptr;
    // There is no list of which kinds need a RectTransform: a throw from the first build is taken
    // as a refusal and the record is built again with one. A throw from the second build is not
    // caught here and fails the test.
    try {
      built = &build(R"("Transform": {}, )");
    } catch (const std::exception&) {
      built = &build(R"("RectTransform": {}, )");
    }
    RGUINode& node = *built;
    RunFrames();
    Inspect(node);
    const Rows rows = OpenSection(view.header);
    // Shown() without an argument is not the check box helper above, which needs a row; its text
    // is added to the failure message.
    ASSERT_FALSE(rows.empty()) << name << "\n" << Shown();
    // The extra one is the header: CanvasGroup lists two labels, so three rows are expected. This
    // has to be an ASSERT, since the loop below indexes rows by the number of labels and would run
    // past the end of a shorter section. It also ends the whole walk at the first kind whose count
    // differs.
    ASSERT_EQ(rows.size(), view.labels.size() + 1) << name << "\n" << Shown();
    // Row 0 is the header, which EntitySection has already matched, so label n belongs to row n +
    // 1. A wrong label does not stop the loop, so the other rows of the kind are reported as well.
    for (size_t row = 0; row < view.labels.size(); ++row)
      EXPECT_TRUE(HasLabel(rows[row + 1], view.labels[row])) << name << ": " << rows[row + 1];
    ++walked;
  }
  // Without this the test would pass having compared nothing if the filters above let no kind
  // through.
  EXPECT_GT(walked, 100);
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

// The walk uses empty records, in which lists have no items. Here the records fill them, and the
// values are compared along with the labels.
TEST_F(ComponentViews, ListsShowEachOfTheirItemsWithTheViewsLabels) {
  // Each case pairs the rest of a record with the rows expected from it. The text starts inside
  // the "components" object and must close that object and the whole record itself, which is why
  // it ends in more braces than it opens. Links name nodes: "." comes out as Node, the node
  // itself, and "A" as the child of that name. The SRPEffect masks 6 and 3 have two bits set each,
  // so each is shown as two names. Expected rows keep their check boxes and deeper blanks.
  const std::pair<const char*, Rows> cases[] = {
      {R"("Transform": {}, "CameraShake": {"cameraLinkIds": ["A", "B"]}}, "children": [
            {"name": "A", "components": {"Transform": {}, "Camera": {}}},
            {"name": "B", "components": {"Transform": {}, "Camera": {}}}]})",
       {"v CameraShake", "[x] enabled", "Camera0 A", "Camera1 B", "numberOfShakes <0>", "shakeAmount 0 0 0",
        "rotationAmount 0 0 0", "distance 0", "speed 0", "decay 0", "guiShakeModifier 0", "[ ] multiplyByTimeScale"}},
      {R"("Transform": {}, "MeshRenderer": {}, "SRPEffect": {"assetMask": 6, "cullingFlag": 3,
            "cullingRendererList": [{"rendererLinkId": ".", "size": 2}]}}})",
       {"v SRPEffect", "[x] enabled", "AssetMaskFlag <UI, Scene>", "CullingFlag <ScreenSize, QualityLod>",
        "cullingNear 0", "screenSizeCulling 0", "Renderer Node", "Renderer Size 2"}},
      {R"("Transform": {}, "MeshFilter": {}, "MeshRenderer": {}, "ActorRender": {"nodeArray": [".", "A"],
            "rendererItems": [{"renderer": "."}]}}, "children": [{"name": "A", "components": {"Transform": {}}}]})",
       {"v ActorRender", "[x] enabled", "RenderList", "Renderer Node", "pbrMaterial null", "pbrMaterialID <0>",
        "uiMaterial null", "uiMaterialId <0>", "NodeArray", "SceneObject Node", "SceneObject A"}},
      {R"("Transform": {}, "ChangeSkin": {"exposedTransforms": ["Bip001"], "bones": [".", "A"]}},
            "children": [{"name": "A", "components": {"Transform": {}}}]})",
       {"v ChangeSkin", "[x] enabled", "exposedTransformStrIds:", "<1>", "  allBones:", "  i Node", "  i A"}},
      {R"("Transform": {}, "TimelineAssetAttach": {"tracks": [{"assetGuidStrIds": []}], "bindingObjects": ["."]}}})",
       {"v TimelineAssetAttach", "[x] enabled", "playableAssetGuidStrId <0>", "tracks <1>",
        "  trackType <AnimationTrack>", "bingdingObjects <1>", "  Node"}},
      {R"("Transform": {}, "MeshRenderer": {}, "MaterialAttach": {"renderers": [{"renderer": "."}],
            "materials": [{"isAutoEnable": false}]}}})",
       // One row for each item.
       {"v MaterialAttach", "[x] enabled", "Node materialId <0>", "null materialId <0> [ ] isAutoEnable"}},
      {R"("Transform": {}, "ActorAttachment": {"attachPoints": [".", "A"]}},
            "children": [{"name": "A", "components": {"Transform": {}}}]})",
       {"v ActorAttachment", "[x] enabled", "prof <0>", "attachPoints:", "point0 Node", "point1 A"}},
      {R"("Transform": {}, "AnimationAttach": {"animations": [{"animationLinkId": "./leaf", "clips": [],
            "renderers": []}]}}, "children": [{"name": "leaf", "components": {"Transform": {}, "Animation": {}}}]})",
       {"v AnimationAttach", "[x] enabled", "  animation leaf", "  defaultName <inline>"}},
      // The view leaves out the skips and the flow group's paddings, which the getters also hand out.
      {R"("RectTransform": {}, "UITextExpand": {"fitWidth": 100, "skips": [2, -1]}}})",
       {"v TextExpand", "fitWidth 100"}},
      {R"("RectTransform": {}, "FlowLayoutGroup2": {"rowPadding": [4, 8.5]}}})",
       {"v FlowLayoutGroup2", "[x] enabled", "spacing 0 0", "rowAlignment <Upper>", "childAlignment <UpperLeft>",
        "workingRowWidth 0", "minRowWidth 0"}},
      // The adapter shows its scaler's rows, and the image adapter its raw image's texture, after its switch.
      {R"("RectTransform": {}, "Canvas": {}, "CanvasScaler": {"referenceResolution": [640, 960]},
            "ResolutionAdapter": {}}})",
       {"v ResolutionAdapter", "[x] enabled", "referenceResolution 640 960", "matchWidthOrHeight 0"}},
      {R"("RectTransform": {}, "RawImage": {}, "ResolutionImageAdapter": {"rawImage": ".", "isLimitScale": true}}})",
       {"v ResolutionImageAdapter", "[x] enabled", "[x] limit_scale", "rawimage null"}},
  };
  AllowLog("No cameras assigned");
  for (const auto& [components, rows] : cases) {
    // Supplies only {"name": "Node", "components": { and then the case's text, so a new case has
    // to bring the closing braces.
    RGUINode& node = Build(fmt::format(R"({{"name": "Node", "components": {{{})", components));
    RunFrames();
    Inspect(node);
    // Cuts the two characters of "v ", because OpenSection adds the fold marks itself.
    const std::string header = rows.front().substr(2);
    // Compares the full list, so order, values, check boxes and blanks all have to match, unlike
    // the walk's check of labels.
    EXPECT_EQ(OpenSection(header), rows) << components << "\n" << Shown();
  }
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST_F(ComponentViews, AnAnimationControllerShowsItsSettingsOverrideControllerAndEachClip) {
  RGUINode& node = Build(R"({"name": "Node", "components": {"Transform": {}, "ActorAnimController": {}}})");
  RunFrames();
  Inspect(node);
  // The record gives no setting, so the heading AnimControllerSetting stands without clip rows
  // below it and the override controller reads null. This call also leaves the section open for
  // the second reading.
  EXPECT_EQ(OpenSection("ActorAnimController"), (Rows{"v ActorAnimController", "[x] enabled", "Animator null",
                                                      "AnimControllerSetting", "OverrideController null"}))
      << "without a setting, no clips";

  auto* walk = New<AnimationClip>();
  walk->SetName("walk");
  auto* setting = New<ActorAnimControllerSetting>();
  setting->sourceController = New<AnimatorOverrideController>();
  setting->sourceController->SetName("Override");
  // Each item gives four rows: clip, bundle, asset and length. The second item has no clip, yet it
  // still gets all four, with "clip null" and its own length of 0.8, so the length shown is the
  // item's and not one read from the clip.
  setting->overrideClipItems = {{walk, "actors/hero", "walk.gltf", 1.5f}, {nullptr, "actors/hero", "run.gltf", 0.8f}};
  auto* controller = Engine::Cast<RGUIActorAnimController>(node.entity->GetCom(ComType::ActorAnimController));
  ASSERT_NE(controller, nullptr);
  controller->SetSetting(setting);
  // The rows recorded so far predate the setting, so the GUI has to be drawn once more. The
  // section is still open from before, which is why EntitySection can read it directly without a
  // click.
  gui.Pass();
  EXPECT_EQ(
      EntitySection(gui, "ActorAnimController"),
      (Rows{"v ActorAnimController", "[x] enabled", "Animator null", "AnimControllerSetting",
            "OverrideController Override", "clip walk", "overrideBundleName actors/hero", "overrideAssetName walk.gltf",
            "length 1.5", "clip null", "overrideBundleName actors/hero", "overrideAssetName run.gltf", "length 0.8"}));
  // Takes the setting off again, so the controller does not go on referring to the objects made in
  // this test.
  controller->SetSetting(nullptr);
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

// Complements the case above in which the same row reads "rawimage null". The record leaves out
// isLimitScale here, so that box is shown unticked.
TEST_F(ComponentViews, AnImageAdapterShowsTheTextureOfItsRawImage) {
  RGUINode& node = Build(R"({"name": "Node", "components": {"RectTransform": {}, "RawImage": {},
      "ResolutionImageAdapter": {"rawImage": "."}}})");
  RunFrames();
  auto* image = Engine::Cast<RGUIRawImage>(node.entity->GetCom(ComType::RawImage));
  ASSERT_NE(image, nullptr);
  Engine::Texture* picture = New<Engine::Texture2D>(Engine::Picture::Filled(2, 2, Engine::Color32::White()));
  // The row shows the texture by this name, so it must match the "picture" expected below.
  picture->SetName("picture");
  // The texture goes on the raw image and not on the adapter, which reaches it through its "."
  // link to the same node. It is set before Inspect, so no further GUI pass is needed here.
  image->SetTexture(picture);
  Inspect(node);
  EXPECT_EQ(OpenSection("ResolutionImageAdapter"),
            (Rows{"v ResolutionImageAdapter", "[x] enabled", "[ ] limit_scale", "rawimage picture"}));
  // Detaches the texture made here, so the raw image does not keep referring to it after the test.
  image->SetTexture(nullptr);
}

}  // namespace
}  // namespace Quorvel
