/*
 * Draws one entity in the debugger's inspector and, for a few sections, writes back to it.
 * OnInspectorGUI draws the entity's ids and the node's section, then walks kSections, where an
 * entry ties a component kind to a header and to its special handling. A component reports its
 * state through GetInspectorInfo into an InspectorRows: EditorRows turns the calls into widgets,
 * and ShownRows can stand in between to rename, cut or hold back rows. Entry i of the table keeps
 * its open state in flags_[i + 1], the node in flags_[0].
 */
#include "debugger/entity_editor.h"

#include "debugger/mesh_particle_renderer_gui.h"

#include "entity/components/canvas_components.h"
#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node_tree.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/renderer.h"
#include "pools/scene/renderer_visibles.h"
#include "scene_components/effects/rgui_mesh_particle_renderer.h"
#include "ui/controls/values/rgui_slider.h"
#include "ui/graphics/images/rgui_raw_image.h"
#include "ui/graphics/rgui_graphic.h"
#include "ui/graphics/text/rgui_text.h"

namespace Quorvel {
namespace {

// Marks that a section can combine with |, so those above 0 are single bits: kNoEnabled |
// kRenderer is 1 | 2 = 3. They have to fit the uint8_t in Section. OnInspectorGUI tests kRenderer,
// ComponentGUI the others.
enum Extra : uint8_t {
  kPlain = 0,
  kNoEnabled = 1,       ///< No "enabled" row.
  kRenderer = 2,        ///< The scene object's renderer, not an entity component.
  kSharesPrevious = 4,  ///< Opens and closes with the section before it.
  kCanvasRenderer = 8,  ///< Read together with the graphics of the node.
  kMeshParticles = 16,  ///< Its module sections follow its own, closed first.
};

/// Hands a getter's rows on as a view shows them: some under other labels, none from one label on, and the object
/// of one row held back for the view to draw in its own way.
class ShownRows final : public InspectorRows {
 public:
  using Relabel = std::pair<std::string_view, std::string_view>;
  // The labels in here are the getter's own, before relabelling. An empty cutAt or heldBack
  // switches that rule off.
  struct Rules {
    // A view of the caller's table, not a copy, so the table has to outlive the ShownRows;
    // EmojiTextView makes its table static.
    std::span<const Relabel> relabelled;
    /// The row of this label and every row after it are left out.
    std::string_view cutAt;
    /// The object row of this label is not drawn; its object is kept.
    std::string_view heldBack;
  };

  ShownRows(InspectorRows& out, Rules rules) : out_(out), rules_(rules) {}
  // Read it after GetInspectorInfo has returned. It is null when the heldBack row never came, came
  // after the cut, or carried a null object.
  const Engine::Object* HeldBack() const { return held_; }

  // Labelled rows go through Shows first, since that call is also what makes the cut.
  void Toggle(std::string_view label, bool value) override {
    if (Shows(label)) out_.Toggle(Shown(label), value);
  }
  void Int(std::string_view label, int value) override {
    if (Shows(label)) out_.Int(Shown(label), value);
  }
  // A row without a label cannot match cutAt, so it just obeys a cut that an earlier label has
  // made.
  void Int(int value) override {
    if (!cut_) out_.Int(value);
  }
  void Float(std::string_view label, float value) override {
    if (Shows(label)) out_.Float(Shown(label), value);
  }
  void Text(std::string_view label, std::string_view value) override {
    if (Shows(label)) out_.Text(Shown(label), value);
  }
  void Label(std::string_view label, std::string_view value) override {
    if (Shows(label)) out_.Label(Shown(label), value);
  }
  void Label(std::string_view label) override {
    if (Shows(label)) out_.Label(Shown(label));
  }
  void Enum(std::string_view label, std::string_view name) override {
    if (Shows(label)) out_.Enum(Shown(label), name);
  }
  void Flags(std::string_view label, std::string_view names) override {
    if (Shows(label)) out_.Flags(Shown(label), names);
  }
  void Color(std::string_view label, Engine::Color value) override {
    if (Shows(label)) out_.Color(Shown(label), value);
  }
  void Vector2(std::string_view label, Engine::Vector2 value) override {
    if (Shows(label)) out_.Vector2(Shown(label), value);
  }
  void Vector3(std::string_view label, Engine::Vector3 value) override {
    if (Shows(label)) out_.Vector3(Shown(label), value);
  }
  void Vector4(std::string_view label, Engine::Vector4 value) override {
    if (Shows(label)) out_.Vector4(Shown(label), value);
  }
  void Rect(std::string_view label, Engine::Rect value) override {
    if (Shows(label)) out_.Rect(Shown(label), value);
  }
  // Shows comes before the heldBack test, so a row past the cut is not held either. The test takes
  // the getter's label, which relabelling does not affect. If the label comes twice, the later
  // object replaces the earlier one.
  void Object(std::string_view label, const Engine::Object* object) override {
    if (!Shows(label)) return;
    if (!rules_.heldBack.empty() && label == rules_.heldBack) {
      held_ = object;
    } else {
      out_.Object(Shown(label), object);
    }
  }
  void Object(const Engine::Object* object) override {
    if (!cut_) out_.Object(object);
  }
  void TextArea(std::string_view text) override {
    if (!cut_) out_.TextArea(text);
  }
  void Popup(int selected, std::span<const std::string> options) override {
    if (!cut_) out_.Popup(selected, options);
  }
  // Layout calls pass even after the cut. A getter that steps its indent back or closes a row
  // behind the cut still reaches out_, which keeps what was opened before the cut in balance.
  void Indent(int delta) override { out_.Indent(delta); }
  void BeginRow() override { out_.BeginRow(); }
  void EndRow() override { out_.EndRow(); }

