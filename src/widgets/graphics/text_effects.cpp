/*
 * Rewrites the vertices of a graphic after it has filled its mesh. The modifiers here mostly
 * gather what the shared mesh functions need (a rectangle, the bounds of the vertices, a text's
 * layout) and pass it on with their own settings. Setters that notice a change call
 * SetGraphicDirty, and the new values take effect when ModifyMesh next runs. Modifiers work on one
 * stream in turn, so what an earlier one added is input to a later one. The Describe methods name
 * the settings for archives.
 */
#include "widgets/graphics/text_effects.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/canvas/text/utf16.h"
#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "widgets/emoji/emoji_text.h"
#include "widgets/graphics/effect_materials.h"
#include "widgets/graphics/image.h"

namespace Engine {

void TextSpacing::SetSpacing(float value) {
  // std::exchange stores the new value and hands back the old one, so storing and comparing are
  // one step and an equal value costs no rebuild.
  if (std::exchange(textSpacing_, value) != value) SetGraphicDirty();
}

void TextSpacing::SetAlignMode(TextAlignMode value) {
  if (std::exchange(alignMode_, value) != value) SetGraphicDirty();
}

void TextSpacing::Describe(Fields& f) {
  f.Field("_textSpacing", textSpacing_);
  f.Enum("m_EnablePlayType", alignMode_, {"None", "Left", "Mid", "Right"});
}

void UIGradient::SetStyle(const GradientStyle& value) {
  // Stored without a comparison, so even an equal style rebuilds the mesh, unlike the colour
  // setters below.
  style_ = value;
  SetGraphicDirty();
}

void UIGradient::SetColor1(Color value) {
  // A colour near the stored one is dropped, not stored. Tiny steps are thus measured from the
  // last colour that was kept, and get through once they add up.
  if (Near(style_.vertex1, value)) return;
  style_.vertex1 = value;
  SetGraphicDirty();
}

void UIGradient::SetColor2(Color value) {
  if (Near(style_.vertex2, value)) return;
  style_.vertex2 = value;
  SetGraphicDirty();
}

void UIGradient::ModifyMesh(VertexWriter& stream) {
  // Glyph and image quads are told apart by whether a Text stands on the same object, as the
  // stream itself does not say which it holds.
  const QuadCorners corners = GetObject().GetComponent<Text>() ? QuadCorners::Glyph : QuadCorners::Image;
  if (const RectTransform* rect = GetObject().GetRectTransform()) {
    ApplyGradient(stream, style_, rect->GetRect(), corners);
  }
}

void UIGradient::Describe(Fields& f) {
  f.Enum("gradientMode", style_.gradientMode, {"GlobalFullRect", "Local", "GlobalTextArea"});
  f.Enum("gradientDirection", style_.gradientDirection, {"Vertical", "Horizontal"});
  f.Enum("colorMode", style_.colorMode, {"Override", "Additive", "Multiply"});
  f.Field("vertex1", style_.vertex1);
  f.Field("vertex2", style_.vertex2);
  f.Field("useGraphicAlpha", style_.useGraphicAlpha);
}

namespace {

/// The string that the text beside a modifier lays out, in `laidOut`.
Text* LaidOutText(const Component& modifier, std::u16string& laidOut) {
  // Without a text this gives null and leaves `laidOut` as it was, so callers must test the result
  // before they use the string.
  Text* text = modifier.GetObject().GetComponent<Text>();
  if (!text) return nullptr;
  // An emoji text lays out its own string rather than GetText(), and character indices must match
  // the one its generator worked on.
  if (const auto* emoji = Cast<EmojiText>(text)) {
    laidOut = emoji->EmojiString();
  } else {
    ToUtf16(text->GetText(), laidOut);
  }
  return text;
}

}  // namespace

void UILetterSpacing::SetSpacing(float value) {
  if (std::exchange(spacing_, value) != value) SetGraphicDirty();
}

void UILetterSpacing::ModifyMesh(VertexWriter& stream) {
  // Tested before the text is looked up, so an empty mesh gives no warning.
  if (!IsActiveAndEnabled() || stream.positions.empty()) return;
  Text* text = LaidOutText(*this, laidOut_);
  if (!text) return Log::Warning("LetterSpacing: Missing Text component");
  // The gap scales with the font: size 20 and spacing 0.1 give 2 units.
  SpaceLetters(stream, {laidOut_, text->CachedTextGenerator(), text->Alignment()},
               static_cast<float>(text->FontSize()) * spacing_);
}

void UILetterSpacing::Describe(Fields& f) { f.Field("spacing", spacing_); }

void UITextExpand::ModifyMesh(VertexWriter& stream) {
  if (!IsActiveAndEnabled() || stream.positions.empty()) return;
  Text* text = LaidOutText(*this, laidOut_);
  // The warning is word for word the one that letter spacing gives.
  if (!text) return Log::Warning("LetterSpacing: Missing Text component");
  const RectTransform* rect = GetObject().GetRectTransform();
  if (!rect) return Log::Warning("TextExpand: Missing RectTransform component");
  // With `fitWidth` 200 and a preferred width of 150, 50 units are left to share out among the
  // gaps. The result is negative when the text is wider than the room. The default of -1 takes the
  // rectangle's width.
  const float width = fitWidth > 0 ? fitWidth : rect->Size().x;
  ExpandText(stream, {laidOut_, text->CachedTextGenerator(), text->Alignment()}, width - text->PreferredWidth(), skips);
}

void UITextExpand::Describe(Fields& f) {
  f.Field("fitWidth", fitWidth);
  f.Field("skips", skips);
}

void UIFlippable::ModifyMesh(VertexWriter& stream) {
  if (const RectTransform* rect = GetObject().GetRectTransform()) {
    // The centre is that of the rectangle, not the pivot, so the graphic stays within its
    // rectangle: between 0 and 100, a vertex at x 10 goes to 90.
    Mirror(stream, rect->GetRect().Center(), horizontal, veritical);
  }
}

void UIFlippable::Describe(Fields& f) {
  f.Field("horizontal", horizontal);
  f.Field("veritical", veritical);
}

void UISkew::Set(Vector2& corner, Vector2 value) {
  // `corner` refers into `corners_`, which lets the four offset setters share this test and the
  // rebuild.
  if (Near(corner, value)) return;
  corner = value;
  SetGraphicDirty();
}

void UISkew::ModifyMesh(VertexWriter& stream) {
  if (!IsActiveAndEnabled() || stream.positions.empty()) return;
  // The bounds are taken from the vertices, which is why an empty stream has to be turned away
  // first. This mode needs no rectangle.
  if (skewMode == SkewMode::TextArea) return Skew(stream, corners_, VertexBounds(stream));
  if (const RectTransform* rect = GetObject().GetRectTransform()) Skew(stream, corners_, rect->GetRect());
}

void UISkew::Describe(Fields& f) {
  f.Enum("skewMode", skewMode, {"FullRect", "TextArea"});
  f.Field("lowerLeftOffset", corners_.lowerLeft);
  f.Field("lowerRightOffset", corners_.lowerRight);
  f.Field("upperLeftOffset", corners_.upperLeft);
  f.Field("upperRightOffset", corners_.upperRight);
}

UICurvedText::UICurvedText() {
  // On a Hermite curve each tangent weighs an eighth at the midpoint: 2 / 8 + 2 / 8 gives the arch
  // its height of 0.5.
  curve.keys = {{.time = 0, .value = 0, .inTangent = 0, .outTangent = 2},
                {.time = 1, .value = 0, .inTangent = -2, .outTangent = 0}};
}

void UICurvedText::SetCurveMode(CurveModeEnum value) {
  if (std::exchange(curveMode_, value) != value) SetGraphicDirty();
}

void UICurvedText::Set(float& setting, float value) {
  if (std::exchange(setting, value) != value) SetGraphicDirty();
}

void UICurvedText::ModifyMesh(VertexWriter& stream) {
  if (!IsActiveAndEnabled() || stream.positions.empty()) return;
  Rect box = VertexBounds(stream);
  if (curveMode_ == CurveModeEnum::FullRect) {
    const RectTransform* rect = GetObject().GetRectTransform();
    if (!rect) return;
    box = rect->GetRect();
  }
  // Just the left edge and the width of the box are used, so its height has no say in the bend.
  BendAlongCurve(stream, curve, style_, box.XMin(), box.width);
}

void UICurvedText::Describe(Fields& f) {
  f.Enum("curveMode", curveMode_, {"TextArea", "FullRect"});
  f.Field("curve", curve);
  f.Field("strength", style_.strength);
  f.Field("frequency", style_.frequency);
  f.Field("phase", style_.phase);
}

void UICylinderText::ModifyMesh(VertexWriter& stream) {
  if (IsActiveAndEnabled()) WrapRoundCylinder(stream, radius);
}

void UICylinderText::Describe(Fields& f) { f.Field("radius", radius); }

void UIImageMirror::SetMirrorMode(MirrorModeType value) {
  if (std::exchange(mirrorMode_, value) != value) SetGraphicDirty();
}

Image* UIImageMirror::GetImage() const { return GetObject().GetComponent<Image>(); }

void UIImageMirror::ModifyMesh(VertexWriter& stream) {
  const RectTransform* rect = GetObject().GetRectTransform();
  const Image* image = GetImage();
  // Images of other types keep their mesh as it is. The null test must stand before GetImageType.
  if (!IsActiveAndEnabled() || !rect || !image || image->GetImageType() != ImageType::Simple) return;
  AddMirroredCopies(stream, mirrorMode_, rect->Size());
}

LayoutRequest UIImageMirror::GetLayoutRequest(int axis) {
  Image* image = GetImage();
  if (!image) return {.preferred = 0};
  // The second comparison is true for Horizontal on axis 0 and for Vertical on axis 1. An image
  // that prefers 100 by 40 thus asks for 200 by 40 when mirrored horizontally, 100 by 80
  // vertically and 200 by 80 as Quad.
  const bool doubles =
      mirrorMode_ == MirrorModeType::Quad || (mirrorMode_ == MirrorModeType::Horizontal) == (axis == 0);
  const float preferred = image->GetLayoutRequest(axis).preferred;
  // Only the preferred size is passed on; the other members keep their defaults. Whether this
  // component is enabled is tested by LayoutRebuilder::RequestOf.
  return {.preferred = doubles ? 2 * preferred : preferred};
}

void UIImageMirror::Describe(Fields& f) { f.Enum("mirrorMode", mirrorMode_, {"Horizontal", "Vertical", "Quad"}); }

void UIDepthEffect::Set(Color& setting, Color value) {
  if (Near(setting, value)) return;
  setting = value;
  SetGraphicDirty();
}

void UIDepthEffect::Set(Vector2& setting, Vector2 value) {
  if (Near(setting, value)) return;
  setting = value;
  SetGraphicDirty();
}

void UIDepthEffect::SetOnlyInitialCharactersGenerateDepth(bool value) {
  if (std::exchange(onlyInitialCharactersGenerateDepth_, value) != value) SetGraphicDirty();
}

void UIDepthEffect::SetUseGraphicAlpha(bool value) {
  if (std::exchange(style_.useGraphicAlpha, value) != value) SetGraphicDirty();
}

// The text's own glyphs come last, behind the copies of earlier modifiers.
void UIDepthEffect::ModifyMesh(VertexWriter& stream) {
  if (!IsActiveAndEnabled() || stream.positions.empty()) return;
  size_t source = stream.positions.size();
  if (onlyInitialCharactersGenerateDepth_) {
    Text* text = GetObject().GetComponent<Text>();
    if (!text) return Log::Error("UIDepthEffect: Missing Text component");
    // Four vertices per visible character: 5 characters make the last 20 vertices the source.
    // Without the clamp, a negative count would turn into a huge size_t.
    source = static_cast<size_t>(std::max(text->CachedTextGenerator().CharacterCountVisible(), 0)) * 4;
  }
  // The result counts vertices, not copies, and the copies stand at the front of the stream. Four
  // copies of 20 vertices make it 80.
  const size_t layers = AddDepthLayers(stream, style_, source);
  if (!GetObject().GetComponent<UIMaterialEffect>() || !stream.HasUV1()) return;
  // Clears the second UV set of the copies alone; the source vertices behind them keep theirs for
  // the effect material.
  std::fill_n(stream.uv1s.begin(), layers, Vector4{});
}

void UIDepthEffect::Describe(Fields& f) {
  f.Field("effectColor", style_.effectColor);
  f.Field("directionAndDepth", style_.directionAndDepth);
  f.Field("depthPerspectiveStrength", style_.depthPerspectiveStrength);
  f.Field("onlyInitialCharactersGenerateDepth", onlyInitialCharactersGenerateDepth_);
  f.Field("useGraphicAlpha", style_.useGraphicAlpha);
}

void UIOuterBevel::SetStyle(const OuterBevelStyle& value) {
  // Compared member by member, so a member added to the style must be added here too, or a change
  // to it alone would be ignored.
  const bool isSame = Near(style_.highlightColor, value.highlightColor) &&
                      Near(style_.shadowColor, value.shadowColor) &&
                      Near(style_.bevelDirectionAndDepth, value.bevelDirectionAndDepth) &&
                      style_.useGraphicAlpha == value.useGraphicAlpha;
  if (isSame) return;
  style_ = value;
  SetGraphicDirty();
}

// Under an effect material, the copies are plain colour: they take no place in its textures.
void UIOuterBevel::ModifyMesh(VertexWriter& stream) {
  if (!IsActiveAndEnabled() || stream.positions.empty()) return;
  // Taken before the bevel grows the stream. If 20 vertices become 100, the first 80 are copies
  // and are cleared below.
  const size_t sourceCount = stream.positions.size();
  AddOuterBevel(stream, style_);
  if (!GetObject().GetComponent<UIMaterialEffect>() || !stream.HasUV1()) return;
  std::fill_n(stream.uv1s.begin(), stream.uv1s.size() - sourceCount, Vector4{});
}

void UIOuterBevel::Describe(Fields& f) {
  f.Field("highlightColor", style_.highlightColor);
  f.Field("shadowColor", style_.shadowColor);
  f.Field("bevelDirectionAndDepth", style_.bevelDirectionAndDepth);
  f.Field("useGraphicAlpha", style_.useGraphicAlpha);
}

}  // namespace Engine
