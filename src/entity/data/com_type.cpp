/*
 * Translates between component kinds and their names through one table, in which a name's position
 * is the kind's numeric value. The assertion checks the number of names but not their order, so a
 * kind added or moved in the enum needs its name at the same position here.
 */
#include "entity/data/com_type.h"

#include <iterator>

namespace Quorvel {
namespace {

// clang-format off
constexpr std::string_view kNames[] = {
    "Transform", "RectTransform", "CanvasRenderer", "Canvas", "CanvasGroup", "MeshFilter", "MeshRenderer",
    "TrailRenderer", "SkinnedMeshRenderer", "Camera", "ReflectionProbe", "Animator", "Animation", "Volume",
    "ParticleSystem", "SpriteRenderer", "Projector", "PlayableDirector", "TextMesh", "LineRenderer", "Light",
    "BoxCollider", "MeshCollider", "CapsuleCollider", "PolygonCollider2D", "EngineComponentTypeMax", "Image",
    "RawImage", "Text", "RectMask2D", "Mask", "GridLayoutGroup", "DirectionLayoutGroup", "LayoutElement", "Shadow",
    "ScrollRect", "GraphicRaycaster", "Button", "ToggleGroup", "Toggle", "Slider", "CanvasScaler", "NameTable",
    "ImageAttach", "RawImageAttach", "FontAttach", "InputField", "UIBlock", "UIGradient", "RecyclingScroller",
    "ListViewSimpleDelegate", "ListViewCell", "ButtonClickScale", "UITextExpand", "UITextSpacing", "Outline",
    "ButtonClickSound", "PageView", "ListViewPageScroll", "PageViewSimpleDelegate", "UIGrey", "UIOverrideOrder",
    "EventTriggerListener", "FloatTween", "RotateFloatTween", "DelaySetDisactive", "UITweener", "EmojiText",
    "WXInputField", "WebGLInput", "UIEffect", "Accordion", "AccordionElement", "SkeletonGhostRenderer",
    "SkeletonGraphic", "UIFollowDistance", "UIJoystick", "UIFlippable", "SafeAreaAdpater", "LoopScrollView",
    "SelfRotate", "LetterSpacing", "UIBlockPolygon", "UIAttachName", "UIFollowTarget", "VerticalText",
    "AttachTransform", "FlowLayoutGroup2", "PassPointerClickEvent", "NodePrefabList", "ContentSizeFitter",
    "CameraFollow", "ReflectionProbeAttach", "ClickManager", "DropDown", "DropDownItem", "DropDownEx",
    "UICameraSnapshotF4", "TextInputLimitChar", "PreserveAnimatorOnDisable", "GameObjectAttach", "MeshAttach",
    "RadialLayoutGroup", "CameraShake", "Scrollbar", "ResolutionAdapter", "MaterialAttach", "ActorAnimController",
    "ActorRender", "SRPEffect", "AttachObject", "AvatarAttach", "EffectControl", "ChangeSkin", "ActorAttachment",
    "Projectile", "ProjectileSingle", "UI3DModel", "SpriteAttach", "MeshParticleRenderer", "ResolutionImageAdapter",
    "UIMouseClick", "FPSSampler", "ShadowProjector", "AnimatorEventDispatcher", "AnimationAttach", "ClickSound",
    "TimelineAssetAttach", "CGController", "ClickableObject", "Clickable", "ShapeMeshAttach", "RotateThis", "Billboard",
    "Fazhen", "MoveableObject", "WebGLWXAudioSource", "LookTarget", "LookAtConstraint", "SrpGraphic", "CircleRawImage",
    "CircleImage", "AvatarOffset", "FightSceneObj", "AsyncCreatePolicy", "UIFightSceneFollow",
};
// clang-format on
static_assert(std::size(kNames) == kComTypeCount);

}  // namespace

// Max and anything above it give "Max", which keeps the index inside the table. The view points at
// a string literal, so it stays valid for the whole run.
std::string_view NameOf(ComType kind) { return kind < ComType::Max ? kNames[IndexOf(kind)] : "Max"; }

// Walks the table from the start and compares whole names, case included. "Canvas" matches at
// position 3 and gives the kind with value 3, while "canvas", "Max" and an empty name match
// nothing and give an empty result.
std::optional<ComType> ComTypeNamed(std::string_view name) {
  for (size_t i = 0; i < kComTypeCount; ++i) {
    const auto kind = static_cast<ComType>(i);
    // A matching name is not enough: the table has an entry for each value below Max, and one that
    // IsComponentKind refuses must not be handed out as a component.
    if (kNames[i] == name && IsComponentKind(kind)) return kind;
  }
  return std::nullopt;
}

}  // namespace Quorvel
