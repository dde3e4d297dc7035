/*
 * Keeps a chat text parsed, fitted to its content, drawn and tappable. Parse turns the raw text
 * into the string that is laid out, held in a pooled slot under `emojiHandle_`; CalculateRect
 * measures that string and resizes the rectangle, so it has to run after Parse. OnPopulateMesh
 * lays the string out again at the rectangle's size, writes the mesh and records the tappable
 * rectangles. Taps are tested against those rectangles, so they follow the last build and not the
 * last SetText.
 */
#include "widgets/emoji/emoji_text.h"

#include <limits>

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/utf16.h"
#include "platform/objects/log.h"
#include "widgets/emoji/emoji_texts.h"
#include "widgets/mesh/text_mesh.h"

namespace Engine {

void EmojiText::OnCreate() {
  Super::OnCreate();
  isCreated_ = true;
  // The handle has to exist before Parse, which stores its result there, and CalculateRect does
  // nothing until `isCreated_` is set. The emoji material replaces only the default one, so a
  // material chosen for this text stays.
  emojiHandle_ = EmojiTextUtil::AllocEmojiTextHandle();
  if (Material* material = EmojiTexts::TryGetEmojiMat(); material && GetMaterial() == &DefaultMaterial()) {
    SetMaterial(material);
  }
  EmojiTexts::AddEmojiText(*this);
  Parse();
  CalculateRect();
}

void EmojiText::OnEnable() {
  Super::OnEnable();
  onDirtyLayout.Add([this] { CalculateRect(); }, this);
}

void EmojiText::OnDisable() {
  onDirtyLayout.RemoveOwner(this);
  Super::OnDisable();
}

void EmojiText::OnDestroy() {
  Super::OnDestroy();
  // Clear still parses into the slot, so it comes before the release. The handle is then -1, for
  // which Parsed gives the empty parse.
  Clear();
  EmojiTexts::RemoveEmojiText(*this);
  if (emojiHandle_ >= 0) EmojiTextUtil::ReleaseEmojiTextHandle(std::exchange(emojiHandle_, -1));
}

const EmojiTextHandle& EmojiText::Parsed() const {
  // The result is a reference, so an empty parse that outlives the call stands in while there is
  // no handle.
  static const EmojiTextHandle nothing;
  const EmojiTextHandle* parsed = EmojiTextUtil::Handle(emojiHandle_);
  return parsed ? *parsed : nothing;
}

void EmojiText::SetStyle(const EmojiTextStyle& style) {
  style_ = style;
  // Whatever the given style says, this kind of text draws its long emoji as strips.
  style_.longEmojiAsStrips = true;
  ForceSetAllDirty();
}

void EmojiText::SetText(std::string_view value) {
  // The window's stored text is read first, so that it cannot replace this one at the first enabling.
  TryReadData();
  if (!value.empty() && GetText() == value) return;
  Super::SetText(value);
  Parse();
  CalculateRect();
  SetVerticesDirty();
  // An empty text is still parsed, measured and redrawn, but does not mark the layout dirty.
  if (!value.empty()) SetLayoutDirty();
}

void EmojiText::Clear() {
  // The rectangle keeps its size, since nothing is measured here. The tappable areas go at once
  // and do not wait for the next build.
  StoreText("");
  EmojiTextUtil::ParseText({}, {}, emojiHandle_);
  buttonRects_.Clear();
  callBackDir_.clear();
}

void EmojiText::ForceSetAllDirty() {
  Parse();
  SetVerticesDirty();
  SetLayoutDirty();
  CalculateRect();
}

void EmojiText::Parse() {
  const EmojiTextSetting setting{.fontSize = FontSize(),
                                 .emojiScale = style_.iconScale,
                                 .bigEmojiScale = style_.bigIconScale,
                                 .longEmojiScale = style_.longIconScale,
                                 .emojiDropsLayers = underLineLayer,
                                 .isSignedButtonIndex = true,
                                 .largestEmojiSize = std::numeric_limits<int>::max()};
  ToUtf16(GetText(), content_);
  // Only the width is meant to limit this layout, hence the very large height. Without a font
  // there is nothing to measure with, and the parse gets no wrapping settings.
  const TextGenerationSettings wrapping = GetGenerationSettings({style_.workingRowWidth, 99999});
  EmojiTextUtil::ParseText(content_, setting, emojiHandle_, GetFont() ? &wrapping : nullptr);
  if (IsActiveAndEnabled() && HasEmoji()) EmojiTexts::TryLoadEmojiTexture();
}

float EmojiText::PreferredWidth() const {
  if (!GetFont()) return 0;
  return TextGenerator::GetPreferredWidth(EmojiString(), GetGenerationSettings(GetRectTransform().Size())) /
         PixelsPerUnit();
}

float EmojiText::PreferredHeight() const {
  if (!GetFont()) return 0;
  return TextGenerator::GetPreferredHeight(EmojiString(), GetGenerationSettings(GetRectTransform().Size())) /
         PixelsPerUnit();
}

Vector2 EmojiText::GetRectSize() const { return GetRectTransform().Size(); }

// Measures only when the inputs or the string differ from the last time. With the default style, a
// preferred width of 350 is cut to 200 and one of 12 is raised to 20; padding and one unit of
// slack are then added, giving 201 and 21 without padding. The height is measured at that outer
// width.
void EmojiText::CalculateRect() {
  if (!isCreated_ || !GetFont()) return;
  const Vector2 size = GetRectTransform().Size();
  Fitting fitting{.settings = GetGenerationSettings(size),
                  .minRowWidth = style_.minRowWidth,
                  .workingRowWidth = style_.workingRowWidth,
                  .padding = style_.padding,
                  .notChangeHeight = style_.notChangeHeight};
  // The preferred width breaks no line and the height wraps at the width found, so only a best fit, which fills its
  // extents, depends on the rectangle's size.
  if (!fitting.settings.resizeTextForBestFit) fitting.settings.generationExtents = {};
  if (fitting != fitting_ || measured_ != EmojiString()) {
    const float width = style_.OuterWidth(PreferredWidth());
    const TextGenerationSettings measuring = GetGenerationSettings({width, size.y});
    const float scale = measuring.scaleFactor;
    const float height =
        style_.notChangeHeight
            ? TextGenerator::GetPreferredHeight(WithoutSizeLabels(EmojiString()), measuring) / scale
            : TextGenerator::GetPreferredHeight(EmojiString(), measuring) / scale + EmojiTextStyle::kSlack;
    // Stored before the rectangle is resized, so that a call that comes back here through the
    // layout listener can find its inputs unchanged.
    fitting_ = fitting;
    measured_ = EmojiString();
    fitted_ = {width, height + style_.padding.y};
  }
  // This also runs when nothing was measured, so a rectangle that was resized from elsewhere
  // returns to the fitted size.
  if (fitted_ != size) GetRectTransform().SetSizeDelta(fitted_);
}

void EmojiText::SetPadding(Vector2 value) {
  if (Near(style_.padding, value)) return;
  style_.padding = value;
  CalculateRect();
}

void EmojiText::SetAutoPadding(bool value) {
  // `autoPadding` is not part of Fitting, so this call measures again only if something else has
  // changed.
  if (std::exchange(style_.autoPadding, value) != value) CalculateRect();
}

void EmojiText::SetNotChangeHeight(bool value) {
  if (std::exchange(style_.notChangeHeight, value) != value) CalculateRect();
}

void EmojiText::OnPopulateMesh(VertexWriter& stream) {
  // Cleared before the early returns below, so a text that is not laid out, or is drawn as plain
  // text, keeps no old tappable areas.
  buttonRects_.Clear();
  TextGenerator& generator = CachedTextGenerator();
  const TextGenerationSettings settings = GetGenerationSettings(GetRectTransform().Size());
  if (!settings.font || !generator.Populate(EmojiString(), settings)) return;
  // The generator works in pixels and the mesh in units: at a scale factor of 2, a pixel is half a
  // unit.
  const float unitsPerPixel = 1 / settings.scaleFactor;
  const Vector2 offset = TextRoundingOffset(generator.Vertices(), unitsPerPixel, GetTransform(), GetCanvas());
  if (!Near(offset, {})) {
    isTextOffect_ = false;
    return WriteTextMesh(stream, generator.Vertices(), unitsPerPixel, offset);
  }
  const EmojiLayout layout{Parsed(), generator, unitsPerPixel};
  isTextOffect_ = HasEmoji();
  // The line queries read this layout while the mesh is built, and no other.
  EmojiTextUtil::SetTextGenerator(emojiHandle_, &generator);
  WriteEmojiMesh(stream, layout, style_, settings, EmojiTexts::HasTexture());
  buttonRects_.Build(layout);
  // The generator is only lent for the build. Afterwards the line query that relies on it answers
  // false for this handle.
  EmojiTextUtil::SetTextGenerator(emojiHandle_, nullptr);
}

// Only a canvas that names a world camera places taps: the windows set theirs to the interface camera.
std::optional<int32_t> EmojiText::IsClickButton(Vector2 screenPoint) const {
  const Canvas* canvas = GetCanvas();
  const Camera* camera = canvas ? canvas->WorldCamera() : nullptr;
  if (!camera) return std::nullopt;
  const auto point = RectTransformUtility::ScreenPointToLocalPointInRectangle(GetRectTransform(), screenPoint, camera);
  // The scale is applied at the test and not in the stored areas, so a new button scale needs no
  // rebuild.
  return point ? buttonRects_.Hit(*point, style_.buttonScale) : std::nullopt;
}

bool EmojiText::Raycast(Vector2 screenPoint, const Camera* camera) {
  // The range test uses the canvas's world camera and not the `camera` given here, so without a
  // world camera the text is never hit.
  return Super::Raycast(screenPoint, camera) && IsClickButton(screenPoint).has_value();
}

void EmojiText::OnPointerClick(PointerEvent& event) {
  if (event.button != MouseButton::Left) return;
  // The place of the press decides the range, even if the pointer has moved before the click. A
  // range with no listener, or with an empty one, is ignored.
  const std::optional<int32_t> index = IsClickButton(event.pressPosition);
  const auto found = index ? callBackDir_.find(*index) : callBackDir_.end();
  if (found == callBackDir_.end() || !found->second) return;
  // A copy, since the listener may replace itself or clear the text.
  const ClickCallback callback = found->second;
  Guarded([&] { callback(event.pressPosition.x, event.pressPosition.y); });
}

void EmojiText::Describe(Fields& f) {
  Super::Describe(f);
  // The names stand in the order of EmojiLineMode's values, from 0.
  f.Enum("lineMode", style_.lineMode, {"Top", "Middle", "Under"});
  f.Field("workingRowWidth", style_.workingRowWidth);
  f.Field("minRowWidth", style_.minRowWidth);
  f.Field("lineScale", style_.lineScale);
  f.Field("lineOffset", style_.lineOffset);
  f.Field("IconScale", style_.iconScale);
  f.Field("BigIconScale", style_.bigIconScale);
  f.Field("LongIconScale", style_.longIconScale);
  f.Field("ButtonScale", style_.buttonScale);
  f.Field("Padding", style_.padding);
  f.Field("AutoPadding", style_.autoPadding);
  f.Field("NotChangeHeight", style_.notChangeHeight);
  f.Field("TextOffect", style_.textOffect);
  f.Field("TextOffect_line", style_.textOffectLine);
  f.Field("EmojiPaddingY", style_.emojiPaddingY);
  // This name belongs to `longEmojiPaddingY`; the style's own `bigEmojiPaddingY` is not described.
  f.Field("BigEmojiPaddingY", style_.longEmojiPaddingY);
}

}  // namespace Engine