 private:
  // Tests and latches: once cutAt is met, cut_ stays true for the life of the object, so a view
  // makes a new ShownRows for each call. With cutAt "rowPadding" the rows before it pass, while
  // rowPadding and the labels after it give false.
  bool Shows(std::string_view label) {
    if (!rules_.cutAt.empty() && label == rules_.cutAt) cut_ = true;
    return !cut_;
  }
  // The first match wins and its result is not looked up again. "textOffect" becomes "textOffset";
  // a label without a pair comes back as it is.
  std::string_view Shown(std::string_view label) const {
    for (const auto& [from, to] : rules_.relabelled) {
      if (label == from) return to;
    }
    return label;
  }

  InspectorRows& out_;
  Rules rules_;
  bool cut_ = false;
  const Engine::Object* held_ = nullptr;
};

// The few views whose rows are not their getter's, all of them read through the getter.
using View = void (*)(const RGUICom& com, InspectorRows& rows);

// The comparison is exact, so the colon in "skips:" has to be there for the cut to happen.
void TextExpandView(const RGUICom& com, InspectorRows& rows) {
  ShownRows shown(rows, {.cutAt = "skips:"});
  com.GetInspectorInfo(shown);
}

// Changes two labels on screen alone. The left side of a pair has to match the getter's spelling
// letter for letter, or the row keeps the getter's label.
void EmojiTextView(const RGUICom& com, InspectorRows& rows) {
  static constexpr ShownRows::Relabel kLabels[] = {{"textOffect", "textOffset"}, {"textOffectLine", "textOffsetLine"}};
  ShownRows shown(rows, {.relabelled = kLabels});
  com.GetInspectorInfo(shown);
}

void FlowLayoutView(const RGUICom& com, InspectorRows& rows) {
  ShownRows shown(rows, {.cutAt = "rowPadding"});
  com.GetInspectorInfo(shown);
}

// Shows the scaler's own rows instead of a reference to it. They come after the adapter's rows,
// wherever the getter reported "scaler", and go straight to rows, so the adapter's rules do not
// apply to them.
void ResolutionAdapterView(const RGUICom& com, InspectorRows& rows) {
  ShownRows shown(rows, {.heldBack = "scaler"});
  com.GetInspectorInfo(shown);
  if (const auto* scaler = Engine::Cast<RGUICanvasScaler>(shown.HeldBack())) scaler->GetInspectorInfo(rows);
}

// Shows the raw image's texture in place of the image component. The row moves to the end and is
// drawn even without an image, then with a null object. It goes to rows, because shown would hold
// this label back again.
void ResolutionImageAdapterView(const RGUICom& com, InspectorRows& rows) {
  ShownRows shown(rows, {.heldBack = "rawimage"});
  com.GetInspectorInfo(shown);
  const auto* image = Engine::Cast<RGUIRawImage>(shown.HeldBack());
  rows.Object("rawimage", image ? image->GetTexture() : nullptr);
}

// An entry's place decides when it is drawn and, with kSharesPrevious, whose open state it uses,
// so nothing may come between GridLayoutGroup and DirectionLayoutGroup. A new entry needs no other
// registration for its flag, as the constructor walks the table. The view is a plain function
// pointer, which lets the table be constexpr.
struct Section {
  ComType kind;
  std::string_view header;
  uint8_t extra = kPlain;
  /// Null where the getter's rows are the view's.
  View view = nullptr;
};

// In the order drawn. The node's section comes before all of these.
constexpr Section kSections[] = {
    {ComType::Transform, "RGUITransform", kNoEnabled},
    {ComType::RectTransform, "RGUIRectTransform", kNoEnabled},
    {ComType::Canvas, "RGUICanvas", kNoEnabled},
    {ComType::Max, "Renderer", kNoEnabled | kRenderer},
    {ComType::CanvasRenderer, "CanvasRenderer", kNoEnabled | kCanvasRenderer},
    {ComType::Image, "Image"},
    {ComType::CircleImage, "CircleImage"},
    {ComType::RawImage, "RawImage"},
    {ComType::CircleRawImage, "CircleRawImage"},
    {ComType::Text, "Text"},
    {ComType::RectMask2D, "RectMask2D"},
    {ComType::Mask, "Mask"},
    {ComType::GridLayoutGroup, "GridLayoutGroup"},
    {ComType::DirectionLayoutGroup, "DirectionLayoutGroup", kSharesPrevious},
    {ComType::LayoutElement, "LayoutElement"},
    {ComType::Shadow, "Shadow"},
    {ComType::Outline, "Outline"},
    {ComType::ScrollRect, "ScrollRect"},
    {ComType::GraphicRaycaster, "GraphicRaycaster"},
    {ComType::Button, "Button"},
    {ComType::ToggleGroup, "ToggleGroup"},
    {ComType::Toggle, "Toggle"},
    {ComType::Slider, "Slider"},
    {ComType::CanvasScaler, "CanvasScaler"},
    {ComType::CanvasGroup, "CanvasGroup"},
    {ComType::NameTable, "NameTable"},
    {ComType::ImageAttach, "ImageAttach"},
    {ComType::RawImageAttach, "RawImageAttach"},
    {ComType::FontAttach, "FontAttach"},
    {ComType::InputField, "InputField"},
    {ComType::UIBlock, "UIBlock"},
    {ComType::UIGradient, "UIGradient"},
    {ComType::RecyclingScroller, "RecyclingScroller"},
    {ComType::ListViewSimpleDelegate, "ListViewSimpleDelegate"},
    {ComType::ListViewCell, "ListViewCell"},
    {ComType::ButtonClickScale, "ButtonClickScale"},
    {ComType::UITextExpand, "TextExpand", kNoEnabled, TextExpandView},
    {ComType::UITextSpacing, "TextSpacing", kNoEnabled},
    {ComType::ButtonClickSound, "ButtonClickSound"},
    {ComType::ListViewPageScroll, "ListViewPageScroll"},
    {ComType::PageView, "PageView"},
    {ComType::PageViewSimpleDelegate, "PageViewSimpleDelegate"},
    {ComType::UIOverrideOrder, "UIOverrideOrder"},
    {ComType::UIGrey, "UIGrey"},
    {ComType::EventTriggerListener, "EventTriggerListener"},
    {ComType::FloatTween, "FloatTween"},
    {ComType::RotateFloatTween, "RotateFloatTween"},
    {ComType::DelaySetDisactive, "DelaySetDisactive"},
    {ComType::UITweener, "UITweener"},
    {ComType::EmojiText, "EmojiText", kPlain, EmojiTextView},
    {ComType::SelfRotate, "SelfRotate"},
    {ComType::UIFlippable, "UIFlippable"},
    {ComType::VerticalText, "VerticalText"},
    {ComType::NodePrefabList, "NodePrefabList"},
    {ComType::SkeletonGraphic, "SkeletonGraphic"},
    {ComType::SkeletonGhostRenderer, "SkeletonGhostRenderer"},
    {ComType::UIFollowDistance, "UIFollowDistance"},
    {ComType::LoopScrollView, "LoopScrollView"},
    {ComType::UIBlockPolygon, "BlockPolygon"},
    {ComType::LetterSpacing, "LetterSpacing"},
    {ComType::UIFollowTarget, "UIFollowTarget"},
    {ComType::UIAttachName, "UIAttachName"},
    {ComType::AttachTransform, "UIAttachTransform"},
    {ComType::UIJoystick, "UIJoystick"},
    {ComType::ClickManager, "ClickManager"},
    {ComType::TextInputLimitChar, "TextInputLimitChar"},
    {ComType::CameraShake, "CameraShake"},
    {ComType::UICameraSnapshotF4, "UICameraSnapshotF4"},
    {ComType::ReflectionProbeAttach, "ReflectionProbeAttach"},
    {ComType::ContentSizeFitter, "ContentSizeFitter"},
    {ComType::SafeAreaAdpater, "SafeAreaAdpater"},
    {ComType::Accordion, "Accordion"},
    {ComType::AccordionElement, "AccordionElement"},
    {ComType::PassPointerClickEvent, "PassPointerClickEvent"},
    {ComType::FlowLayoutGroup2, "FlowLayoutGroup2", kPlain, FlowLayoutView},
    {ComType::RadialLayoutGroup, "RadialLayoutGroup"},
    {ComType::DropDown, "DropDown"},
    {ComType::CameraFollow, "CameraFollow"},
    {ComType::DropDownEx, "DropDownEx"},
    {ComType::Scrollbar, "Scrollbar"},
    {ComType::PreserveAnimatorOnDisable, "PreserveAnimatorOnDisable"},
    {ComType::GameObjectAttach, "GameObjectAttach"},
    {ComType::MeshAttach, "MeshAttach"},
    {ComType::ResolutionAdapter, "ResolutionAdapter", kPlain, ResolutionAdapterView},
    {ComType::MaterialAttach, "MaterialAttach"},
    {ComType::ActorAnimController, "ActorAnimController"},
    {ComType::SRPEffect, "SRPEffect"},
    {ComType::AttachObject, "AttachObject"},
    {ComType::ActorRender, "ActorRender"},
    {ComType::AvatarAttach, "AvatarAttach"},
    {ComType::ChangeSkin, "ChangeSkin"},
    {ComType::ActorAttachment, "ActorAttachment"},
    {ComType::EffectControl, "EffectControl"},
    {ComType::UI3DModel, "UI3DModel"},
    {ComType::SpriteAttach, "SpriteAttach"},
    {ComType::MeshParticleRenderer, "MeshParticleRenderer", kNoEnabled | kMeshParticles},
    {ComType::ResolutionImageAdapter, "ResolutionImageAdapter", kPlain, ResolutionImageAdapterView},
    {ComType::UIMouseClick, "UIMouseClick"},
    {ComType::FPSSampler, "FPSSampler"},
    {ComType::ShadowProjector, "ShadowProjector"},
    {ComType::AnimatorEventDispatcher, "AnimatorEventDispatcher"},
    {ComType::AnimationAttach, "AnimationAttach"},
    {ComType::ClickSound, "ClickSound"},
    {ComType::TimelineAssetAttach, "TimelineAssetAttach"},
    {ComType::CGController, "CGController"},
    {ComType::ShapeMeshAttach, "ShapeMeshAttach"},
    {ComType::UIEffect, "UIEffect"},
    {ComType::SrpGraphic, "SrpGraphic"},
    {ComType::LookAtConstraint, "LookAtConstraint"},
    {ComType::MoveableObject, "MoveableObject"},
    {ComType::AvatarOffset, "AvatarOffset"},
    {ComType::FightSceneObj, "FightSceneObj"},
    {ComType::AsyncCreatePolicy, "AsyncCreatePolicy"},
    {ComType::UIFightSceneFollow, "UIFightSceneFollow"},
    {ComType::Clickable, "Clickable"},
    {ComType::ClickableObject, "ClickableObject"},
};

// Counts the table alone; flags_ holds one more, for the node.
constexpr size_t kSectionCount = std::size(kSections);

/// Draws a component's rows with the debugger's widgets; keeps what was typed into a text area.
class EditorRows final : public InspectorRows {
 public:
  // Unset until an open section draws a text area, which tells "nothing to write back" from a text
  // that was emptied. With several text areas the last one wins.
  std::optional<std::string> typed;

