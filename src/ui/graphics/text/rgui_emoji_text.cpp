/*
 * Turns marked-up text into a laid-out string, sizes the rectangle to fit it, and draws and
 * hit-tests the result. A new text goes through ForceSetAllDirty: Parse fills emojiHandle_ and
 * laidOutText, then CalculateRect measures that string. When the text is laid out later, OnLaidOut
 * builds the tappable rectangles and WriteMesh the vertices, both from the same handle and
 * generator. A click is looked up in those rectangles first and then in callBackDir_, so it needs
 * a finished layout as well as a listener.
 */
#include "ui/graphics/text/rgui_emoji_text.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/data/rgui_data.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/material.h"
#include "ui/graphics/text/rgui_emoji_texts.h"
#include "widgets/emoji/emoji_text.h"

namespace Quorvel {
namespace {

constexpr float kSlack = EmojiTextStyle::kSlack;

}  // namespace

void EmojiTextItem::Describe(RecordFields& f) {
  f.Enum("lineMode", lineMode, {"Top", "Middle", "Under"});
  f.Field("autoPadding", autoPadding);
  f.Field("autoPaddingLineSpacing", autoPaddingLineSpacing);
  f.Field("notChangeHeight", notChangeHeight);
  f.Field("workingRowWidth", workingRowWidth);
  f.Field("minRowWidth", minRowWidth);
  f.Field("lineScale", lineScale);
  f.Field("lineOffset", lineOffset);
  f.Field("iconScale", iconScale);
  f.Field("bigIconScale", bigIconScale);
  f.Field("lineSpacingOffset", lineSpacingOffset);
  f.Field("longIconScale", longIconScale);
  f.Field("textOffect", textOffect);
  f.Field("textOffectLine", textOffectLine);
  f.Field("emojiPaddingY", emojiPaddingY);
  f.Field("bigEmojiPaddingY", bigEmojiPaddingY);
  f.VectorId("buttonScale", buttonScale);
  f.VectorId("padding", padding);
  DescribeText(f);
}

void EmojiTextItem::ToClassic(ClassicNode& node) const {
  auto& classic = node.Add<EmojiText>();
  // Copies only the style part of the item; the text part goes over in ToClassicText.
  EmojiTextStyle style = *this;
  // The record describes no long emoji padding, so the classic text gets the big one for both.
  style.longEmojiPaddingY = bigEmojiPaddingY;
  classic.SetStyle(style);
  ToClassicText(classic, node);
}

void RGUIEmojiText::ReadInPool(int index) {
  const EmojiTextItem& item = Record<EmojiTextItem>(index);
  ReadTextItem(item);
  style_ = item;
  // Stands for the record's style in the mesh identifier, so it has to be stored together with
  // style_.
  poolIndex_ = index;
  // Until it is parsed, the markup itself is what would be laid out.
  emojiHandle_.Parse(LaidOut(), nullptr, {});
}

void RGUIEmojiText::OnAwakeInNodeTree() {
  Super::OnAwakeInNodeTree();
  material = RGUIEmojiTexts::TryGetEmojiMat();
  // Registered before Parse, which may ask for the atlas: RebuildAll reaches only the texts on the
  // list.
  RGUIEmojiTexts::AddEmojiText(*this);
  Parse();
}

void RGUIEmojiText::OnDestroyInNodeTree() {
  Super::OnDestroyInNodeTree();
  Clear();
  RGUIEmojiTexts::RemoveEmojiText(*this);
}

void RGUIEmojiText::Release() {
  Super::Release();
  Clear();
  RGUIEmojiTexts::RemoveEmojiText(*this);
  // Style, index and sharing flag go back together, so the next use doesn't inherit a style that
  // was changed by a setter.
  style_ = {};
  poolIndex_ = 0;
  isUseMeshPool_ = true;
}

void RGUIEmojiText::Clear() {
  text.clear();
  laidOutText.clear();
  emojiHandle_.Clear();
  buttonRects_.Clear();
  callBackDir_.clear();
}

void RGUIEmojiText::SetText(std::string_view value) {
  // An empty value always gets through, even if the text is empty already: Clear empties the text
  // but leaves the old mesh, and this call is what gets rid of it.
  if (!value.empty() && text == value) return;
  text = value;
  ForceSetAllDirty();
  if (!text.empty()) SetLayoutDirty();
}

void RGUIEmojiText::ForceSetAllDirty() {
  // Has to come before CalculateRect, which measures the laidOutText that is written here.
  Parse();
  SetVertexDirty();
  CalculateRect();
}

void RGUIEmojiText::OnFirstFont() {
  Super::OnFirstFont();
  // Everything measured so far may have used the default font in place of the missing one, so both
  // the parse and the size are done again.
  ForceSetAllDirty();
}

void RGUIEmojiText::SetIconScale(float value) {
  if (style_.iconScale == value) return;
  // Negative values are stored as 0. The parsed emoji keep their old size here, since the scale is
  // an input of Parse.
  style_.iconScale = std::max(value, 0.f);
  SetVertexDirty();
}

void RGUIEmojiText::SetPadding(Vector2 value) {
  if (Near(style_.padding, value)) return;
  style_.padding = value;
  // The mesh identifier names the style by its record, which no longer describes this text.
  // Sharing stays off until Release.
  isUseMeshPool_ = false;
  CalculateRect();
  SetLayoutDirty();
}

void RGUIEmojiText::SetOwnPadding(float& padding, float value) {
  // Stores the new value and compares the old one in a single step, so an unchanged padding causes
  // no rebuild.
  if (std::exchange(padding, value) == value) return;
  isUseMeshPool_ = false;
  SetVertexDirty();
}

TextGenerationSettings RGUIEmojiText::MeasuringSettings() {
  PrepareSettings(MeasuringExtents());
  // A copy, so that neither the fallback font nor the extents that callers overwrite end up in the
  // settings used for drawing.
  TextGenerationSettings measuring = settings;
  if (!measuring.font) measuring.font = RGUICore::defaultFont;
  return measuring;
}

float RGUIEmojiText::OuterWidth(float contentWidth) const { return style_.OuterWidth(contentWidth); }

void RGUIEmojiText::Parse() {
  ToUtf16(text, laidOutText);
  // The lookup is null until the table has been loaded; a later ForceSetAllDirty parses the same
  // markup again with whatever is there by then.
  emojiHandle_.Parse(laidOutText, RGUIEmojiTexts::EmojiLookup(),
                     {settings.fontSize, style_.iconScale, style_.bigIconScale, style_.longIconScale});
  // The rectangle still has the size of the text before. This one will wrap at the widest row or not at all.
  TextGenerationSettings widest = MeasuringSettings();
  widest.generationExtents.x = OuterWidth(Math::kInfinity);
  emojiHandle_.KeepLongEmojiWhole(widest);
  // Read back only now, because keeping long emoji whole may have changed the handle's string.
  // Measuring, layout and mesh must all use the same one.
  laidOutText = emojiHandle_.Text();
  if (HasEmoji()) RGUIEmojiTexts::TryLoadEmojiTexture();
}

// Measured without the cache, which would gain an entry for every size that the rectangle passes through.
void RGUIEmojiText::CalculateRect() {
  TextGenerationSettings measuring = MeasuringSettings();
  const float scale = measuring.scaleFactor;
  // The generator measures in scaled pixels and the rectangle is in canvas units: a preferred
  // width of 300 at a scale factor of 2 counts as 150 before OuterWidth.
  const float width = OuterWidth(TextGenerator::GetPreferredWidth(laidOutText, measuring) / scale);
  // The height depends on where the rows wrap, so the final width has to be set before it is
  // measured.
  measuring.generationExtents.x = width;
  // With notChangeHeight the size labels are left out of the measurement and no slack is added.
  // Otherwise a measured 60 at scale 2 gives 30 plus kSlack.
  const float height = style_.notChangeHeight
                           ? TextGenerator::GetPreferredHeight(WithoutSizeLabels(laidOutText), measuring) / scale
                           : TextGenerator::GetPreferredHeight(laidOutText, measuring) / scale + kSlack;
  const Vector2 size{width, height + style_.padding.y};
  // A rectangle that already has this size is left alone, so a measurement that changes nothing
  // causes no further resize.
  if (size != settings.generationExtents) node->rectTransform->SetSizeDelta(size);
}

void RGUIEmojiText::OnControlLayout() {
  // The width may have changed from outside, and with it the wrapping and the height.
  if (node->HasFlag(RGUINodeFlag::RectTransformDimensionsChange)) CalculateRect();
}

LayoutRequest RGUIEmojiText::GetLayoutElementSize(int axis) {
  LayoutRequest size = Super::GetLayoutElementSize(axis);
  // Axis 0 takes padding.x and axis 1 padding.y. The test also keeps other values from indexing
  // past the two components.
  if (axis == 0 || axis == 1) size.preferred += style_.padding[axis] + kSlack;
  return size;
}

// Markups that differ only in their emoji or their ranges lay out the same string, so what they say counts too.
bool RGUIEmojiText::AddMeshIdentifier(RGUIGraphicMeshIdentifier& identifier) const {
  if (!isUseMeshPool_) return false;
  // The atlas flag belongs here because WriteMesh builds differently with and without the texture.
  identifier.ints.insert(identifier.ints.end(),
                         {rguiData ? rguiData->rguiDataId : -1, poolIndex_, RGUIEmojiTexts::HasTexture()});
  for (const CharInfo& info : emojiHandle_.Chars()) {
    // The button bit is masked off, so being tappable alone doesn't make two meshes count as
    // different.
    identifier.ints.insert(identifier.ints.end(), {info.customLayer & ~buttonLayer, info.lineIndex});
    const EmojiInfo& emoji = info.emoji;
    // Only emoji characters add floats. The layer bits above already tell which characters those
    // are, so the float list needs no separators.
    if (info.Has(emojiLayer)) {
      identifier.floats.insert(identifier.floats.end(), {emoji.x, emoji.y, emoji.size_x, emoji.size_y});
    }
  }
  return true;
}

void RGUIEmojiText::OnLaidOut(const Layout& layout) {
  // Must use the same test as WriteMesh: a shifted text is drawn plain, and with no rectangles it
  // takes no touches either.
  if (!Near(layout.roundingOffset, {})) return buttonRects_.Clear();
  buttonRects_.Build({emojiHandle_, layout.generator, layout.unitsPerPixel});
}

void RGUIEmojiText::WriteMesh(RGUIVertexStream& stream, const Layout& layout) {
  if (!Near(layout.roundingOffset, {})) return Super::WriteMesh(stream, layout);
  WriteEmojiMesh(stream, {emojiHandle_, layout.generator, layout.unitsPerPixel}, style_, settings,
                 RGUIEmojiTexts::HasTexture());
}

std::optional<int32_t> RGUIEmojiText::IsClickButton(Vector2 screenPoint) const {
  const Camera* camera = node->canvas ? node->canvas->WorldCamera() : nullptr;
  if (!camera) return std::nullopt;
  // Converted with the canvas camera, since the button rectangles are in the text's local space.
  // No local point means no hit.
  const auto point =
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*node->rectTransform, screenPoint, camera);
  return point ? buttonRects_.Hit(*point, style_.buttonScale) : std::nullopt;
}

