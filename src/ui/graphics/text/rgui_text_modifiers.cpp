/*
 * Shifts the vertices of a text after they have been written to the stream. Each ModifyMesh looks
 * up the text on its own node, takes the string, generator and alignment from it, and passes them
 * on with the numbers from its record. Going through the text prepares its settings again, so the
 * layout is the one for the node's present rectangle. The items also describe their record fields
 * and set up the classic components.
 */
#include "ui/graphics/text/rgui_text_modifiers.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "platform/objects/rect_transform.h"
#include "ui/graphics/text/rgui_text.h"
#include "widgets/graphics/text_effects.h"

namespace Quorvel {
namespace {

// Null if the node has no such text, which each caller has to check.
RGUIText* TextBeside(const RGUICom& modifier) { return Cast<RGUIText>(modifier.node->comBlock->TryGetTextCom()); }

// Holds a view into the text's string, so it must be used up before the text changes.
TextLayout LayoutOf(RGUIText& text) { return {text.LaidOutText(), text.GetTextGenerator(), text.GetAlignment()}; }

}  // namespace

void LetterSpacingItem::ToClassic(ClassicNode& node) const { node.Add<UILetterSpacing>().SetSpacing(spacing); }

void TextExpandItem::ToClassic(ClassicNode& node) const {
  auto& expand = node.Add<UITextExpand>();
  expand.fitWidth = fitWidth;
  expand.skips = skips;
}

void RGUILetterSpacing::Release() {
  Super::Release();
  item_ = {};
}

void RGUILetterSpacing::ModifyMesh(RGUIVertexStream& stream) {
  RGUIText* text = TextBeside(*this);
  if (!text) return Log::Warning("LetterSpacing: Missing Text component");
  // Spacing is a share of the font size: 0.1 at size 20 moves letters by 2.
  SpaceLetters(stream, LayoutOf(*text), text->GetFontSize() * item_.spacing);
}

void TextSpacingItem::ToClassic(ClassicNode& node) const {
  auto& spacing = node.Add<TextSpacing>();
  spacing.SetSpacing(textSpacing);
  spacing.SetAlignMode(textAlignMode);
}

void TextSpacingItem::Describe(RecordFields& f) {
  f.Field("textSpacing", textSpacing);
  f.OpenEnum("alignMode", textAlignMode, {"None", "Left", "Mid", "Right"});
}

void RGUITextSpacing::ModifyMesh(RGUIVertexStream& stream) {
  if (RGUIText* text = TextBeside(*this))
    return SpaceCharacters(stream, LayoutOf(*text), item_.textSpacing, item_.textAlignMode);
  // Without a text there are no lines or characters to go by, so the quads in the stream are
  // spaced as they come.
  SpaceQuads(stream, item_.textSpacing, item_.textAlignMode);
}

void RGUITextSpacing::Release() {
  Super::Release();
  item_ = {};
}

void TextExpandItem::Describe(RecordFields& f) {
  f.Field("fitWidth", fitWidth);
  f.Array<int32_t>("skips", skips, [&](int32_t& skip) { f.Field({}, skip); });
}

void RGUITextExpand::Release() {
  Super::Release();
  item_ = {};
}

void RGUITextExpand::ModifyMesh(RGUIVertexStream& stream) {
  RGUIText* text = TextBeside(*this);
  if (!text) return;
  // A node 300 wide with a text of 240 leaves 60 to spread; a `fitWidth` of 200 would give -40.
  // Measuring comes before LayoutOf because it may prepare other extents, for a node without a
  // size, and so replace the generator.
  const float slack = (item_.fitWidth > 0 ? item_.fitWidth : node->rectTransform->Size().x) - text->PreferredWidth();
  ExpandText(stream, LayoutOf(*text), slack, item_.skips);
}

void VerticalTextItem::Describe(RecordFields& f) {
  f.Field("spacing", spacing);
  f.Enum("orientation", orientation, {"leftToRight", "righTotLeft"});
}

void RGUIVerticalText::Release() {
  Super::Release();
  item_ = {};
}

void RGUIVerticalText::ModifyMesh(RGUIVertexStream& stream) {
  RGUIText* text = TextBeside(*this);
  if (!text) return;
  const int fontSize = text->GetFontSize();
  // Integer division: sizes 24 and 25 both give 12.
  const float inset = static_cast<float>(fontSize / 2);
  const Vector2 size = node->rectTransform->SizeDelta();
  const float direction = item_.orientation == VerticalTextItem::PosType::leftToRight ? 1 : -1;
  // Positions count from the rectangle's centre. At size 24 in 200 by 300, leftToRight starts at
  // (-88, 138) and steps right; the other orientation starts at (88, 138) and steps left.
  SetInColumns(stream, LayoutOf(*text),
               {.start = {-direction * (size.x / 2 - inset), size.y / 2 - inset},
                .columnStep = direction * text->GetLineSpacing() * fontSize,
                .rowStep = item_.spacing * fontSize,
                .height = size.y});
}

void RGUITextSpacing::GetInspectorInfo(InspectorRows& rows) const {
  // Indexed by the enum's value, so the order must follow the enumerators, as in Describe.
  constexpr std::string_view kModes[] = {"None", "Left", "Mid", "Right"};
  rows.Float("spacing", item_.textSpacing);
  rows.Enum("alignMode", EnumName(kModes, static_cast<int>(item_.textAlignMode)));
}

void RGUITextExpand::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("fitWidth", item_.fitWidth);
  rows.Label("skips:");
  for (const int32_t skip : item_.skips) rows.Int(skip);
}

void RGUIVerticalText::GetInspectorInfo(InspectorRows& rows) const {
  // Same order and spelling as in Describe, for the value picks the name by position.
  constexpr std::string_view kOrientations[] = {"leftToRight", "righTotLeft"};
  rows.Float("spacing", item_.spacing);
  rows.Enum("orientation", EnumName(kOrientations, static_cast<int>(item_.orientation)));
}

void RGUILetterSpacing::GetInspectorInfo(InspectorRows& rows) const { rows.Float("spacing", item_.spacing); }

}  // namespace Quorvel