  // Here and in the fields below the widget's result is dropped, so an edit in such a row does not
  // reach the component, and the next pass draws the component's value again.
  void Toggle(std::string_view label, bool value) override { EditorGUILayout::ToggleLeft(label, value); }
  void Int(std::string_view label, int value) override { EditorGUILayout::IntField(label, value); }
  // The IntField without a label opens no line and adds no indent, so Unlabelled supplies both.
  void Int(int value) override {
    Unlabelled([&] { EditorGUILayout::IntField(value); });
  }
  void Float(std::string_view label, float value) override { EditorGUILayout::FloatField(label, value); }
  void Text(std::string_view label, std::string_view value) override { EditorGUILayout::TextField(label, value); }
  void Label(std::string_view label, std::string_view value) override { EditorGUILayout::LabelField(label, value); }
  void Label(std::string_view label) override { EditorGUILayout::LabelField(label); }
  void Enum(std::string_view label, std::string_view name) override { EditorGUILayout::EnumPopup(label, name); }
  void Flags(std::string_view label, std::string_view names) override { EditorGUILayout::EnumFlagsField(label, names); }
  void Color(std::string_view label, Engine::Color value) override { EditorGUILayout::ColorField(label, value); }
  void Vector2(std::string_view label, Engine::Vector2 value) override { EditorGUILayout::Vector2Field(label, value); }
  void Vector3(std::string_view label, Engine::Vector3 value) override { EditorGUILayout::Vector3Field(label, value); }
  void Vector4(std::string_view label, Engine::Vector4 value) override { EditorGUILayout::Vector4Field(label, value); }
  void Rect(std::string_view label, Engine::Rect value) override { EditorGUILayout::RectField(label, value); }
  void Object(std::string_view label, const Engine::Object* object) override {
    EditorGUILayout::ObjectField(label, object);
  }
  void Object(const Engine::Object* object) override { EditorGUILayout::ObjectField(object); }
  // Calls Gui directly, where isFoldout has no effect, so the test is made here. It also keeps
  // typed unset in a closed section.
  void TextArea(std::string_view text) override {
    if (!EditorGUILayout::isFoldout) return;
    typed = Engine::Gui::TextArea(text, {0, 120});
  }
  void Popup(int selected, std::span<const std::string> options) override { EditorGUILayout::Popup(selected, options); }
  // Clamped at 0: at level 0, Indent(-1) leaves 0, and a following Indent(1) gives 1, not 0.
  // ComponentGUI removes such drift by restoring the level it saved.
  void Indent(int delta) override { EditorGUI::indentLevel = std::max(0, EditorGUI::indentLevel + delta); }
  void BeginRow() override { EditorGUILayout::BeginRow(); }
  void EndRow() override { EditorGUILayout::EndRow(); }