void RGUIEmojiText::OnPointerClick(PointerEvent& event) {
  if (event.button != MouseButton::Left) return;
  // The place where the press began decides, not where it ended, and the listener gets that same
  // position.
  const std::optional<int32_t> index = IsClickButton(event.pressPosition);
  // A miss and a range without a listener both end up as end(): a hit on range 3 does nothing when
  // only range 1 has a listener.
  const auto found = index ? callBackDir_.find(*index) : callBackDir_.end();
  if (found == callBackDir_.end()) return;
  // A copy, since the listener may replace itself or clear the text.
  const ClickCallback callback = found->second;
  if (callback) Guarded([&] { callback(event.pressPosition.x, event.pressPosition.y); });
}

void RGUIEmojiText::GetInspectorInfo(InspectorRows& rows) const {
  RGUIText::GetInspectorInfo(rows);
  rows.Float("iconScale", style_.iconScale);
  rows.Float("bigIconScale", style_.bigIconScale);
  rows.Float("textOffect", style_.textOffect);
  rows.Float("textOffectLine", style_.textOffectLine);
  rows.Float("emojiPaddingY", style_.emojiPaddingY);
  rows.Enum("Alignment", TextAnchorName(GetAlignment()));
  rows.Float("workingRowWidth", style_.workingRowWidth);
}

}  // namespace Quorvel