 private:
  template <class Draw>
  void Unlabelled(Draw draw) {
    if (!EditorGUILayout::isFoldout) return;
    EditorGUILayout::BeginRow();
    draw();
    EditorGUILayout::EndRow();
  }
};

// A link to a node is shown by that node's transform. A null link gives a null object, which
// ObjectField writes as "null".
const Engine::Object* TransformOf(const RGUINode* node) { return node ? node->transform.Get() : nullptr; }

// FlagNames gets this list together with the bare flag value, so the order here has to keep step
// with the bits of RGUINodeFlag.
constexpr std::string_view kNodeFlagNames[] = {"Dirty",
                                               "Awake",
                                               "ParentTransformPathChange",
                                               "ParentNodeChange",
                                               "CanvasNodeChange",
                                               "ActiveStateChange",
                                               "RectTransformDimensionsChange",
                                               "LayoutChange",
                                               "UseRectMas2DClipRect",
                                               "RectMas2DVaildRect",
                                               "RectMask2DCull",
                                               "Gray",
                                               "",
                                               "WaitDestroyGo",
                                               "WaitDestroyGoRoot",
                                               "WaitRelease",
                                               "OffUILogic",
                                               "IgnoreDirty",
                                               "LogicRootTransfom",
                                               "ForceLayoutElement",
                                               "ResumeUILogic",
                                               "AwakeAndWaitEnable",
                                               "LayoutGroupChild"};
// NodeGUI passes the state as a plain number, so these names must stand in the order of the
// state's values.
constexpr std::string_view kActiveStateNames[] = {"None", "UnAwake", "Awake", "Enable", "Disable", "Destroy"};
constexpr std::string_view kCreateFlagNames[] = {
    "Disable",        "UILayer",        "LogicRootTransfom", "NodeAsyncCreating", "BaseView",      "CreateSpeedX2",
    "CreateSpeedX3",  "Layer_Walkable", "Layer_Water",       "Layer_Clickable",   "Layer_UIScene", "",
    "Layer_UIEffect1"};
// RendererGUI passes a bit number, not a mask: value 8 is bit 3 and belongs to index 3,
// "Material". It tries bits 0 to 6, one for each of the seven names.
constexpr std::string_view kRenderingReasonNames[] = {"None", "Culling",      "Anim",        "Material",
                                                      "Mesh", "MeshParticle", "PowerTesting"};

// Spells out a mask in which bit n stands for the ComType of value n. A group of 5 has bits 0 and
// 2 set, so it gives the names of kinds 0 and 2 with ", " between them. Bits from kMirrorKindCount
// up are ignored, and without a name the result is "0". The shift is on an int, so the count must
// not pass 32.
std::string ComponentGroupNames(int group) {
  std::string text;
  for (int kind = 0; kind < static_cast<int>(kMirrorKindCount); ++kind) {
    if (!(group & (1 << kind))) continue;
    text += text.empty() ? "" : ", ";
    text += NameOf(static_cast<ComType>(kind));
  }
  return text.empty() ? "0" : text;
}

}  // namespace

// flags_ gets its final size here, in the table's order. That makes flags_[i + 1] the state of
// kSections[i], and keeps the pointers from Flag valid, since the vector does not grow later. The
// key comes from the header: Image gives "RGUIEntityEdtior.ImageGUI". Changing a header therefore
// changes its key, and two equal headers would get the same one.
RGUIRuntimeEntityEdtior::RGUIRuntimeEntityEdtior() {
  flags_.reserve(kSectionCount + 1);
  flags_.emplace_back("RGUIEntityEdtior.NodeGUI", false);
  for (const Section& section : kSections)
    flags_.emplace_back(fmt::format("RGUIEntityEdtior.{}GUI", section.header), false);
}

size_t RGUIRuntimeEntityEdtior::SectionCount() { return kSectionCount + 1; }

// The node has no entry in the table, so its header is matched by hand. Otherwise the index moves
// up by one: Image, at index 5, gives flags_[6]. An unknown header gives null.
SavedBool* RGUIRuntimeEntityEdtior::Flag(std::string_view header) {
  if (header == "Node") return &flags_[0];
  for (size_t i = 0; i < kSectionCount; ++i) {
    if (kSections[i].header == header) return &flags_[i + 1];
  }
  return nullptr;
}

// isFoldout is shared by the widgets and written by each header. EntityGUI draws ahead of the
// first header, and with false here its rows would be skipped.
void RGUIRuntimeEntityEdtior::Init(RGUIEntity* shown) {
  entity = shown;
  EditorGUILayout::isFoldout = true;
}

// Draws nothing once the entity is gone or has no node. Components appear in the table's order,
// not the entity's, and a missing or destroyed one gets no header.
void RGUIRuntimeEntityEdtior::OnInspectorGUI() {
  const RGUIEntity* shown = entity.Get();
  if (!shown || !shown->node) return;
  EntityGUI(*shown);
  NodeGUI(*shown);
  // The check is made again for each section, because the one before may have written to its
  // component. entity is tested before shown is read: shown is a raw pointer from the start of the
  // pass and may be followed only while the Ref still holds.
  for (size_t i = 0; i < kSectionCount; ++i) {
    const Section& section = kSections[i];
    // A node that leaves meanwhile, through a write-back, ends the walk.
    if (!entity || !shown->node) return;
    // Has to come before GetCom, because this entry's kind is ComType::Max, a filler and not a
    // component to look up.
    if (section.extra & kRenderer) {
      RendererGUI(*shown, flags_[i + 1]);
      continue;
    }
    if (RGUICom* com = shown->GetCom(section.kind); com && !com->IsDestroyed()) ComponentGUI(i, *com);
  }
}

// These rows only show, as the widgets' results are dropped. Two values are guarded: without a
// tree item abName is empty, and componentGroupId is read only while there is a comBlock;
// otherwise 0 goes in and "0" is shown.
void RGUIRuntimeEntityEdtior::EntityGUI(const RGUIEntity& shown) {
  const NodeTree tree = shown.Tree();
  EditorGUILayout::IntField("instanceId", shown.InstanceId());
  EditorGUILayout::IntField("transformInstanceId", shown.GetObject().GetTransform().InstanceId());
  EditorGUILayout::TextField("abName", tree.item ? tree.item->abName : std::string_view{});
  EditorGUILayout::TextField("assetName", shown.AssetName());
  EditorGUILayout::IntField("rguiDataId", shown.rguiDataId);
  EditorGUILayout::EnumFlagsField("componentGroupId", ComponentGroupNames(shown.comBlock ? shown.componentGroupId : 0));
  EditorGUILayout::IntField("comblockId", shown.comblockId);
  EditorGUILayout::IntField("linkId", shown.linkId);
  EditorGUILayout::IntField("treeLinkInfoId", shown.treeLinkInfoId);
  EditorGUILayout::EnumFlagsField("createFlag", FlagNames(kCreateFlagNames, shown.createFlag));
}

// The header returns the state after a click, and storing it before the test opens or closes the
// section in the same pass. Both ways out end the group.
void RGUIRuntimeEntityEdtior::NodeGUI(const RGUIEntity& shown) {
  SavedBool& flag = flags_[0];
  flag.value = EditorGUILayout::BeginFoldoutHeaderGroup(flag.value, "Node");
  if (!flag.value) return EditorGUILayout::EndFoldoutHeaderGroup();
  // OnInspectorGUI has checked node, and nothing drawn before this line writes to the entity, so
  // there is no second test.
  RGUINode& node = *shown.node;
  EditorGUILayout::IntField("nodeId", node.nodeId);
  EditorGUILayout::EnumFlagsField("flag", FlagNames(kNodeFlagNames, node.flag));
  EditorGUILayout::EnumPopup("activeState", EnumName(kActiveStateNames, static_cast<int>(node.activeState)));
  EditorGUILayout::LabelField("depth", std::to_string(node.depth));
  EditorGUILayout::ObjectField("parentNode", TransformOf(node.parent));
  EditorGUILayout::ObjectField("firstChildNode", TransformOf(node.firstChild));
  EditorGUILayout::ObjectField("lastChildNode", TransformOf(node.lastChild));
  EditorGUILayout::ObjectField("prevBrotherNode", TransformOf(node.prevBrother));
  EditorGUILayout::ObjectField("nextBrotherNode", TransformOf(node.nextBrother));
  EditorGUILayout::ObjectField("canvasNode", TransformOf(node.canvasNode));
  EditorGUILayout::ObjectField("logicRootNode", TransformOf(node.logicRootNode));
  // This and the other HasFlag rows repeat single bits of the "flag" row. Clicking such a toggle
  // changes no bit, since its result is dropped.
  EditorGUILayout::ToggleLeft("rectMask2DUseClipRect", node.HasFlag(RGUINodeFlag::UseRectMas2DClipRect));
  EditorGUILayout::ToggleLeft("rectMask2DVaildRect", node.HasFlag(RGUINodeFlag::RectMas2DVaildRect));
  EditorGUILayout::ToggleLeft("rectMask2DCull", node.HasFlag(RGUINodeFlag::RectMask2DCull));
  EditorGUILayout::IntField("linkChildrenCount", node.linkChildrenCount);
  EditorGUILayout::RectField("clipRect", node.clipRect);
  EditorGUILayout::ToggleLeft("isOffUILogic", node.HasFlag(RGUINodeFlag::OffUILogic));
  EditorGUILayout::ToggleLeft("isDirty", node.HasFlag(RGUINodeFlag::Dirty));
  if (Engine::Gui::Button("Refresh", {0, 40})) {
    // Every change a component reads in its render step is raised, and the bits that keep a node out of the passes
    // are cleared. Bits that record a standing state stay as they are: a live node must neither count as dying or
    // released nor escape its destruction, and its mask, grey, logic-root and layout marks are not recomputed by the
    // passes, so forcing them would hide, grey or park the node.
    constexpr RGUINodeFlag kForced = RGUINodeFlag::Awake | RGUINodeFlag::ParentTransformPathChange |
                                     RGUINodeFlag::ParentNodeChange | RGUINodeFlag::CanvasNodeChange |
                                     RGUINodeFlag::ActiveStateChange | RGUINodeFlag::RectTransformDimensionsChange |
                                     RGUINodeFlag::LayoutChange | RGUINodeFlag::ResumeUILogic;
    // SetDirty comes last, so that it meets the node with Dirty cleared and the change bits
    // raised. The cleared and the forced flags have no name in common, so the first two calls do
    // not undo each other.
    node.ClearFlag(RGUINodeFlag::Dirty | RGUINodeFlag::OffUILogic | RGUINodeFlag::IgnoreDirty);
    node.SetFlag(kForced);
    RGUINodeTree::SetDirty(&node);
  }
  EditorGUILayout::EndFoldoutHeaderGroup();
}

// Asks the scene object, not the entity's components, and draws no header when there is no
// renderer. The flag is handed in because this section does not pass through ComponentGUI.
void RGUIRuntimeEntityEdtior::RendererGUI(const RGUIEntity& shown, SavedBool& flag) {
  auto* renderer = shown.GetObject().GetComponent<Engine::Renderer>();
  if (!renderer) return;
  flag.value = EditorGUILayout::BeginFoldoutHeaderGroup(flag.value, "Renderer");
  if (flag.value) {
    EditorGUILayout::ToggleLeft("forceRenderingOff", renderer->forceRenderingOff);
    EditorGUILayout::TextField("sortingLayerName", Engine::SortingLayerName(renderer->sortingLayer));
    EditorGUILayout::IntField("sortingOrder", renderer->sortingOrder);
    const int reasons = RendererVisibles::GetForceRenderingOffReason(renderer);
    // Of several reasons the lowest bit is named, since the loop runs downwards and a later hit
    // overwrites an earlier one. For reasons 10, bits 3 and 1 are set: lowest becomes 3, then 1,
    // which is "Culling". With no bit set it stays 0, "None".
    int lowest = 0;
    for (int bit = 6; bit >= 0; --bit) {
      if (reasons & (1 << bit)) lowest = bit;
    }
    EditorGUILayout::EnumPopup("reason", EnumName(kRenderingReasonNames, lowest));
  }
  EditorGUILayout::EndFoldoutHeaderGroup();
}

// Draws a component under its header in one of three ways: the particle modules,
// CanvasRendererGUI, or the component's own rows through EditorRows. Only the last way reaches the
// write-backs, and each way out ends the group. index counts in kSections, not in flags_.
void RGUIRuntimeEntityEdtior::ComponentGUI(size_t index, RGUICom& com) {
  const Section& section = kSections[index];
  // DirectionLayoutGroup, at index 13, uses flags_[13], the state of GridLayoutGroup at index 12.
  // If an entity has both, the grid's header comes first and the second header starts from the
  // state just stored.
  const size_t flagIndex = (section.extra & kSharesPrevious) ? index : index + 1;
  SavedBool& flag = flags_[flagIndex];
  flag.value = EditorGUILayout::BeginFoldoutHeaderGroup(flag.value, section.header);
  if (!flag.value) return EditorGUILayout::EndFoldoutHeaderGroup();
  if (!(section.extra & kNoEnabled)) EditorGUILayout::ToggleLeft("enabled", com.IsEnabled());
  if (section.extra & kMeshParticles) {
    if (const auto* particle = Cast<RGUIMeshParticleRenderer>(&com)) {
      RGUIRuntimeMeshParticleRendererGUI::MainModuleGUI(*particle);
      RGUIRuntimeMeshParticleRendererGUI::ModuleGUI(*particle);
    }
    return EditorGUILayout::EndFoldoutHeaderGroup();
  }
  if (section.extra & kCanvasRenderer) {
    CanvasRendererGUI(com);
    return EditorGUILayout::EndFoldoutHeaderGroup();
  }
  EditorRows rows;
  // The level is shared by the widgets, and a getter may end at another one than it began with, so
  // it is put back after the rows.
  const int indent = EditorGUI::indentLevel;
  if (section.view) {
    section.view(com, rows);
  } else {
    com.GetInspectorInfo(rows);
  }
  EditorGUI::indentLevel = indent;
  // Closes a row that the getter left open, which would otherwise draw the next items on the same
  // line. With no row open it returns at once.
  EditorGUILayout::EndRow();
  // Written after the getter has returned, so the text is not replaced while the component is
  // still reporting it. While the section is open, SetText runs in each pass that drew a text
  // area, whether the text changed or not.
  if (section.kind == ComType::Text && rows.typed) {
    if (auto* text = Engine::Cast<RGUIText>(&com)) text->SetText(*rows.typed);
  }
  // Sets the value the slider already has, in each pass while its section is open. Looking at a
  // slider here is thus not a pure read.
  if (section.kind == ComType::Slider) {
    if (auto* slider = Engine::Cast<RGUISlider>(&com)) slider->SetValue(slider->GetValue(), true);
  }
  EditorGUILayout::EndFoldoutHeaderGroup();
}

// Material, cull and alpha come from the canvas renderer, the mesh and the off type from the
// entity's graphics. Without a renderer the rows show a null material, false and 0.
void RGUIRuntimeEntityEdtior::CanvasRendererGUI(const RGUICom& com) {
  // Indexed by the number of a ForceRenderingOffType. The loop below tries 0 to 3, so a further
  // type needs a name here and a higher bound there.
  constexpr std::string_view kOffTypes[] = {"Default", "Toggle", "Attach", "UIBlock"};
  const auto* renderer = Cast<CanvasRenderer>(com.GetComponent());
  EditorGUILayout::ObjectField("canvasRenderer", renderer);
  // Cleared before the fill, and again after the loop so that no raw component pointers stay
  // behind when the pass is over. The capacity remains for the next one.
  coms_.clear();
  if (const RGUIEntity* shown = entity.Get()) shown->GetComs(coms_);
  const Mesh* mesh = nullptr;
  int offType = -1;
  // mesh comes from the first graphic that has one, offType from the last graphic with a reason.
  // Within a graphic the lowest type counts, as break leaves just the inner loop. If one graphic
  // has types 1 and 3 and the next has type 2, offType becomes 1, then 2, which is "Attach".
  for (const RGUICom* one : coms_) {
    const auto* graphic = Cast<RGUIGraphic>(one);
    if (!graphic) continue;
    if (!mesh) mesh = graphic->GetMesh();
    for (int type = 0; type <= 3; ++type) {
      if (graphic->GetIsForceRenderingOff(static_cast<ForceRenderingOffType>(type))) {
        offType = type;
        break;
      }
    }
  }
  coms_.clear();
  EditorGUILayout::ObjectField("mesh", mesh);
  EditorGUILayout::ObjectField("material", renderer ? renderer->GetMaterial() : nullptr);
  EditorGUILayout::ToggleLeft("cull", renderer && renderer->Cull());
  // -1 means that no graphic gave a reason. Type 0 cannot stand for that, since it is a real type,
  // "Default".
  if (offType < 0) {
    EditorGUILayout::LabelField("forcenRendereringOffType", "None");
  } else {
    EditorGUILayout::EnumPopup("forcenRendereringOffType", EnumName(kOffTypes, offType));
  }
  const RGUINode* node = com.GetNode();
  EditorGUILayout::ToggleLeft("isUseClipRect", node && node->HasFlag(RGUINodeFlag::UseRectMas2DClipRect));
  EditorGUILayout::RectField("clipRect", node ? node->clipRect : Engine::Rect{});
  EditorGUILayout::FloatField("alpha", renderer ? renderer->Alpha() : 0);
}

}  // namespace Quorvel
